#include "drawing_gdi/figure_picture.h"

// GDI+ needs windows.h and IStream (objidl.h) before it.
#include "drawing_gdi/gdi_api.h"

#include <objidl.h>

#include <gdiplus.h>

#include <cwchar>
#include <exception>
#include <optional>
#include <vector>

#include "drawing_gdi/figure_painter_gdi.h"
#include "drawing_gdi/gdi_font.h"
#include "drawing_gdi/white_canvas.h"
#include "platform/files.h"

namespace morvane {
namespace {

// GDI+ for the time of one picture.
class GdiplusSession {
public:
    GdiplusSession() {
        const Gdiplus::GdiplusStartupInput input;
        started_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiplusSession() {
        if (started_) Gdiplus::GdiplusShutdown(token_);
    }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    bool Started() const { return started_; }

private:
    ULONG_PTR token_ = 0;
    bool started_ = false;
};

// The class of GDI+'s PNG encoder.
std::optional<CLSID> PngEncoder() {
    UINT count = 0, bytes = 0;
    if (Gdiplus::DllExports::GdipGetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || count == 0) {
        return std::nullopt;
    }
    // The codecs and the texts they point to, in one block.
    std::vector<Gdiplus::ImageCodecInfo> codecs(bytes / sizeof(Gdiplus::ImageCodecInfo) + 1);
    if (Gdiplus::DllExports::GdipGetImageEncoders(count, bytes, codecs.data()) != Gdiplus::Ok) return std::nullopt;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType != nullptr && std::wcscmp(codecs[i].MimeType, L"image/png") == 0) return codecs[i].Clsid;
    }
    return std::nullopt;
}

// The pixels (size x size, 32-bit rows from the top) as the bytes of a PNG file; nothing when
// GDI+ cannot make one.
std::optional<std::vector<std::uint8_t>> EncodedPng(void* pixels, int size) {
    const GdiplusSession session;
    if (!session.Started()) return std::nullopt;
    const std::optional<CLSID> encoder = PngEncoder();
    if (!encoder) return std::nullopt;
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromScan0(size, size, size * 4, PixelFormat32bppRGB,
                                                       static_cast<BYTE*>(pixels), &bitmap) != Gdiplus::Ok) {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> png;
    IStream* stream = nullptr;
    if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) {
        STATSTG facts{};
        HGLOBAL memory = nullptr;
        if (Gdiplus::DllExports::GdipSaveImageToStream(bitmap, stream, &*encoder, nullptr) == Gdiplus::Ok &&
            SUCCEEDED(stream->Stat(&facts, STATFLAG_NONAME)) && SUCCEEDED(GetHGlobalFromStream(stream, &memory))) {
            // The memory may be larger than what the stream holds.
            const auto length = static_cast<std::size_t>(facts.cbSize.QuadPart);
            if (const void* bytes = GlobalLock(memory); bytes != nullptr && length <= GlobalSize(memory)) {
                const auto* first = static_cast<const std::uint8_t*>(bytes);
                png.emplace(first, first + length);
            }
            GlobalUnlock(memory);
        }
        stream->Release();
    }
    Gdiplus::DllExports::GdipDisposeImage(bitmap);
    return png;
}

// The drawing on white, size x size pixels, as a PNG file's bytes; nothing when GDI gives no
// bitmap or GDI+ no PNG.
std::optional<std::vector<std::uint8_t>> PictureAsPng(const FigureDrawing& drawing, int size) {
    const win32::WhiteCanvas canvas(size);
    if (!canvas) return std::nullopt;
    win32::PaintFigure(canvas.Dc(), drawing, RECT{0, 0, size, size}, win32::JapaneseFontFace(), PictureOptions(size));
    return EncodedPng(canvas.Pixels(), size);
}

}  // namespace

IoStatus WriteFigurePicture(const FigureDrawing& drawing, int size, const std::filesystem::path& path) {
    try {
        const std::optional<std::vector<std::uint8_t>> png = PictureAsPng(drawing, size);
        if (!png) return IoStatus::Failure(IoError::Unexpected, path.string(), 0, MessageId::PictureNotEncoded);
        return platform::ReplaceWithBytes(path, png->data(), png->size());
    } catch (const std::exception& e) {
        return IoStatus::Thrown(e, path.string());
    }
}

}  // namespace morvane
