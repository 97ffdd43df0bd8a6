#pragma once
// Which source files the run converts and what their results are called: the extension decides
// the route, a .jwk source becomes NAME.JWS, and a replaced target is kept as NAME._JWS.
#include <filesystem>
#include <vector>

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

enum class FolderDepth { TopOnly, WithSubfolders };

// The figure files (.jws, .jwk, any case) in a folder, and with WithSubfolders those in its
// subfolders too, sorted by path so the order is the same on every system. Backups ("._JWS") and
// other files are passed over; links to folders are not followed, so a folder that links to
// itself ends the walk. Folders that cannot be read are passed over too.
std::vector<std::filesystem::path> FigureFilesIn(const std::filesystem::path& folder, FolderDepth depth);

}  // namespace morvane
