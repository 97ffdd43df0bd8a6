// The entry of the picture module (drawing/picture_module.h): the plain drawing back into a
// FigureDrawing, painted and encoded by drawing_qt, the PNG handed to the caller's sink. Nothing
// throws out of here.
#include <QByteArray>
#include <exception>
#include <new>

#include "drawing/picture_module.h"
#include "drawing_qt/figure_picture.h"

namespace {

MorvanePictureResult PaintPng(const MorvanePlainDrawing* plain, std::int32_t size, MorvanePngSink sink, void* context) {
    if (plain == nullptr || sink == nullptr || size < morvane::kSmallestPicture || size > morvane::kLargestPicture)
        return MorvanePictureBadDrawing;
    try {
        morvane::FigureDrawing drawing;
        if (!morvane::DrawingFromPlain(*plain, drawing)) return MorvanePictureBadDrawing;
        QByteArray png;
        const morvane::IoStatus painted = morvane::FigurePng(drawing, size, png);
        if (painted.code == morvane::IoError::OutOfMemory) return MorvanePictureOutOfMemory;
        if (!painted) return MorvanePictureNotEncoded;
        sink(context, reinterpret_cast<const unsigned char*>(png.constData()), static_cast<std::size_t>(png.size()));
        return MorvanePicturePainted;
    } catch (const std::bad_alloc&) {
        return MorvanePictureOutOfMemory;
    } catch (...) {
        return MorvanePictureFailed;
    }
}

constexpr MorvanePictureInterface kInterface{morvane::kPictureInterfaceVersion, PaintPng};

}  // namespace

extern "C" __attribute__((visibility("default"))) const MorvanePictureInterface* morvane_picture_interface() {
    return &kInterface;
}
