#pragma once
// Which source files the run converts and what their results are called: the extension decides
// the route, a .jwk source becomes NAME.JWS, and a replaced target is kept as NAME._JWS.
#include <filesystem>

namespace morvane {

enum class FigureKind { None, Jws, Jwk };

// The kind a path names by its extension (".jws" or ".jwk", any case); None for anything else,
// a name without extension included.
FigureKind FigureKindOf(const std::filesystem::path& path);

// The target of a source in a destination folder (empty folder: the current one): the source's
// file name; for a .jwk source with its extension replaced by ".JWS" in capitals.
std::filesystem::path TargetPathFor(const std::filesystem::path& destinationFolder,
                                    const std::filesystem::path& source);

// The backup of an existing target: the target with its extension replaced by "._JWS".
std::filesystem::path BackupPathFor(const std::filesystem::path& target);

}  // namespace morvane
