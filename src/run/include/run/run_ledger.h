#pragma once
// What a run has done to which file, the files known by their identity (device and inode, or
// volume and file index), not by the names that led to them: two names of one file, and a name
// whose file an earlier entry replaced, are told apart from new files that way.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include "platform/files.h"

namespace morvane {

// The entry of the run that did something to a file.
struct LedgerEntry {
    std::size_t position = 0;  // 1-based
    std::filesystem::path entry;

    // "entry 2 (a/x.jws)", for reasons.
    Phrase Said() const;
};

class RunLedger {
public:
    void Clear();

    // A source file opened for conversion; a target that holds an entry's result (written, or
    // found holding it already); a file kept as a backup.
    void NoteRead(const platform::FileIdentity& file, std::size_t position, const std::filesystem::path& entry);
    void NoteResult(const platform::FileIdentity& file, std::size_t position, const std::filesystem::path& entry);
    void NoteKept(const platform::FileIdentity& file, std::size_t position, const std::filesystem::path& entry);

    // The first entry that did so to the file; null when none did.
    const LedgerEntry* Reader(const platform::FileIdentity& file) const;
    const LedgerEntry* ResultOf(const platform::FileIdentity& file) const;
    const LedgerEntry* Keeper(const platform::FileIdentity& file) const;

    // A dry run writes no file whose identity could be noted: there the names are noted that a
    // result, or a backup, would stand under (as absolute paths), so that a later entry meets
    // what it would have met in a conversion.
    void NotePlannedResult(const std::filesystem::path& name, std::size_t position, const std::filesystem::path& entry);
    void NotePlannedBackup(const std::filesystem::path& name, std::size_t position, const std::filesystem::path& entry);
    const LedgerEntry* PlannedResultAt(const std::filesystem::path& name) const;
    const LedgerEntry* PlannedBackupAt(const std::filesystem::path& name) const;

private:
    using Book = std::map<platform::FileIdentity, LedgerEntry>;
    using NameBook = std::map<std::filesystem::path, LedgerEntry>;
    static const LedgerEntry* Find(const Book& book, const platform::FileIdentity& file);
    static std::filesystem::path Key(const std::filesystem::path& name);
    static const LedgerEntry* FindName(const NameBook& book, const std::filesystem::path& name);

    Book read_;
    Book results_;
    Book kept_;
    NameBook plannedResults_;
    NameBook plannedBackups_;
};

}  // namespace morvane
