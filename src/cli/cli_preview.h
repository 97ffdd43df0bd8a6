#pragma once
// morvane-cli --preview: the picture of one figure file as a PNG file, painted as the thumbnails
// are (QtGui on Linux, in the picture module loaded only for this; GDI on Windows). Nothing is
// converted.
#include <filesystem>

#include "common/messages.h"
#include "drawing/picture_module.h"

namespace morvane {

// What paints the pictures: on Linux the interface of the loaded picture module.
struct PicturePainter {
    const MorvanePictureInterface* module = nullptr;
};

// Makes the painter ready: on Linux loads the picture module (platform/modules.h) and checks that
// it is of this program's interface. Empty when pictures can be made; else why not: a build
// without a painter, or a module that is missing, cannot be loaded or belongs to another version.
Phrase LoadPicturePainter(PicturePainter& painter);

// Reads the figure file (a .jwk translated as a conversion translates it), draws it and writes the
// picture, size pixels a side, to output: a previous file there is replaced whole, or stays as it
// was. Empty when written; else why not, naming the file that failed.
Phrase WritePreview(const PicturePainter& painter, const std::filesystem::path& input, int size,
                    const std::filesystem::path& output);

}  // namespace morvane
