#include "figure_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <algorithm>
#include <system_error>

#include "drawing_qt/figure_painter.h"
#include "jwk/jwk_figure.h"
#include "jwk/jwk_translator.h"
#include "jww/jws_figure.h"
#include "platform/files.h"

namespace morvane {

namespace {

// The conversion run's translation (run/jwk_route.cpp): coordinates rounded half away from zero
// to 0.000001, entities that round to nothing dropped, nearly vertical and horizontal lines and
// texts made exact.
const TranslationOptions kRunTranslation{.decimals = 6, .snapDecimals = 6};

}  // namespace

IoStatus LoadFigureFile(const std::filesystem::path& path, JwsFigure& figure) {
    if (JwkFigure::IsJwkFile(path)) {
        JwkFigure jwk;
        if (IoStatus read = jwk.LoadFromFile(path); !read) return read;
        jwk.ComputeExtents();
        JwkTranslator translator;
        return translator.Translate(jwk, figure, kRunTranslation);
    }
    if (JwsFigure::IsJwsFile(path)) return figure.LoadFromFile(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    const std::string name = path.string();
    if (!std::filesystem::exists(status)) return IoStatus::Failure(IoError::CannotOpen, name, 0, "no such file");
    if (std::filesystem::is_directory(status)) return IoStatus::Failure(IoError::IsFolder, name, 0, "is a folder");
    return IoStatus::Failure(IoError::BadValue, name, 0, "not a figure file (neither .jws nor .jwk)");
}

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
    // A whole picture or none: a temporary file beside it, renamed over it once on the disk.
    platform::TemporaryFile file;
    if (IoStatus created = file.Create(path); !created) return created;
    if (!file.Write(png.constData(), static_cast<std::size_t>(png.size()))) {
        return IoStatus::Failure(IoError::WriteFailed, path.string(), 0, file.ErrorText());
    }
    if (IoStatus durable = file.MakeDurable(); !durable) return durable;
    return platform::Replace(file, path);
}

}  // namespace morvane
