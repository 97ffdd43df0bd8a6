#pragma once
// Folder texts as the window handles them: native bytes, cut at the platform's separators.
#include <string>
#include <string_view>

namespace morvane {

// True for the platform's folder separators ('/' here; '\\' and '/' on Windows).
bool IsPathSeparator(char c);

// Up to and including the last separator; empty for a name without a folder part.
std::string FolderPart(std::string_view path);

// The text with one separator appended unless it already ends with one (empty stays empty).
std::string WithTrailingSeparator(std::string_view folder);

}  // namespace morvane
