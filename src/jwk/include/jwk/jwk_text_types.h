#pragma once
// The ten text types of DOS Jw_cad (1 to 10): the colour and character sizes a text of that type
// is drawn with. A process-wide table, filled once at start-up and only read afterwards.
#include <array>
#include <cstdint>

namespace morvane {

struct JwkTextType {
    std::int32_t color = 0;  // DOS Jw_cad colour number
    double width = 0;        // character width
    double height = 0;       // character height
    double spacing = 0;      // space between characters
};

// Entry k - 1 describes text type k. All zero until InitJwcTextTypes has run.
extern std::array<JwkTextType, 10> JwcTextTypes;

// Fills JwcTextTypes with the DOS Jw_cad defaults.
void InitJwcTextTypes();

}  // namespace morvane
