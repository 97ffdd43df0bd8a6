/*
 * Saves figures built in memory, loads them back and compares, to pin both what the JWS writer
 * keeps and what it changes. The parameterised test passes one figure through two saves and loads,
 * with the stamping in between, then a third save compared as bytes. The other test starts from
 * values the writer rewrites and shows that a second save has nothing left to change. Each stage
 * feeds the next, so saves and loads use fatal assertions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "figure_builder.h"
#include "figure_matchers.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"

namespace morvane {
namespace {

using namespace morvane::testing;

// The version expected in the file for a requested one: anything up to 230 gives 230, 300 gives
// 351, and the rest stay as they are, so 350 remains 350.
std::int32_t WrittenVersion(std::int32_t v) { return v <= 230 ? 230 : v == 300 ? 351 : v; }

class JwsRoundTrip : public ::testing::TestWithParam<std::int32_t> {};

// Written, read, stamped, written and read again: the figure survives every step, every header
// ends with curve attribute 1, and a figure already stamped is reproduced byte for byte.
TEST_P(JwsRoundTrip, EveryKindSurvivesAndAStampedFigureIsReproduced) {
    const std::int32_t version = GetParam();
    JwsFigure made = EveryKindFigure(version);
    std::vector<std::uint8_t> first;
    ASSERT_THAT(made.SaveToBytes(first, version), Succeeds());

    JwsFigure read;
    ASSERT_THAT(read.LoadFromBytes(first), Succeeds());
    EXPECT_EQ(read.version, WrittenVersion(version));
    EXPECT_THAT(read, IsSameFigureAs(made));

    StampCurveAttribute(read);
    std::vector<std::uint8_t> stamped;
    // Saves at the version read back, not at the parameter: for 300 that is already 351.
    ASSERT_TRUE(read.SaveToBytes(stamped, read.version));
    JwsFigure back;
    ASSERT_THAT(back.LoadFromBytes(stamped), Succeeds());
    EXPECT_THAT(back, IsSameFigureAs(read));
    // The main list and the first two definitions, cast to their common base so that one loop body
    // serves all three. The figure must keep at least two definitions through the round trip.
    for (const auto* set :
         {static_cast<const JwwEntitySet*>(&back), static_cast<const JwwEntitySet*>(back.blockDefs.data()),
          static_cast<const JwwEntitySet*>(&back.blockDefs[1])}) {
        for (const auto& e : set->lines) EXPECT_EQ(e.header.curveAttr, 1u);
        for (const auto& e : set->arcs) EXPECT_EQ(e.header.curveAttr, 1u);
        for (const auto& e : set->points) EXPECT_EQ(e.header.curveAttr, 1u);
        for (const auto& e : set->texts) EXPECT_EQ(e.header.curveAttr, 1u);
        for (const auto& e : set->solids) EXPECT_EQ(e.header.curveAttr, 1u);
        for (const auto& e : set->blocks) EXPECT_EQ(e.header.curveAttr, 1u);
        // A dimension holds entities with headers of their own, so its text and an auxiliary point
        // are checked besides the dimension itself.
        for (const auto& e : set->dims) {
            EXPECT_EQ(e.header.curveAttr, 1u);
            EXPECT_EQ(e.dimText.header.curveAttr, 1u);
            EXPECT_EQ(e.auxPoint4.header.curveAttr, 1u);
        }
    }
    EXPECT_EQ(back.blockDefs[1].header.curveAttr, 1u);

    std::vector<std::uint8_t> again;
    ASSERT_TRUE(back.SaveToBytes(again, back.version));
    EXPECT_EQ(again, stamped);
}

INSTANTIATE_TEST_SUITE_P(Versions, JwsRoundTrip, ::testing::Values(230, 300, 350, 351, 420, 600, 700),
                         [](const auto& param) { return "Version" + std::to_string(param.param); });

// What a round trip changes, and nothing more: normalised attributes, cleaned texts, unused
// definitions dropped and the rest renumbered; the result is then stable.
TEST(JwsRoundTripChanges, NormalisationAndDroppedDefinitionsThenStable) {
    JwsFigure doc = EmptyFigure(600);
    AddLine(doc, 1, Hdr(10, 500, 40000, 16, 16));
    AddText(doc, "a^mb");
    AddBlock(doc, 7);
    AddLine(AddBlockDef(doc, 3, "unused"), 1);
    AddPoint(AddBlockDef(doc, 7, "used"), 1, Hdr(), 0.0);
    // Called once the insertion and both definitions are in place: the insertion of 7 reaches
    // "used", while nothing inserts 3.
    doc.MarkUsedBlocks();
    std::vector<std::uint8_t> first;
    ASSERT_TRUE(doc.SaveToBytes(first, 600));
    JwsFigure read;
    ASSERT_TRUE(read.LoadFromBytes(first));
    const JwwEntityHeader& h = read.lines[0].header;
    EXPECT_EQ(h.penStyle, 1);
    EXPECT_EQ(h.penColor, 1);
    EXPECT_EQ(h.penWidth, 0);
    EXPECT_EQ(h.layer, 0);
    EXPECT_EQ(h.layerGroup, 0);
    EXPECT_EQ(read.texts[0].text, JwwString("ab"));
    ASSERT_EQ(read.blockDefs.size(), 1u);
    EXPECT_EQ(read.blockDefs[0].name, JwwString("used"));
    // Number 7 became 0 when definition 3 was dropped, and the insertion must follow, or it would
    // name a definition that no longer exists.
    EXPECT_EQ(read.blockDefs[0].number, 0);
    EXPECT_EQ(read.blocks[0].blockNumber, 0);

    std::vector<std::uint8_t> second;
    ASSERT_TRUE(read.SaveToBytes(second, 600));
    EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace morvane
