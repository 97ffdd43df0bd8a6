#pragma once
// The windows' Japanese Gothic font. The table names "ＭＳ ゴシック"; where a system lacks it, the
// first installed face of a short list stands in (the newer Windows UI faces, then the Japanese
// faces a Linux system offers to Wine), and where none is installed the font mapper picks a
// Shift-JIS face itself.
#include <string>

#include "win32/handles.h"

namespace morvane::win32 {

// The face the windows use on this system.
std::wstring JapaneseFontFace();

// The font at a 96-dpi pixel height (the character height, as the table gives it), scaled to dpi.
UniqueFont MakeWindowFont(const std::wstring& face, int pixelHeight, unsigned dpi);

}  // namespace morvane::win32
