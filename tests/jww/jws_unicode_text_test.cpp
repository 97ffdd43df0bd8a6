/*
 * Checks that texts stored as UTF-16 are read, cleaned and written by code unit and keep their
 * Unicode form. Some tests lay out a figure byte by byte, load it and compare the texts; others
 * build the figure in memory and send it through a save and a load. Fixtures append in file order
 * after a 452-byte header, so a part left out shifts the reading of all that follows. Cleaning
 * happens in two stages, on reading and on writing, so the expected text can differ between the
 * loaded figure and the one read back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figure_builder.h"
#include "jws_fixture_builder.h"
#include "jww/jws_figure.h"
#include "save_and_load.h"
#include "support/io_status_matchers.h"

namespace morvane {
namespace {

using namespace morvane::testing;

JwwString Unicode(std::u16string_view s) { return JwwString(Utf16Bytes(s), TextForm::Unicode); }

TEST(JwsUnicodeText, EveryTextFieldAcceptsTheUnicodeForm) {
    JwsFixture f(700);
    f.Count(2).NewClass("CDataMoji").TextFixed(1).UnicodeText(u"ＭＳ ゴシック").UnicodeText(u"寸法");
    f.NewClass("CDataSunpou").Header().Line(0, 0, 1, 0).TextFixed(2).UnicodeText(u"").UnicodeText(u"1,500");
    // The rest of the dimension after its text: a 16-bit word, two lines and four points. Without
    // them the reader would take the definition count for part of the dimension.
    f.U16(0).Line(0, 0, 0, 0).Line(0, 0, 0, 0).Point(0, 0).Point(0, 0).Point(0, 0).Point(0, 0);
    f.Count(1).NewClass("CDataList").BlockDefFixed(0).UnicodeText(u"2lines@@SfigorgFlag@@4").Count(0);
    f.U32(0);
    JwsFigure doc;
    ASSERT_THAT(doc.LoadFromBytes(f.bytes), Succeeds());
    EXPECT_EQ(doc.texts[0].fontName, Unicode(u"ＭＳ ゴシック"));
    EXPECT_EQ(doc.texts[0].text, Unicode(u"寸法"));
    EXPECT_EQ(doc.dims[0].dimText.fontName, Unicode(u""));
    EXPECT_EQ(doc.dims[0].dimText.text, Unicode(u"1,500"));
    EXPECT_EQ(doc.blockDefs[0].name, Unicode(u"2lines@@SfigorgFlag@@4"));
}

TEST(JwsUnicodeText, TheNameFromAJwCadFileHasTheseBytes) {
    JwsFixture f(700);
    f.UnicodeText(u"2lines@@SfigorgFlag@@4");
    // The text directly follows the header. After the marker FF FE FF comes the length in units,
    // 0x16 = 22, then the first character in little-endian order.
    const std::vector<std::uint8_t> start(f.bytes.begin() + 452, f.bytes.begin() + 458);
    EXPECT_EQ(start, (std::vector<std::uint8_t>{0xFF, 0xFE, 0xFF, 0x16, '2', 0x00}));
}

// Length forms in code units, each read and written back unchanged; the Unicode form stays
// Unicode in a file of any version.
TEST(JwsUnicodeText, LengthFormsRoundTrip) {
    // A length up to 254 takes one byte. From 255 on, 0xFF announces a 16-bit value, so 300 =
    // 0x012C is stored as 2C 01. For 70000 = 0x00011170 the 16-bit place holds FFFF and 32 bits
    // follow.
    const struct {
        std::size_t units;
        std::vector<std::uint8_t> prefix;
    } cases[] = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}},
        {70000, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const std::int32_t version : {600, 700}) {
        for (const auto& c : cases) {
            const std::u16string text(c.units, u'字');
            JwsFixture f(version);
            f.Count(1).NewClass("CDataMoji").TextFixed(1).AnsiText("f").UnicodeText(text).Count(0);
            if (version >= 700) f.U32(0);
            // Header 452, entity count 2, class introduction 6, class name 9, fixed part 83 and
            // the font "f" with its length byte 2: the text's prefix starts at 554.
            const std::size_t at = 452 + 2 + 6 + 9 + 83 + 2;
            // Checks the fixture itself first, since a reader and writer sharing one mistake would
            // still round-trip.
            ASSERT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), f.bytes.begin() + static_cast<std::ptrdiff_t>(at)))
                << c.units;
            JwsFigure doc;
            ASSERT_THAT(doc.LoadFromBytes(f.bytes), Succeeds()) << c.units;
            EXPECT_EQ(doc.texts[0].text, Unicode(text)) << c.units;
            EXPECT_EQ(doc.texts[0].fontName, JwwString("f"));
            std::vector<std::uint8_t> written;
            ASSERT_TRUE(doc.SaveToBytes(written, version));
            EXPECT_EQ(std::vector<std::uint8_t>(written.begin() + 452, written.end()),
                      std::vector<std::uint8_t>(f.bytes.begin() + 452, f.bytes.end()))
                << version << "/" << c.units;
        }
    }
}

TEST(JwsUnicodeText, A16BitLengthOf0xFFFEUnitsIsALength) {
    const std::u16string text(0xFFFE, u'a');
    JwsFixture f(700);
    // The first 0xFFFE belongs to the Unicode marker, the second is the length, 65534 units.
    // Taking the second for a marker as well would misread the text.
    f.Count(1).NewClass("CDataMoji").TextFixed(1).AnsiText("f").U8(0xFF).U16(0xFFFE).U8(0xFF).U16(0xFFFE);
    for (const char16_t c : text) f.U16(c);
    f.Count(0).U32(0);
    JwsFigure doc;
    ASSERT_THAT(doc.LoadFromBytes(f.bytes), Succeeds());
    EXPECT_EQ(doc.texts[0].text, Unicode(text));
}

TEST(JwsUnicodeText, CleaningWorksPerCodeUnit) {
    // Read: units below 0x20 dropped, "^m" kept. Written: "^m" dropped; nothing kept -> U+0020.
    JwsFixture f(700);
    f.Count(2).NewClass("CDataMoji");
    // U+0120 is stored as the bytes 20 01; cleaning by bytes would take the 01 for a control
    // character.
    f.TextFixed(1).UnicodeText(u"\u0001\u001F").UnicodeText(u"a\u0009b^mc\u0120");
    f.Ref(1).TextFixed(2).UnicodeText(u"^m").UnicodeText(u"^M");
    f.Count(0).U32(0);
    JwsFigure doc;
    ASSERT_THAT(doc.LoadFromBytes(f.bytes), Succeeds());
    EXPECT_EQ(doc.texts[0].fontName, Unicode(u""));         // every unit was a control character
    EXPECT_EQ(doc.texts[0].text, Unicode(u"ab^mc\u0120"));  // U+0120 is no control character
    const JwsFigure back = SaveAndLoad(doc, 700);
    // A font name already empty after reading stays empty; the space below appears because the
    // writer's own cleaning removed the whole name.
    EXPECT_EQ(back.texts[0].fontName, Unicode(u""));
    EXPECT_EQ(back.texts[0].text, Unicode(u"abc\u0120"));
    EXPECT_EQ(back.texts[1].fontName, Unicode(u" "));
    EXPECT_EQ(back.texts[1].text, Unicode(u"^M"));
}

// A caret and an "m" are units 0x005E 0x006D; the byte pair 5E 6D inside other units is not.
TEST(JwsUnicodeText, CaretMIsMatchedOnUnitsNotBytes) {
    JwsFigure doc = EmptyFigure(700);
    AddText(doc, JwwString(std::string("\x00\x5E\x6D\x00", 4), TextForm::Unicode));  // U+5E00 U+006D
    const JwsFigure back = SaveAndLoad(doc, 700);
    EXPECT_EQ(back.texts[0].text, doc.texts[0].text);
}

TEST(JwsUnicodeText, TemporaryImagePathIsComparedOnCodeUnits) {
    JwsFigure doc = EmptyFigure(700);
    // The figure has no image section, so a matching reference loses its "%temp%". The match is
    // case-sensitive, as the next text shows.
    AddText(doc, Unicode(u"^@BM%temp%画像.bmp"));
    AddText(doc, Unicode(u"^@BM%TEMP%画像.bmp"));
    // Eleven single bytes labelled as Unicode make five units and one odd byte, which is why 10
    // bytes come back.
    AddText(doc, JwwString(std::string("^@BM%temp%a"), TextForm::Unicode));  // bytes, not units: no match
    const JwsFigure back = SaveAndLoad(doc, 700);
    EXPECT_EQ(back.texts[0].text, Unicode(u"^@BM画像.bmp"));
    EXPECT_EQ(back.texts[1].text, Unicode(u"^@BM%TEMP%画像.bmp"));
    EXPECT_EQ(back.texts[2].text.bytes.size(), 10u);  // the odd byte is no code unit
}

}  // namespace
}  // namespace morvane
