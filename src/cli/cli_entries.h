#pragma once
// What morvane-cli converts: the paths named on the command line and in a file list, each folder
// among them replaced by the figure files in it (and, recursively, in its subfolders), each with
// the subfolder its result goes into under a destination folder.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

struct CliEntry {
    std::filesystem::path path;
    std::filesystem::path subfolder;  // relative to the destination folder; empty for the folder itself
};

// Each path in order; a folder (links to one followed, as it is named) becomes its figure files,
// sorted by name, those of its subfolders too when recursive, each with its folder's path
// relative to the named folder as its subfolder. Anything else stays as it is, so that the run
// reports what it is.
std::vector<CliEntry> GatherEntries(const std::vector<std::filesystem::path>& paths, bool recursive);

// The paths of a file list: one a line, lines ended by LF or CR LF, blank lines (and a UTF-8 byte
// order mark at the start) left out. A line is a path as it stands, never an option.
std::vector<std::string> FileListLines(std::string_view bytes);

}  // namespace morvane
