// Texts of figures in their display form: the cp932 and UTF-16LE decoders, and the character
// widths Jw_cad lays texts out with.
#include <gtest/gtest.h>

#include <string>

#include "drawing/display_text.h"

namespace morvane {
namespace {

// what is printed when the case fails. A bytes value made from a plain literal ends at its first
// zero byte, so an input that contains one needs its length given, as the lone low surrogate below
// does.
struct DecodeCase {
    const char* what;
    std::string bytes;
    std::string utf8;
};

TEST(Cp932ToUtf8, DecodesTheCharactersFiguresUse) {
    const DecodeCase cases[] = {
        {"ASCII, the backslash as Windows maps 0x5C", "W900 \\x", "W900 \\x"},
        {"hiragana and kanji", "\x82\xA0\x90\x7D\x8C\x60", "あ図形"},
        {"full-width symbols: ideographic space, wave dash, yen", "\x81\x40\x81\x60\x81\x8F", "\u3000～￥"},
        {"half-width katakana", "\xB1\xDD\xC3\xC5", "ｱﾝﾃﾅ"},
        {"NEC row 13: circled one, the mm sign", "\x87\x40\x87\x6F", "①㎜"},
        {"NEC-selected IBM extension", "\xED\x40", "纊"},
        {"IBM extension: small roman one", "\xFA\x40", "ⅰ"},
        {"level 2 kanji at the top of the lead bytes", "\xEA\xA4", "熙"},
        {"a lone lead byte at the end", "AB\x82", "AB\uFFFD"},
        {"a lead byte before an ASCII byte keeps the byte",
         "\x82"
         "1",
         "\uFFFD"
         "1"},
        {"an unassigned pair: one replacement, an ASCII second byte itself", "\x85\x40X", "\uFFFD@X"},
        {"an unassigned pair of two high bytes is one replacement", "\x85\x80X", "\uFFFDX"},
        {"a lead byte takes a byte above 0x7F along, pair or not",
         "\x82\xFF"
         "A",
         "\uFFFDA"},
        {"the user-defined area", "\xF0\x9F", "\uFFFD"},
        {"bytes that are no character", "\xA0\xFE\xFF", "\uFFFD\uFFFD\uFFFD"},
        {"0x80 and 0xFD lead as in the cleaning rules", "\x80\x81\xFD\x40", "\uFFFD\uFFFD@"},
    };
    for (const DecodeCase& c : cases) EXPECT_EQ(Cp932ToUtf8(c.bytes), c.utf8) << c.what;
}

TEST(Cp932ToUtf8, KnowsEveryDoubleByteCharacterOfTheCodePage) {
    // JIS X 0208 (6879), NEC row 13 (83), NEC-selected IBM (374) and IBM (388) extensions.
    std::size_t characters = 0;
    // The ranges are wider than the double-byte codes: they take in leads such as 0xB1, which is a
    // half-width katakana by itself. The condition inside sorts those pairs out.
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string decoded = Cp932ToUtf8(pair);
            // A pair counts if it becomes one full-width character. 85 80 gives a lone U+FFFD, 85
            // 40 gives U+FFFD and "@", and B1 DD gives two half-width katakana, so none of these
            // count. The size is tested before element 0 is read.
            if (decoded != "\uFFFD" && SplitCharacters(decoded).size() == 1 && !SplitCharacters(decoded)[0].halfWidth)
                ++characters;
        }
    }
    // Codes are counted, not distinct characters: a character reached by two codes counts twice.
    EXPECT_EQ(characters, 7724u);
}

// Works unit by unit, so a character outside the BMP is written as its two surrogates: U+20BB7
// becomes 42 D8 B7 DF.
std::string Utf16(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// 3D D8 is the unit 0xD83D. A lone surrogate costs one replacement and leaves the next unit to be
// decoded, while an odd last byte gives nothing, unlike a lone lead byte in cp932.
TEST(Utf16LeToUtf8, DecodesPairsAndReplacesLoneSurrogates) {
    const DecodeCase cases[] = {
        {"BMP", Utf16(u"図形-1"), "図形-1"},
        {"a surrogate pair", Utf16(u"\U00020BB7野家"), "\U00020BB7野家"},
        {"a lone high surrogate", Utf16(u"a") + "\x3D\xD8" + Utf16(u"b"), "a\uFFFDb"},
        {"a lone low surrogate", std::string("\x00\xDC", 2) + Utf16(u"b"), "\uFFFDb"},
        {"a high surrogate at the end", Utf16(u"a") + "\x3D\xD8", "a\uFFFD"},
        {"an odd byte at the end", Utf16(u"ab") + "c", "ab"},
    };
    for (const DecodeCase& c : cases) EXPECT_EQ(Utf16LeToUtf8(c.bytes), c.utf8) << c.what;
}

TEST(DisplayText, DecodesEachFormByItsOwnRule) {
    EXPECT_EQ(DisplayText(JwwString("\x94\xE0")), "扉");
    EXPECT_EQ(DisplayText(JwwString(Utf16(u"扉"), TextForm::Unicode)), "扉");
}

// Offsets and sizes count UTF-8 bytes: the four characters start at 0, 1, 4 and 7.
TEST(SplitCharacters, GivesHalfTheWidthToTheCharactersOfOneByte) {
    const std::string text = "A扉ｱ\U00020BB7";
    const std::vector<TextCharacter> characters = SplitCharacters(text);
    ASSERT_EQ(characters.size(), 4u);
    EXPECT_EQ(characters[1].offset, 1u);
    EXPECT_EQ(characters[1].size, 3u);
    EXPECT_EQ(characters[3].size, 4u);
    EXPECT_TRUE(characters[0].halfWidth);
    EXPECT_FALSE(characters[1].halfWidth);
    EXPECT_TRUE(characters[2].halfWidth);
    EXPECT_FALSE(characters[3].halfWidth);
    // Widths 1 + 2 + 1 + 2, and the spacing after the first three: 0.25 + 0.5 + 0.25.
    EXPECT_DOUBLE_EQ(LaidOutLength(characters, 2, 0.5), 7);
    // Without characters there is no last one whose spacing is left off, so the length must be 0
    // and not fall below it.
    EXPECT_DOUBLE_EQ(LaidOutLength({}, 2, 0.5), 0);
    // A malformed sequence counts byte by byte.
    EXPECT_EQ(SplitCharacters("\xE6\x89"
                              "A")
                  .size(),
              3u);
}

}  // namespace
}  // namespace morvane
