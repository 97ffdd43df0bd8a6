#pragma once
// The folder under the destination that a result goes into when a tree is mirrored: each name on
// the way from the destination folder down is looked at itself, never followed, so a result can
// only land inside the destination folder, never through a link to somewhere else.
#include <filesystem>

#include "common/io_status.h"

namespace morvane {

// Where a result goes: the subfolder (made when missing) under the base folder.
struct TargetFolder {
    std::filesystem::path base;
    std::filesystem::path subfolder;
};

// Why results cannot go into base/relative: a name on the way that is a file, a symbolic link or
// a special file, or that cannot be looked at ("the folder name out/a is a symbolic link"); empty
// when they can. missing becomes true when a folder on the way does not exist yet (then neither
// do those below it).
Phrase SubfolderRefusal(const std::filesystem::path& base, const std::filesystem::path& relative, bool& missing);

// Makes the folders of relative under base that do not exist yet, one name at a time, each looked
// at again once it is made; a failure names the folder and why.
IoStatus MakeSubfolders(const std::filesystem::path& base, const std::filesystem::path& relative);

}  // namespace morvane
