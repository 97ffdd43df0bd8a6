#include "drawing/pen_palette.h"

#include <array>

namespace morvane {

namespace {

// Pens 1 to 9: 1 teal, 2 black, 3 green, 4 dark yellow, 5 magenta, 6 blue, 7 grey, 8 red, 9 (the
// construction pen) a light pink that stays behind the drawing.
constexpr std::array<DrawColour, 9> kBasicPens{{
    {0, 139, 163},
    {0, 0, 0},
    {0, 140, 40},
    {184, 134, 11},
    {180, 0, 180},
    {0, 40, 210},
    {110, 110, 110},
    {210, 0, 0},
    {230, 140, 180},
}};

// 101 to 116: black, red, green, blue, yellow, magenta, cyan, white, deep pink, brown, orange,
// light green, light blue, lavender, light grey, dark grey; yellow, cyan and white darkened, the
// light ones deepened enough to read on white.
constexpr std::array<DrawColour, 16> kExtendedPens{{
    {0, 0, 0},
    {210, 0, 0},
    {0, 150, 0},
    {0, 0, 210},
    {184, 134, 11},
    {180, 0, 180},
    {0, 150, 170},
    {0, 0, 0},
    {230, 20, 140},
    {139, 69, 19},
    {230, 120, 0},
    {70, 180, 70},
    {70, 140, 220},
    {150, 120, 210},
    {150, 150, 150},
    {90, 90, 90},
}};

}  // namespace

DrawColour PenColour(std::uint32_t penColor) {
    if (penColor >= 1 && penColor <= kBasicPens.size()) return kBasicPens[penColor - 1];
    if (penColor >= 101 && penColor < 101 + kExtendedPens.size()) return kExtendedPens[penColor - 101];
    return kUnknownPenColour;
}

DrawColour SolidOwnColour(std::int32_t color) {
    const auto value = static_cast<std::uint32_t>(color);
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
            static_cast<std::uint8_t>((value >> 16) & 0xFF)};
}

}  // namespace morvane
