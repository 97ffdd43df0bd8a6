/*
 * Cuts and compares path texts as plain bytes; only IsAcceptedFigureFile looks at the disk. The
 * cutting functions rest on LastSeparator, which asks IsPathSeparator, so one function decides
 * which characters split a path.
 */
#include "app/path_text.h"

#include <filesystem>
#include <system_error>

namespace morvane {
namespace {

// Folds only a to z, whatever the locale; all other bytes must match exactly.
bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

std::size_t LastSeparator(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        // A leading separator gives position 0, so callers must compare with npos, not with zero.
        if (IsPathSeparator(path[i - 1])) return i - 1;
    }
    return std::string_view::npos;
}

}  // namespace

bool IsPathSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

std::string FolderPart(std::string_view path) {
    const std::size_t at = LastSeparator(path);
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string WithTrailingSeparator(std::string_view folder) {
    std::string result(folder);
    if (!result.empty() && !IsPathSeparator(result.back())) {
        result += static_cast<char>(std::filesystem::path::preferred_separator);
    }
    return result;
}

std::string_view ExtensionOf(std::string_view path) {
    const std::size_t separator = LastSeparator(path);
    // Folders are cut off first so that their dots do not count: "/a.b/c" has no extension.
    const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    const std::size_t dot = name.rfind('.');
    // The view points into the caller's text and must not outlive it.
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

bool HasFigureExtension(std::string_view path) {
    const std::string_view extension = ExtensionOf(path);
    return EqualsAsciiNoCase(extension, ".JWK") || EqualsAsciiNoCase(extension, ".JWS");
}

bool IsAcceptedFigureFile(const std::string& name) {
    // The name is tested first, so other files cost no disk access.
    if (name.empty() || !HasFigureExtension(name)) return false;
    std::error_code error;
    // A regular file (links followed): not a folder, and nothing that could block on opening.
    return std::filesystem::is_regular_file(std::filesystem::path(name), error);
}

}  // namespace morvane
