#include "common/sjis_cleaning.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

using namespace std::string_literals;

struct CleaningCase {
    const char* what;
    std::string input;
    std::string stripBlanks;
    std::string cleanForWrite;
    std::string stripControls;
};

// Each row runs one input through all three cleaners, so their differences stay visible.
const CleaningCase kCases[] = {
    {"empty", "", "", "", ""},
    {"full- and half-width blanks",
     "A\x81\x40"
     "B C",
     "ABC",
     "A\x81\x40"
     "B C",
     "A\x81\x40"
     "B C"},
    {"control bytes", "a\tb\r\nc\x1f", "abc", "abc", "abc"},
    {"only control bytes", "\x01\x02\x1f", "", " ", ""},
    {"only blanks", " \x81\x40 ", "", " \x81\x40 ", " \x81\x40 "},
    {"caret m", "a^mb", "a^mb", "ab", "a^mb"},
    {"caret capital M is kept", "a^Mb", "a^Mb", "a^Mb", "a^Mb"},
    {"only caret m", "^m^m", "^m^m", " ", "^m^m"},
    {"caret at the end", "a^", "a^", "a^", "a^"},
    {"lone lead byte last", "AB\x82", "AB\x82", "AB\x82", "AB"},
    {"lone lead byte 0xFD last", "\xfd", "\xfd", "\xfd", ""},
    // The second byte of a double-byte unit is never taken for a blank, control or caret.
    {"second byte looks like a blank", "\x81\x20X", "\x81\x20X", "\x81\x20X", "\x81\x20X"},
    {"second byte looks like a control", "\xe0\x0aX", "\xe0\x0aX", "\xe0\x0aX", "\xe0\x0aX"},
    {"second byte is a caret", "\x80^m", "\x80^m", "\x80^m", "\x80^m"},
    {"0x80 and 0xFD are lead bytes", "\x80\x40\xfd\x40", "\x80\x40\xfd\x40", "\x80\x40\xfd\x40", "\x80\x40\xfd\x40"},
    // Half-width katakana and 0xFE/0xFF stand alone, so the byte after them is a unit of its own.
    {"single-byte high bytes", "\xa0\x01\xdf\x20\xfe\x01\xff^m", "\xa0\xdf\xfe\xff^m", "\xa0\xdf\x20\xfe\xff",
     "\xa0\xdf\x20\xfe\xff^m"},
    {"zero byte inside", "a\0b"s, "ab", "ab", "ab"},
};

TEST(SjisCleaning, EachCleanerKeepsAndDropsItsOwnUnits) {
    for (const CleaningCase& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StripBlanks(c.input), c.stripBlanks);
        EXPECT_EQ(CleanTextForWrite(c.input), c.cleanForWrite);
        EXPECT_EQ(StripControls(c.input), c.stripControls);
        // The tests that let reader and writer skip the copy agree with the cleaners.
        EXPECT_EQ(IsCleanForWrite(c.input), c.cleanForWrite == c.input);
        EXPECT_EQ(IsFreeOfControls(c.input), c.stripControls == c.input);
        EXPECT_EQ(IsUnchangedByCleaning(c.input), c.stripControls == c.input && c.cleanForWrite == c.input);
    }
}

TEST(SjisCleaning, LeadByteRangeIsWidenedByOneAtEachEnd) {
    for (int b = 0; b < 256; ++b) {
        const bool expected = (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFD);
        EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(b)), expected) << "byte " << b;
    }
}

// The tests take shortcuts for texts without control bytes or carets (one pass over the
// bytes, the lead bytes at the end counted backwards); on texts made of the bytes that matter
// they must still agree with the cleaners.
TEST(SjisCleaning, TestsAgreeWithTheCleanersOnManyShortMixtures) {
    const std::string alphabet = "a m^\x01\x1f\x81\x40\x9f\xe0\xfd\xa0\xfe";
    std::uint64_t state = 12345;
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>(state >> 33);
    };
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        for (std::size_t n = next() % 9; n > 0; --n) text.push_back(alphabet[next() % alphabet.size()]);
        if (next() % 16 == 0) text.insert(0, std::string(1 + next() % 4, '\x82'));  // runs of lead bytes
        ASSERT_EQ(IsCleanForWrite(text), CleanTextForWrite(text) == text) << testing::PrintToString(text);
        ASSERT_EQ(IsFreeOfControls(text), StripControls(text) == text) << testing::PrintToString(text);
        ASSERT_EQ(IsUnchangedByCleaning(text), StripControls(text) == text && CleanTextForWrite(text) == text)
            << testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace morvane
