#pragma once
// The names a target folder held when the run first looked into it, for the run that converts
// several files at once: a name that was not among them was missing then, and that answers for
// the name without a look of its own. On Linux each look at a missing name takes the folder's
// lock, which every file linked into the folder takes too; with many files going into one folder
// at once, those looks wait for each other and for the links. A name the run itself may have
// written since is looked at anyway (ParallelSchedule), and one that something else made
// meanwhile is never replaced: a new target goes in only under a name that is still free.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

namespace morvane::file_conversion {

// The hash the name book keeps of a file name: equal for names the platform takes as one.
std::uint64_t NameHash(const std::filesystem::path& fileName);

class FolderNames {
public:
    // Reads the names; gives up (and knows nothing) past `most` of them, or when the folder
    // cannot be read.
    void Read(const std::filesystem::path& folder, std::size_t most);

    // True when nothing had the name when the folder was read.
    bool SurelyMissing(const std::filesystem::path& fileName) const;

private:
    bool known_ = false;
    std::unordered_set<std::uint64_t> hashes_;  // a hash that two names share means "look"
};

// The folders of a run's targets that are worth reading, each read once, when first asked for.
class FolderNameBook {
public:
    // Before the run: `files` targets go into the folder.
    void Expect(const std::filesystem::path& folder, std::size_t files);
    // Closes the list of folders; from here on any thread may ask.
    void Settle();
    // The folder's names, read now if they were not; null for a folder not worth reading.
    const FolderNames* Names(const std::filesystem::path& folder);

private:
    struct Folder {
        std::size_t files = 0;
        std::once_flag read;
        FolderNames names;
    };
    std::map<std::filesystem::path, std::unique_ptr<Folder>> folders_;
};

}  // namespace morvane::file_conversion
