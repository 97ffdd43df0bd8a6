#pragma once
// The pen style and pen colour the writer gives an attribute header whose value it cannot keep.
// Process-wide: set once at start-up (to 1, 1) and only read afterwards.
#include <cstdint>

namespace morvane {

void SetJwsWriterDefaults(std::uint8_t penStyle, std::uint16_t penColor);

std::uint8_t JwsWriterDefaultPenStyle();
std::uint16_t JwsWriterDefaultPenColor();

}  // namespace morvane
