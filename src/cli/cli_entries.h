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

// How the paths of a file list are separated: one a line (LF or CR LF), or each ended by a NUL
// byte, as find -print0 writes them.
enum class ListSeparator { Line, Nul };

struct FileList {
    std::vector<std::string> paths;
    std::size_t nulLine = 0;  // a list of lines holding a NUL byte: its first line with one (from 1)
};

// The paths of a file list, each as it stands, never an option. Lines: blank lines (and a UTF-8
// byte order mark at the start) left out; a NUL byte makes the list no list of lines (no paths,
// nulLine set): such a list is one of NUL-separated paths given without -0. NUL-separated:
// empty paths left out, nothing else changed.
FileList ParseFileList(std::string_view bytes, ListSeparator separator);

}  // namespace morvane
