#pragma once
// The windows' Japanese Gothic font (its face: drawing_gdi/gdi_font.h), at the windows' DPI.
#include <string>

#include "drawing_gdi/gdi_font.h"
#include "win32/handles.h"

namespace morvane::win32 {

// The font at a 96-dpi pixel height (the character height, as the table gives it), scaled to dpi.
UniqueFont MakeWindowFont(const std::wstring& face, int pixelHeight, unsigned dpi);

}  // namespace morvane::win32
