#include "run/run_ledger.h"

#include "run/status_texts.h"

namespace morvane {

std::string LedgerEntry::Text() const {
    return "entry " + std::to_string(position) + " (" + PathDisplayText(entry) + ")";
}

void RunLedger::Clear() {
    read_.clear();
    results_.clear();
    kept_.clear();
}

void RunLedger::NoteRead(const platform::FileIdentity& file, std::size_t position, const std::filesystem::path& entry) {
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

const LedgerEntry* RunLedger::Find(const Book& book, const platform::FileIdentity& file) {
    const auto found = book.find(file);
    return found == book.end() ? nullptr : &found->second;
}

}  // namespace morvane
