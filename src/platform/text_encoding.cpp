/*
 * Converts text between UTF-16 and UTF-8 so that lone surrogates survive in both directions.
 * Utf16ToUtf8 takes any sequence of units, while Utf8ToUtf16 is strict and gives nullopt for the
 * whole text at the first malformed sequence. Empty text converts to empty text.
 */
#include "platform/text_encoding.h"

#include <cstdint>

#include "common/utf8_encoding.h"

namespace morvane::platform {

namespace {

constexpr bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string Utf16ToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t unit = units[i];
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            // Ten bits from each half on top of 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
            continue;
        }
        AppendUtf8(out, unit);  // a lone surrogate is kept as its own three bytes
    }
    return out;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    bool lastWasHighSurrogate = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        std::uint32_t least = 0;
        if (lead < 0x80) {
            length = 1, code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1Fu, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0Fu, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07u, least = 0x10000;
        } else {
            // A stray continuation byte (80 to BF), C0, C1, or F5 and above cannot start a
            // sequence.
            return std::nullopt;
        }
        // i is below text.size() here, so the subtraction cannot wrap; a sequence cut off by the
        // end is refused.
        if (text.size() - i < length) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Refuses overlong forms and values past the end of Unicode: E0 80 80 gives 0, below
        // 0x800, and F4 90 80 80 gives 0x110000.
        if (code < least || code > 0x10FFFF) return std::nullopt;
        // A pair must be one four-byte sequence, or the text would not round-trip.
        if (IsLowSurrogate(code) && lastWasHighSurrogate) return std::nullopt;
        if (code >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(code);
        }
        lastWasHighSurrogate = IsHighSurrogate(code);
        i += length;
    }
    return units;
}

}  // namespace morvane::platform
