#pragma once
// The text types of DOS Jw_cad: the colour and character sizes a text of each type is drawn with.
#include <array>
#include <cstdint>

namespace morvane {

struct JwkTextType {
    std::int32_t color = 0;  // DOS Jw_cad colour number
    double width = 0;        // character width
    double height = 0;       // character height
    double spacing = 0;      // space between characters

    bool operator==(const JwkTextType&) const = default;
};

// Ten text types, 1 to 10: entry k - 1 describes text type k.
using JwkTextTypes = std::array<JwkTextType, 10>;

// The ten text types every DOS Jw_cad installation starts with.
inline constexpr JwkTextTypes kDosTextTypes = {{
    {1, 2, 2, 0},
    {1, 2.5, 2.5, 0.5},
    {2, 3, 3, 0.5},
    {2, 4, 4, 0.5},
    {3, 5, 5, 1},
    {3, 6, 6, 1},
    {4, 7, 7, 1},
    {4, 8, 8, 1},
    {5, 9, 9, 1},
    {5, 10, 10, 1},
}};

}  // namespace morvane
