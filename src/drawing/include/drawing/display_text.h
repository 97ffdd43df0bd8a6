#pragma once
// Texts of a figure made readable: the cp932 bytes or UTF-16LE code units of a JwwString decoded
// to UTF-8, and cut into characters with the widths Jw_cad lays them out with. Nothing here
// changes a figure; the stored bytes stay as they are.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "jww/jww_string.h"

namespace morvane {

// U+FFFD, for every byte sequence that is no character.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// cp932 bytes to UTF-8. Bytes 0x00-0x7F are ASCII (0x5C the backslash, as Windows maps it),
// 0xA1-0xDF half-width katakana; a lead byte (0x80-0x9F, 0xE0-0xFD) and the byte after it are one
// double-byte character: JIS X 0208 kanji, kana and symbols, the NEC row 13 symbols and the
// NEC-selected and IBM extension kanji. Each of these becomes U+FFFD: a pair that is no
// character (the user-defined area 0xF040-0xF9FC included), a lead byte at the very end, and the
// bytes 0xA0, 0xFE, 0xFF. After a lead byte that cannot pair, an ASCII byte still counts as
// itself, so a stray lead byte never swallows a digit or a letter.
std::string Cp932ToUtf8(std::string_view bytes);

// UTF-16LE code units (two bytes each) to UTF-8. A surrogate that is not part of a pair becomes
// U+FFFD; an odd byte at the end is no code unit and is dropped.
std::string Utf16LeToUtf8(std::string_view units);

// The text in UTF-8, whichever form it is stored in.
std::string DisplayText(const JwwString& text);

// One character of a UTF-8 text: where its bytes are, and whether Jw_cad gives it half the
// character width (ASCII and half-width katakana, the characters of one byte in cp932) or all of
// it (every other character).
struct TextCharacter {
    std::size_t offset = 0;
    std::size_t size = 0;
    bool halfWidth = false;

    // Its share of the character width and of the spacing: 0.5 or 1.
    double Share() const { return halfWidth ? 0.5 : 1.0; }
};

// The characters of a UTF-8 text as DisplayText makes it (a malformed byte counts as one
// full-width character).
std::vector<TextCharacter> SplitCharacters(std::string_view utf8);

// The length of a text laid out as Jw_cad lays it out (and as the end points it stores show):
// every character takes its share of the character width plus the spacing, one after the other,
// and the line ends where the last character's width ends, without its spacing.
double LaidOutLength(const std::vector<TextCharacter>& characters, double characterWidth, double spacing);

}  // namespace morvane
