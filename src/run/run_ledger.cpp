/*
 * Remembers which list entry first read, produced or kept a file, in books keyed by file identity,
 * and which entry first planned a result or backup, in books keyed by normalized path. Each note
 * is stored only when its key is new, so the earliest entry stays the answer until Clear empties
 * all five books. Lookups return a pointer into a book, or null when nothing was noted.
 */
#include "run/run_ledger.h"

#include "run/status_texts.h"

namespace morvane {

Phrase LedgerEntry::Said() const {
    return Phrase(MessageId::RunEntry, {std::to_string(position), PathDisplayText(entry)});
}

void RunLedger::Clear() {
    read_.clear();
    results_.clear();
    kept_.clear();
    plannedResults_.clear();
    plannedBackups_.clear();
}

void RunLedger::NoteRead(const platform::FileIdentity& file, std::size_t position, const std::filesystem::path& entry) {
    // A later note for the same file changes nothing: if positions 2 and 5 read one file, Reader
    // keeps giving 2.
    read_.try_emplace(file, LedgerEntry{position, entry});
}

void RunLedger::NoteResult(const platform::FileIdentity& file, std::size_t position,
                           const std::filesystem::path& entry) {
    results_.try_emplace(file, LedgerEntry{position, entry});
}

void RunLedger::NoteKept(const platform::FileIdentity& file, std::size_t position, const std::filesystem::path& entry) {
    kept_.try_emplace(file, LedgerEntry{position, entry});
}

const LedgerEntry* RunLedger::Reader(const platform::FileIdentity& file) const { return Find(read_, file); }

const LedgerEntry* RunLedger::ResultOf(const platform::FileIdentity& file) const { return Find(results_, file); }

const LedgerEntry* RunLedger::Keeper(const platform::FileIdentity& file) const { return Find(kept_, file); }

void RunLedger::NotePlannedResult(const std::filesystem::path& name, std::size_t position,
                                  const std::filesystem::path& entry) {
    plannedResults_.try_emplace(Key(name), LedgerEntry{position, entry});
}

void RunLedger::NotePlannedBackup(const std::filesystem::path& name, std::size_t position,
                                  const std::filesystem::path& entry) {
    plannedBackups_.try_emplace(Key(name), LedgerEntry{position, entry});
}

const LedgerEntry* RunLedger::PlannedResultAt(const std::filesystem::path& name) const {
    return FindName(plannedResults_, name);
}

const LedgerEntry* RunLedger::PlannedBackupAt(const std::filesystem::path& name) const {
    return FindName(plannedBackups_, name);
}

// Dots are folded by text alone: with /w as the current folder, a/../b becomes /w/b. Links are not
// followed, so two paths that meet through a link stay different keys. If no absolute path can be
// made, the name as given is normalized instead.
std::filesystem::path RunLedger::Key(const std::filesystem::path& name) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(name, ec);
    return (ec ? name : absolute).lexically_normal();
}

const LedgerEntry* RunLedger::FindName(const NameBook& book, const std::filesystem::path& name) {
    if (book.empty()) return nullptr;  // a conversion notes no names: no absolute path to make
    const auto found = book.find(Key(name));
    // The pointer refers to the book's own entry, so it must not be used after Clear.
    return found == book.end() ? nullptr : &found->second;
}

const LedgerEntry* RunLedger::Find(const Book& book, const platform::FileIdentity& file) {
    const auto found = book.find(file);
    return found == book.end() ? nullptr : &found->second;
}

}  // namespace morvane
