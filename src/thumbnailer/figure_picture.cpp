#include "figure_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <algorithm>

#include "common/atomic_file_output.h"
#include "drawing_qt/figure_painter.h"

namespace morvane {

QImage PaintPicture(const FigureDrawing& drawing, int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    FigurePaintOptions options;
    options.lineWidth = std::max(1.0, size / 512.0);
    options.margin = std::max(2.0, size / 32.0);
    PaintFigure(painter, drawing, QRectF(0, 0, size, size), options);
    return image;
}

IoStatus WritePng(const QImage& image, const std::filesystem::path& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return IoStatus::Failure(IoError::Unexpected, path.string(), 0, "the picture could not be made into a PNG");
    }
    return WriteFileAtomically(path, [&](ByteSink& sink, IoStatus&) {
        return sink.Write(png.constData(), static_cast<std::size_t>(png.size()));
    });
}

}  // namespace morvane
