/*
 * Follows the bytes behind the last block definition, the image section, through loading, saving
 * and loading again. Fixture bytes composed by hand show that the reader keeps the section and the
 * writer returns it unchanged. Figures built in memory show what the writer adds by itself and how
 * it treats image references in texts. The version passed to the save decides whether the section
 * is written, and with it whether a reference still has something to point to.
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

// Needs n to be at most the file's size, otherwise the start lies before the buffer.
std::string Tail(const std::vector<std::uint8_t>& file, std::size_t n) {
    return std::string(file.end() - static_cast<std::ptrdiff_t>(n), file.end());
}

// An image section carrying one (made-up) image: a count of 1 and some bytes.
const std::string kOneImage = std::string("\x01\x00\x00\x00", 4) + "image bytes";

TEST(JwsImageSection, BytesAfterTheLastDefinitionAreKeptAndWrittenFrom700) {
    JwsFixture f(700);
    f.Count(1).NewClass("CDataSen").Line(1, 0, 0, 0).Count(0).Raw(kOneImage);
    JwsFigure doc;
    ASSERT_THAT(doc.LoadFromBytes(f.bytes), Succeeds());
    EXPECT_EQ(doc.trailingBytes, kOneImage);

    std::vector<std::uint8_t> at700, at600;
    ASSERT_TRUE(doc.SaveToBytes(at700, 700));
    EXPECT_EQ(at700, f.bytes) << "an unchanged figure is reproduced, image section included";
    ASSERT_TRUE(doc.SaveToBytes(at600, 600));
    EXPECT_EQ(at600.size(), f.size() - kOneImage.size());  // older versions have no such section
}

TEST(JwsImageSection, AFigureWithoutOneGetsAnEmptySectionFrom700) {
    JwsFigure doc = EmptyFigure(700);
    AddLine(doc, 1);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(doc.SaveToBytes(bytes, 700));
    // The definition count 0 takes 16 bits and the image count 0 takes 32, which makes the six
    // zero bytes.
    EXPECT_EQ(Tail(bytes, 6), std::string(6, '\0'));  // definition count 0, no images
    JwsFigure back;
    ASSERT_TRUE(back.LoadFromBytes(bytes));
    // The reader has consumed the two-byte definition count, so four of those six bytes remain.
    EXPECT_EQ(back.trailingBytes, std::string(4, '\0'));
}

// Embedded images are named by their "^@BM%temp%" references; the rewrite would cut the link.
TEST(JwsImageSection, ReferencesStayWhenTheSectionHoldsImages) {
    const struct {
        std::string section;
        std::int32_t version;
        const char* expected;
    } cases[] = {
        {kOneImage, 700, "^@BM%temp%pic.bmp"},
        {std::string(4, '\0'), 700, "^@BMpic.bmp"},
        {kOneImage, 600, "^@BMpic.bmp"},  // not written below 700: nothing to link to
    };
    for (const auto& c : cases) {
        JwsFigure doc = EmptyFigure(700);
        AddText(doc, "^@BM%temp%pic.bmp");
        AddText(doc, JwwString(Utf16Bytes(u"^@BM%temp%pic.bmp"), TextForm::Unicode));
        doc.trailingBytes = c.section;
        const JwsFigure back = SaveAndLoad(doc, c.version);
        EXPECT_EQ(back.texts[0].text, JwwString(c.expected)) << c.version;
        const std::string expected(c.expected);
        // The expected names are plain ASCII, so widening them character by character gives the
        // right UTF-16 text.
        EXPECT_EQ(back.texts[1].text,
                  JwwString(Utf16Bytes(std::u16string(expected.begin(), expected.end())), TextForm::Unicode));
    }
}

}  // namespace
}  // namespace morvane
