/*
 * Paints a figure's drawing into a square image and stores such an image as a PNG, encoding it in
 * memory before the disk is touched.
 */
#include "figure_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <algorithm>

#include "drawing_qt/figure_painter.h"
#include "platform/files.h"

namespace morvane {

QImage PaintPicture(const FigureDrawing& drawing, int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    FigurePaintOptions options;
    // Sizes 256 and 1024 give line widths 1 and 2, and margins 8 and 32; the margin stays at 2 for
    // 64 pixels and below.
    options.lineWidth = std::max(1.0, size / 512.0);
    options.margin = std::max(2.0, size / 32.0);
    PaintFigure(painter, drawing, QRectF(0, 0, size, size), options);
    return image;
}

IoStatus WritePng(const QImage& image, const std::filesystem::path& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding returns here, before a temporary file exists.
    if (!image.save(&buffer, "PNG")) {
        return IoStatus::Failure(IoError::Unexpected, path.string(), 0, "the picture could not be made into a PNG");
    }
    // A whole picture or none: a temporary file beside it, renamed over it once on the disk.
    platform::TemporaryFile file;
    if (IoStatus created = file.Create(path); !created) return created;
    if (!file.Write(png.constData(), static_cast<std::size_t>(png.size()))) {
        return IoStatus::Failure(IoError::WriteFailed, path.string(), 0, file.ErrorText());
    }
    // Must succeed before the rename, or a crash could leave an incomplete picture under the final
    // name.
    if (IoStatus durable = file.MakeDurable(); !durable) return durable;
    return platform::Replace(file, path);
}

}  // namespace morvane
