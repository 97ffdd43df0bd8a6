/*
 * Cuts and completes folder paths as plain text, without asking the file system.
 */
#include "window/path_text.h"

#include <filesystem>

namespace morvane {

bool IsPathSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

// Keeps the last separator: "in/a.jws" gives "in/", and "a.jws" gives an empty string.
std::string FolderPart(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1])) return std::string(path.substr(0, i));
    }
    return {};
}

std::string WithTrailingSeparator(std::string_view folder) {
    std::string result(folder);
    // An empty folder stays empty; a separator alone would mean the root.
    if (!result.empty() && !IsPathSeparator(result.back())) {
        result += static_cast<char>(std::filesystem::path::preferred_separator);
    }
    return result;
}

}  // namespace morvane
