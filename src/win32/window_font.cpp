/*
 * Scales a pixel height to the DPI before making the font.
 */
#include "win32/window_font.h"

#include "win32/dpi_scale.h"

namespace morvane::win32 {

UniqueFont MakeWindowFont(const std::wstring& face, int pixelHeight, unsigned dpi) {
    return MakeJapaneseFont(face, Scale(pixelHeight, dpi));
}

}  // namespace morvane::win32
