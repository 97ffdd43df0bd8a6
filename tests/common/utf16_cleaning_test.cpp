/*
 * Checks the UTF-16LE cleaning functions against tables of inputs and expected outputs. Each
 * predicate is tied to the cleaning it belongs to: it must hold exactly for the inputs that
 * cleaning returns unchanged, so one table serves both. Texts are written as UTF-16 literals and
 * turned into byte strings by U, the form the functions take.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/utf16_cleaning.h"

namespace morvane {
namespace {

// Writes the low byte first on any machine: U+0100 becomes 00 01.
std::string U(std::u16string_view s) {
    std::string out;
    for (const char16_t c : s) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

TEST(Utf16Cleaning, StripControlsDropsUnitsBelow0x20Only) {
    const struct {
        std::u16string in, out;
    } cases[] = {
        {u"", u""},
        {u"\u0001\u001F", u""},
        {u"a\tb\u0020c", u"ab c"},
        {u"^m", u"^m"},
        {u"\u0100\u2000\u3000", u"\u0100\u2000\u3000"},  // high bytes below 0x20 are not controls
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripControlsUtf16(U(c.in)), U(c.out));
        EXPECT_EQ(IsFreeOfControlsUtf16(U(c.in)), c.in == c.out);
    }
}

TEST(Utf16Cleaning, CleanTextForWriteDropsControlsAndCaretM) {
    const struct {
        std::u16string in, out;
    } cases[] = {
        {u"", u""},
        {u"a^mb", u"ab"},
        {u"^m", u" "},
        {u"\u0001", u" "},
        {u"^M", u"^M"},
        {u"^^mm", u"^m"},
        {u"\u5E00\u006D", u"\u5E00\u006D"},  // bytes 00 5E 6D 00: no caret unit
        {u"\u3000 ", u"\u3000 "},            // blanks are kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanTextForWriteUtf16(U(c.in)), U(c.out));
        EXPECT_EQ(IsCleanForWriteUtf16(U(c.in)), c.in == c.out);
        EXPECT_EQ(IsUnchangedByCleaningUtf16(U(c.in)), c.in == c.out && StripControlsUtf16(U(c.in)) == U(c.in));
    }
}

// The odd byte is dropped, so such a text never counts as unchanged. A lone "x" gives an empty
// result, not the blank that a text of nothing but controls becomes.
TEST(Utf16Cleaning, AnOddTrailingByteIsNoCodeUnit) {
    EXPECT_EQ(StripControlsUtf16(U(u"ab") + "x"), U(u"ab"));
    EXPECT_EQ(CleanTextForWriteUtf16("x"), "");
    EXPECT_FALSE(IsFreeOfControlsUtf16(U(u"ab") + "x"));
    EXPECT_FALSE(IsCleanForWriteUtf16(U(u"ab") + "x"));
    EXPECT_FALSE(IsUnchangedByCleaningUtf16(U(u"ab") + "x"));
}

}  // namespace
}  // namespace morvane
