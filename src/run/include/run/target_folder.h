#pragma once
// The folder under the destination that a result goes into when a tree is mirrored: reached from
// the destination folder one name at a time, each folder opened relative to the one above it and
// never through a link, and held open while the result is written, so a result can only land
// inside the destination folder, never through a link to somewhere else, not even one swapped in
// for a folder while the run works.
#include <filesystem>

#include "common/io_status.h"
#include "platform/files.h"

namespace morvane {

// Where a result goes: the subfolder (made when missing) under the base folder.
struct TargetFolder {
    std::filesystem::path base;
    std::filesystem::path subfolder;
};

// Opens base/relative into folder: base as named (links followed: the folder the user chose),
// then each name of relative. Why results cannot go there: a name on the way that is a file, a
// symbolic link or a special file, or that cannot be looked at ("the folder name out/a is a
// symbolic link"); empty when they can. missing becomes true when a folder on the way does not
// exist yet (then neither do those below it); folder then holds the last folder that does.
Phrase OpenTargetFolder(const std::filesystem::path& base, const std::filesystem::path& relative,
                        platform::Folder& folder, bool& missing);

// The same, making the folders of relative that do not exist yet, each in the one above it; a
// failure names the folder and why.
IoStatus MakeTargetFolder(const std::filesystem::path& base, const std::filesystem::path& relative,
                          platform::Folder& folder);

}  // namespace morvane
