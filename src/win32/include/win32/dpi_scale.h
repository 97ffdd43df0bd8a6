#pragma once
// Per-monitor DPI: the layout table is in 96-dpi pixels, and every place, size and font is scaled
// by the DPI of the monitor a window stands on. The calls that know about per-monitor DPI came
// with Windows 10 1607; they are looked up at run time, and older systems fall back to the
// system DPI, which those systems use for every monitor anyway.
#include <cstdint>

#include "win32/windows_api.h"
#include "window/main_window_layout.h"

namespace morvane::win32 {

inline constexpr unsigned kBaseDpi = 96;

// The DPI the window is drawn at (GetDpiForWindow; the screen's LOGPIXELSY before Windows 10).
unsigned DpiOf(HWND window);

// A 96-dpi length at the given DPI, rounded to the nearest pixel; and back.
std::int32_t Scale(std::int32_t length, unsigned dpi);
std::int32_t Unscale(std::int32_t length, unsigned dpi);
Rect Scale(const Rect& place, unsigned dpi);

// Places the window's frame at left, top (or leaves it where it is) and sizes the frame so that
// the client area has the given size. The frame's thickness is measured on the window itself, so
// the client size comes out exact whatever the system makes of the caption at this DPI.
void PlaceWithClientSize(HWND window, const POINT* topLeft, SIZE client);

}  // namespace morvane::win32
