// Apart from figure_picture.cpp, so that the picture module, which writes no file, links no file
// calls.
#include "drawing_qt/figure_picture.h"
#include "platform/files.h"

namespace morvane {

IoStatus WriteFigurePicture(const FigureDrawing& drawing, int size, const std::filesystem::path& path) {
    QByteArray png;
    if (IoStatus painted = FigurePng(drawing, size, png); !painted) {
        painted.file = path.string();
        return painted;
    }
    return platform::ReplaceWithBytes(path, png.constData(), static_cast<std::size_t>(png.size()));
}

}  // namespace morvane
