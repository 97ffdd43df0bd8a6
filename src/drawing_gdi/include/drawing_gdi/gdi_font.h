#pragma once
// The Japanese Gothic face of the windows and of the figures' texts painted with GDI. The table
// names "ＭＳ ゴシック"; where a system lacks it, the first installed face of a short list stands in
// (the newer Windows UI faces, then the Japanese faces a Linux system offers to Wine), and where
// none is installed the font mapper picks a Shift-JIS face itself.
#include <string>

#include "drawing_gdi/gdi_handles.h"

namespace morvane::win32 {

// The face to use on this system.
std::wstring JapaneseFontFace();

// The face at a character height of pixelHeight device pixels.
UniqueFont MakeJapaneseFont(const std::wstring& face, int pixelHeight);

}  // namespace morvane::win32
