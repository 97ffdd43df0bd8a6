#pragma once
// Test texts as the figure model keeps Unicode text fields: UTF-16LE code units, two bytes each.
#include <string>
#include <string_view>

namespace morvane::testing {

inline std::string Utf16Bytes(std::u16string_view s) {
    std::string out;
    for (const char16_t c : s) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

}  // namespace morvane::testing
