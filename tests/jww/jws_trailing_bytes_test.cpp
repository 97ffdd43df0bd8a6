// The bytes after the last block definition: the image section of a version-700 figure taken
// from a drawing, nothing at all in the figure files Jw_cad saves, and bytes no reader looks at
// in older files. The writer puts back what was read and never adds a section.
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

// An image section carrying one (made-up) image: a count of 1 and some bytes.
const std::string kOneImage = std::string("\x01\x00\x00\x00", 4) + "image bytes";
const std::string kNoImages(4, '\0');

TEST(JwsTrailingBytes, AreWrittenBackAsReadAndNeverAdded) {
    const struct {
        std::int32_t readVersion;
        std::string tail;
        std::int32_t writtenVersion;
        std::string expected;
    } cases[] = {
        {700, "", 700, ""},  // a figure file as Jw_cad saves it
        {700, kNoImages, 700, kNoImages},
        {700, kOneImage, 700, kOneImage},
        {800, "", 800, ""},  // a later version gives a file no section it did not have
        {800, kOneImage + "later section", 800, kOneImage + "later section"},
        {600, "", 600, ""},
        {600, "bytes no reader looks at", 600, "bytes no reader looks at"},
        {351, "\x1a\x1a", 351, "\x1a\x1a"},
        // Across version 700 the place means something else: nothing is written there.
        {700, kOneImage, 600, ""},
        {600, kOneImage, 700, ""},
    };
    for (const auto& c : cases) {
        const std::string what = "read at " + std::to_string(c.readVersion) + ", written at " +
                                 std::to_string(c.writtenVersion) + ", " + std::to_string(c.tail.size()) + " bytes";
        JwsFixture f(c.readVersion);
        f.Count(2).NewClass("CDataSen").Line(1, 0, 0, 0).NewClass("CDataBlock").Block(0);
        f.Count(1).NewClass("CDataList").BlockDefFixed(0).AnsiText("b").Count(0).Raw(c.tail);
        JwsFigure doc;
        ASSERT_THAT(doc.LoadFromBytes(f.bytes), Succeeds()) << what;
        EXPECT_EQ(doc.trailingBytes, c.tail) << what;

        std::vector<std::uint8_t> written;
        ASSERT_THAT(doc.SaveToBytes(written, c.writtenVersion), Succeeds()) << what;
        EXPECT_EQ(written.size(), f.size() - c.tail.size() + c.expected.size()) << what;
        if (c.writtenVersion == c.readVersion) {
            EXPECT_EQ(written, f.bytes) << what << ": the file is reproduced";
        }
        JwsFigure back;
        ASSERT_THAT(back.LoadFromBytes(written), Succeeds()) << what;
        EXPECT_EQ(back.trailingBytes, c.expected) << what;
    }
}

TEST(JwsTrailingBytes, AFigureMadeInMemoryEndsAtItsLastDefinition) {
    for (const std::int32_t version : {420, 700, 800}) {
        JwsFigure doc = EmptyFigure(version);
        AddLine(doc, 1);
        const std::vector<std::uint8_t> bytes = Save(doc, version);
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes[bytes.size() - 2], 0) << version << ": the definition count is last";
        EXPECT_EQ(bytes.back(), 0) << version;
        EXPECT_EQ(SaveAndLoad(doc, version).trailingBytes, "") << version;
    }
}

// Embedded images are named by their "^@BM%temp%" references; the rewrite would cut the link.
// Only a written image section can hold images: below 700 the bytes are no such section.
TEST(JwsTrailingBytes, ImageReferencesStayOnlyWhileAWrittenSectionHoldsImages) {
    const struct {
        std::int32_t version;
        std::string section;
        std::int32_t writtenVersion;
        const char* expected;
    } cases[] = {
        {700, kOneImage, 700, "^@BM%temp%pic.bmp"}, {700, kNoImages, 700, "^@BMpic.bmp"}, {700, "", 700, "^@BMpic.bmp"},
        {700, kOneImage, 600, "^@BMpic.bmp"},  // the section is not written: nothing to link to
        {600, kOneImage, 600, "^@BMpic.bmp"},  // written back, but no reader takes it for images
    };
    for (const auto& c : cases) {
        JwsFigure doc = EmptyFigure(c.version);
        AddText(doc, "^@BM%temp%pic.bmp");
        AddText(doc, JwwString(Utf16Bytes(u"^@BM%temp%pic.bmp"), TextForm::Unicode));
        doc.trailingBytes = c.section;
        const JwsFigure back = SaveAndLoad(doc, c.writtenVersion);
        EXPECT_EQ(back.texts[0].text, JwwString(c.expected)) << c.version << " " << c.writtenVersion;
        const std::string expected(c.expected);
        EXPECT_EQ(back.texts[1].text,
                  JwwString(Utf16Bytes(std::u16string(expected.begin(), expected.end())), TextForm::Unicode));
    }
}

}  // namespace
}  // namespace morvane
