/*
 * Runs one mixed figure through the whole conversion on disk: its bytes are written as a .jwk
 * file, loaded, measured, translated, stamped, saved as a .JWS file and loaded again. The order
 * matters, because the target takes its extents from what ComputeExtents left in the source
 * figure. The figure read back is compared with the one in memory, then with literal values that
 * show the scale of 100 at work.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "jwk/jwk_figure.h"
#include "jwk/jwk_sample_figures.h"
#include "jwk/jwk_translator.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/figure_matchers.h"
#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

using namespace morvane::testing;

TEST(JwkToJws, TranslatedFigureIsWrittenAsVersion420AndReadsBackCompletely) {
    ScratchFolder folder;
    const auto source = folder.path() / "b.jwk";
    const auto target = folder.path() / "b.JWS";
    WriteAll(source, MixedFigure().Bytes());

    // The JWK route of a conversion run.
    JwkFigure jwk;
    JwkTranslator trans;
    JwsFigure doc;
    ASSERT_TRUE(JwkFigure::IsJwkFile(source));
    ASSERT_THAT(jwk.LoadFromFile(source), Succeeds());
    jwk.ComputeExtents();
    ASSERT_THAT(trans.Translate(jwk, doc, TranslationOptions{.decimals = 6, .snapDecimals = 6}), Succeeds());
    // The line flags alone would give the three kept lines the curve numbers 1, 1 and 0; after the
    // stamp each carries 1, which is checked on the figure read back.
    StampCurveAttribute(doc);
    std::vector<std::uint8_t> written;
    ASSERT_THAT(doc.SaveToBytes(written, doc.version), Succeeds());
    WriteAll(target, written);

    ASSERT_TRUE(JwsFigure::IsJwsFile(target));
    JwsFigure back;
    ASSERT_THAT(back.LoadFromFile(target), Succeeds());
    EXPECT_EQ(back.signature, "JwsData");
    EXPECT_EQ(back.version, 420);
    EXPECT_EQ(back.extentMinX, jwk.minX);
    EXPECT_EQ(back.extentMinY, jwk.minY);
    EXPECT_EQ(back.extentMaxX, jwk.maxX);
    EXPECT_EQ(back.extentMaxY, jwk.maxY);
    ASSERT_EQ(back.layerGroups.size(), 16u);
    EXPECT_EQ(back.layerGroups[15].scale, 100.0);

    // Four lines and three arcs went in. The line from (5, 5) to itself and the arc of radius
    // 0.00001 / 100 = 1e-7 are dropped.
    EXPECT_EQ(back.lines.size(), 3u);
    EXPECT_EQ(back.arcs.size(), 2u);
    EXPECT_EQ(back.texts.size(), 4u);
    EXPECT_EQ(back.points.size(), 2u);
    // Record for record, byte for byte: negative zeros and the narrowed singles survive the file.
    EXPECT_THAT(back, IsSameFigureAs(doc));
    for (const JwwLine& line : back.lines) EXPECT_EQ(line.header.curveAttr, 1u);
    EXPECT_EQ(back.texts[0].text.bytes, "\x90\x7D\x8C\x60 figure");
    EXPECT_EQ(back.texts[1].angle, 270.0);
    EXPECT_EQ(back.texts[2].text.bytes, "^@BMpic.bmp,2,1,0");
    EXPECT_EQ(back.texts[3].text.bytes, "^@BMlogo.bmp,0.4");
    EXPECT_EQ(back.points[1].y, 56.779999);
    EXPECT_TRUE(std::signbit(back.points[0].x));

    // Saved again at version 420, the same bytes.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(doc.SaveToBytes(bytes, 420));
    EXPECT_EQ(bytes, written);
}

}  // namespace
}  // namespace morvane
