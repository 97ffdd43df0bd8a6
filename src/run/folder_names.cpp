#include "folder_names.h"

#include <functional>
#include <system_error>

#include "platform/files.h"

namespace morvane::file_conversion {

namespace {

// Reading a folder costs about what looking at a name does per name it holds: worth it only for
// a folder that receives at least two files, and only up to a few names per file.
constexpr std::size_t kLeastFiles = 2;
constexpr std::size_t kNamesPerFile = 8;
constexpr std::size_t kNamesAnyway = 1024;

}  // namespace

std::uint64_t NameHash(const std::filesystem::path& fileName) {
    return std::hash<std::string>{}(platform::NameKey(fileName));
}

void FolderNames::Read(const std::filesystem::path& folder, std::size_t most) {
    known_ = false;
    hashes_.clear();
    std::error_code error;
    std::size_t count = 0;
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    for (std::filesystem::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
        if (++count > most) return;
        hashes_.insert(NameHash(it->path().filename()));
    }
    known_ = !error;
}

bool FolderNames::SurelyMissing(const std::filesystem::path& fileName) const {
    return known_ && !hashes_.contains(NameHash(fileName));
}

void FolderNameBook::Expect(const std::filesystem::path& folder, std::size_t files) {
    auto& entry = folders_[folder.lexically_normal()];
    if (!entry) entry = std::make_unique<Folder>();
    entry->files += files;
}

void FolderNameBook::Settle() {
    std::erase_if(folders_, [](const auto& folder) { return folder.second->files < kLeastFiles; });
}

const FolderNames* FolderNameBook::Names(const std::filesystem::path& folder) {
    const auto found = folders_.find(folder.lexically_normal());
    if (found == folders_.end()) return nullptr;
    Folder& entry = *found->second;
    std::call_once(entry.read, [&] { entry.names.Read(found->first, kNamesAnyway + kNamesPerFile * entry.files); });
    return &entry.names;
}

}  // namespace morvane::file_conversion
