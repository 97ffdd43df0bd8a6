#pragma once
// The colours of a figure on a white background. The pen colour numbers are the format's: 1 to 9
// the basic pens, 101 to 116 the sixteen standard colours of the extended range, 10 on a solid
// the solid's own colour. The palette is this program's own choice: Jw_cad-like hues, darkened
// where the usual screen colour would vanish on white (yellow, light blue, white itself).
#include <cstdint>

namespace morvane {

struct DrawColour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const DrawColour&) const = default;
};

// For pen colours without a colour of their own here: 0, 10 on anything but a solid, the
// user-defined extended colours 117 to 356 (their values live in drawings, not in figure files),
// and anything else.
inline constexpr DrawColour kUnknownPenColour{64, 64, 64};

// The colour a pen colour number is drawn in.
DrawColour PenColour(std::uint32_t penColor);

// A solid's own colour value, a Windows colour value: red in the low byte, then green, then blue.
DrawColour SolidOwnColour(std::int32_t color);

}  // namespace morvane
