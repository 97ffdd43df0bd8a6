/*
 * Renders a drawing into an in-memory raster and, for callers wanting bytes, encodes it as PNG
 * into their array, turning exceptions and a refused encode into a failed status.
 */
#include "drawing_qt/figure_picture.h"

#include <QBuffer>
#include <QPainter>
#include <exception>
#include <optional>

#include "drawing_qt/figure_painter.h"
#include "drawing_qt/offscreen_application.h"

namespace morvane {

QImage PaintPicture(const FigureDrawing& drawing, int size) {
    QImage image(size, size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels and PaintFigure leaves the background alone, so
    // filling comes first.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintFigure(painter, drawing, QRectF(0, 0, size, size), PictureOptions(size));
    return image;
}

IoStatus FigurePng(const FigureDrawing& drawing, int size, QByteArray& png) {
    try {
        std::optional<OffscreenApplication> application;  // fonts and painting, without a display
        // Qt allows one application per process, so an existing one is used and left running.
        if (QGuiApplication::instance() == nullptr) application.emplace();
        png.clear();
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!PaintPicture(drawing, size).save(&buffer, "PNG")) {
            return IoStatus::Failure(IoError::Unexpected, {}, 0, MessageId::PictureNotEncoded);
        }
        return IoStatus::Success();
    } catch (const std::exception& e) {
        return IoStatus::Thrown(e, {});
    }
}

}  // namespace morvane
