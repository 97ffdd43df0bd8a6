/*
 * Gives GDI and the caller one shared block of pixel memory: painting reaches it through the
 * device context, reading through the pointer from Pixels.
 */
#include "drawing_gdi/white_canvas.h"

namespace morvane::win32 {

WhiteCanvas::WhiteCanvas(int size) : dc_(CreateCompatibleDC(nullptr)) {
    if (!dc_) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;  // top-down
    info.bmiHeader.biPlanes = 1;
    // Rows of four-byte pixels need no padding, so 100 pixels take 400 bytes, the size * 4 stride
    // EncodedPng relies on.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_ || bits == nullptr) return;
    previous_ = SelectObject(dc_.Get(), bitmap_.Get());
    PatBlt(dc_.Get(), 0, 0, size, size, WHITENESS);
    // Set last, so a canvas whose setup returned early tests false.
    bits_ = bits;
}

WhiteCanvas::~WhiteCanvas() {
    // The bitmap can be deleted only once it is no longer selected.
    if (previous_ != nullptr) SelectObject(dc_.Get(), previous_);
}

void* WhiteCanvas::Pixels() const {
    // GDI may batch calls; without the flush, direct reads could miss the latest painting.
    GdiFlush();
    return bits_;
}

}  // namespace morvane::win32
