#pragma once
// A figure file read to be looked at (the window's preview, the file managers' thumbnails): a
// .jws as it is, a .jwk translated exactly as the run translates it, so that the picture shows
// what a conversion writes. Nothing is written.
#include <filesystem>

#include "common/io_status.h"

namespace morvane {

class JwsFigure;

struct FigurePreviewRead {
    IoStatus status;  // ok: the figure holds the file's figure
    // The file could be read, but its first bytes are neither a .jws nor a .jwk signature.
    bool notAFigureFile = false;
};

// Reads the figure file into figure, the two formats told apart by their first bytes whatever
// the name. Fails, with the reason, for anything that is not a figure file read to its end: a
// missing or unreadable file, a folder, another kind of file, a cut or damaged figure, a figure
// too large for memory. Never throws.
FigurePreviewRead ReadFigureForPreview(const std::filesystem::path& path, JwsFigure& figure);

}  // namespace morvane
