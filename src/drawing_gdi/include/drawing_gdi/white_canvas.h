#pragma once
// Where a picture is painted with GDI without a window or a display: a white, top-down 32-bit
// bitmap selected into a memory device context.
#include "drawing_gdi/gdi_handles.h"

namespace morvane::win32 {

class WhiteCanvas {
public:
    // size x size pixels, white; empty (false) when GDI gives no bitmap.
    explicit WhiteCanvas(int size);
    ~WhiteCanvas();
    WhiteCanvas(const WhiteCanvas&) = delete;
    WhiteCanvas& operator=(const WhiteCanvas&) = delete;

    explicit operator bool() const { return bits_ != nullptr; }
    HDC Dc() const { return dc_.Get(); }
    // The pixels, row after row from the top, each blue, green, red and a byte unused; what was
    // painted is finished first (GdiFlush).
    void* Pixels() const;

private:
    struct DeleteMemoryDc {
        void operator()(HDC dc) const { DeleteDC(dc); }
    };

    UniqueHandle<HDC, DeleteMemoryDc> dc_;
    UniqueBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    void* bits_ = nullptr;
};

}  // namespace morvane::win32
