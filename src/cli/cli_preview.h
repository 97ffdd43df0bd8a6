#pragma once
// morvane-cli --preview: the picture of one figure file as a PNG file, painted as the thumbnails
// are (QtGui on Linux, GDI on Windows). Nothing is converted.
#include <filesystem>

#include "common/messages.h"

namespace morvane {

// Whether this build paints pictures: not one made without the desktop window's toolkit.
bool PreviewAvailable();

// Reads the figure file (a .jwk translated as a conversion translates it), draws it and writes the
// picture, size pixels a side, to output: a previous file there is replaced whole, or stays as it
// was. Empty when written; else why not, naming the file that failed.
Phrase WritePreview(const std::filesystem::path& input, int size, const std::filesystem::path& output);

}  // namespace morvane
