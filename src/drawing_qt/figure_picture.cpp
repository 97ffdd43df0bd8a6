#include "drawing_qt/figure_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <exception>
#include <optional>

#include "drawing_qt/figure_painter.h"
#include "drawing_qt/offscreen_application.h"
#include "platform/files.h"

namespace morvane {

QImage PaintPicture(const FigureDrawing& drawing, int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintFigure(painter, drawing, QRectF(0, 0, size, size), PictureOptions(size));
    return image;
}

IoStatus WritePng(const QImage& image, const std::filesystem::path& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return IoStatus::Failure(IoError::Unexpected, path.string(), 0, MessageId::PictureNotEncoded);
    }
    return platform::ReplaceWithBytes(path, png.constData(), static_cast<std::size_t>(png.size()));
}

IoStatus WriteFigurePicture(const FigureDrawing& drawing, int size, const std::filesystem::path& path) {
    try {
        std::optional<OffscreenApplication> application;  // fonts and painting, without a display
        if (QGuiApplication::instance() == nullptr) application.emplace();
        return WritePng(PaintPicture(drawing, size), path);
    } catch (const std::exception& e) {
        return IoStatus::Thrown(e, path.string());
    }
}

}  // namespace morvane
