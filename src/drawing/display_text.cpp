/*
 * Decodes stored text, code page 932 or UTF-16 little-endian, to UTF-8 and measures it for layout.
 * DisplayText picks the decoder by the text's form; input that cannot be decoded becomes the
 * replacement character, so decoding has no failure result. SplitCharacters then cuts the UTF-8
 * into characters, whose shares of the width LaidOutLength adds up.
 */
#include "drawing/display_text.h"

#include <cstdint>

#include "common/sjis_cleaning.h"
#include "common/utf8_encoding.h"
#include "cp932_table.h"

namespace morvane {

namespace {

// The character of a double-byte pair, or 0 when the pair is none.
char32_t PairCharacter(unsigned lead, unsigned trail) {
    if (lead < cp932::kFirstLead || lead >= cp932::kFirstLead + cp932::kLeadCount) return 0;
    if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return 0;
    const std::int16_t row = cp932::kRowOfLead[lead - cp932::kFirstLead];
    if (row < 0) return 0;
    // No column exists for 0x7F, so trail bytes above it move down by one: 0x7E gives 62 and 0x80
    // gives 63.
    const unsigned column = trail < 0x7F ? trail - 0x40 : trail - 0x41;
    return cp932::kRows[static_cast<std::size_t>(row)][column];
}

bool IsHalfWidth(char32_t c) { return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F); }

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if (b >= 0xA1 && b <= 0xDF) {
            // Half-width katakana lie in the same order in both encodings: 0xB1 is 0x10 past 0xA1
            // and gives U+FF71.
            AppendUtf8(out, U'\uFF61' + (b - 0xA1u));
        } else if (!IsLeadByte(b) || i + 1 == bytes.size()) {
            AppendUtf8(out, kReplacementCharacter);
        } else {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            const char32_t c = PairCharacter(b, trail);
            AppendUtf8(out, c != 0 ? c : kReplacementCharacter);
            if (c != 0 || trail >= 0x80) ++i;  // an ASCII byte after a bad lead byte stands alone
        }
    }
    return out;
}

std::string Utf16LeToUtf8(std::string_view units) {
    std::string out;
    out.reserve(units.size() * 3 / 2);
    const std::size_t count = units.size() / 2;
    const auto unit = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(units[2 * i]) |
                                     (static_cast<unsigned char>(units[2 * i + 1]) << 8));
    };
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacementCharacter : u);
        }
    }
    return out;
}

std::string DisplayText(const JwwString& text) {
    return text.form == TextForm::Unicode ? Utf16LeToUtf8(text.bytes) : Cp932ToUtf8(text.bytes);
}

std::vector<TextCharacter> SplitCharacters(std::string_view utf8) {
    std::vector<TextCharacter> characters;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        std::size_t size = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // A sequence cut off by the end of the text counts as one bad byte, which also keeps the
        // loops below within the text.
        if (i + size > utf8.size()) size = 1;
        for (std::size_t k = 1; k < size; ++k) {
            // Setting size to 1 ends this loop too; the bytes after the bad lead byte are then
            // read afresh.
            if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) size = 1;
        }
        // The shift leaves just the lead byte's payload bits: for size 3 the mask is 0x0F, so E3
        // 81 82 gives 3, then 0xC1, then 0x3042.
        char32_t c = size == 1 ? (b < 0x80 ? b : kReplacementCharacter) : b & (0x7F >> size);
        for (std::size_t k = 1; k < size; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        characters.push_back({i, size, IsHalfWidth(c)});
        i += size;
    }
    return characters;
}

double LaidOutLength(const std::vector<TextCharacter>& characters, double characterWidth, double spacing) {
    if (characters.empty()) return 0;
    double shares = 0;
    for (const TextCharacter& c : characters) shares += c.Share();
    // Spacing goes between characters, so the last one's part is taken off again: two characters
    // of share 1, width 3 and spacing 1 give 4 * 2 - 1 = 7.
    return (characterWidth + spacing) * shares - spacing * characters.back().Share();
}

}  // namespace morvane
