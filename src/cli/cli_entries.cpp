/*
 * Builds the work list in two independent steps: one cuts a list's bytes into path strings without
 * touching the disk, the other looks at each path on disk and expands folders. Both keep input
 * order and drop no duplicates.
 */
#include "cli_entries.h"

#include <algorithm>
#include <system_error>

#include "run/figure_name.h"

namespace morvane {

std::vector<CliEntry> GatherEntries(const std::vector<std::filesystem::path>& paths, bool recursive) {
    std::vector<CliEntry> entries;
    for (const std::filesystem::path& path : paths) {
        std::error_code ec;
        // With the error code overload a missing or unreadable path gives false instead of
        // throwing, so it is kept as an ordinary entry.
        if (!std::filesystem::is_directory(path, ec)) {
            entries.push_back({path, {}});
            continue;
        }
        for (std::filesystem::path& figure :
             FigureFilesIn(path, recursive ? FolderDepth::WithSubfolders : FolderDepth::TopOnly)) {
            // Taken before figure is moved from below. For folder "in", "in/a/x.jws" gives "a",
            // while "in/x.jws" gives ".", which is cleared.
            std::filesystem::path subfolder = figure.parent_path().lexically_relative(path);
            if (subfolder == ".") subfolder.clear();
            entries.push_back({std::move(figure), std::move(subfolder)});
        }
    }
    return entries;
}

FileList ParseFileList(std::string_view bytes, ListSeparator separator) {
    FileList list;
    if (separator == ListSeparator::Nul) {
        while (!bytes.empty()) {
            // Without a final NUL, end is npos and substr takes the rest, so the last path still
            // counts.
            const std::size_t end = bytes.find('\0');
            if (end != 0) list.paths.emplace_back(bytes.substr(0, end));
            bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        }
        return list;
    }
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        // Newlines before the NUL plus one: "a\nb\0" gives 2, leaving 0 to mean none.
        list.nulLine = static_cast<std::size_t>(
                           std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nul), '\n')) +
                       1;
        return list;
    }
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        // Must precede the blank test, which does not count CR as blank.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        list.paths.emplace_back(line);
    }
    return list;
}

}  // namespace morvane
