#pragma once
// Path texts as the window handles them: native bytes, cut at the platform's separators.
#include <string>
#include <string_view>

namespace morvane {

// True for the platform's folder separators ('/' here; '\\' and '/' on Windows).
bool IsPathSeparator(char c);

// Up to and including the last separator; empty for a name without a folder part.
std::string FolderPart(std::string_view path);

// The text with one separator appended unless it already ends with one (empty stays empty).
std::string WithTrailingSeparator(std::string_view folder);

// The last path component from its last '.', e.g. ".JWS"; empty when it has no '.'.
std::string_view ExtensionOf(std::string_view path);

// True for ".JWK" or ".JWS" in any case.
bool HasFigureExtension(std::string_view path);

// What a drop or the command line may add to the list: a non-empty name with a figure
// extension that names an existing file (not a folder).
bool IsAcceptedFigureFile(const std::string& name);

}  // namespace morvane
