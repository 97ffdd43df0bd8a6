/*
 * Checks how a loaded JwkFigure is turned into a JwsFigure. The fixture sends a built file through
 * load, ComputeExtents and Translate in that order, and the tests then compare coordinates,
 * headers, draw order and texts. Coordinates are divided by the figure's scale, narrowed to
 * singles and rounded, and entities that shrink to nothing are dropped unless the options keep
 * them. The target figure is replaced by each translation, while the translator carries its curve
 * number on from one figure to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "jwk/jwk_figure.h"
#include "jwk/jwk_fixture_builder.h"
#include "jwk/jwk_text_types.h"
#include "jwk/jwk_translator.h"
#include "jww/figure_matchers.h"
#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"

namespace morvane {
namespace {

using namespace morvane::testing;

// Arc angles are in degrees after loading but in radians after translation, so the expected arc
// values are built with this. Text angles stay in degrees.
constexpr double kPi = std::numbers::pi;

// The options the conversion run uses for every .jwk file.
const TranslationOptions kRunOptions{.decimals = 6, .snapDecimals = 6};

// GoogleTest builds a new fixture for each test, so the members start fresh there. Within one test
// they live on over several translations, which the tests on leftover data and running curve
// numbers depend on.
class JwkTranslation : public ::testing::Test {
protected:
    // Loads the figure, computes its extents and translates it with options; the outcome of the
    // translation is returned, the result is in doc.
    IoStatus TranslateWithStatus(const JwkFixtureBuilder& figure) {
        // A fatal ASSERT_ needs a function that returns void, so a failed load is only recorded
        // here and the translation still runs.
        EXPECT_THAT(jwk.LoadFromBytes(figure.Bytes()), Succeeds());
        // Must come after the load, which resets the extents, and before the translation, which
        // takes them over into the target figure.
        jwk.ComputeExtents();
        return trans.Translate(jwk, doc, options);
    }
    // The ASSERT_ leaves only this helper and not the test that calls it. Tests that index into
    // the result therefore often check the size first.
    void Translate(const JwkFixtureBuilder& figure) { ASSERT_THAT(TranslateWithStatus(figure), Succeeds()); }

    // A copy that a test may change. The change holds for all later translations of the same test,
    // so loops over cases set the option again each time.
    TranslationOptions options = kRunOptions;
    JwkFigure jwk;
    JwsFigure doc;
    // Holds the last curve number handed out. A test that needs numbering to start at 1 again has
    // to assign a new translator.
    JwkTranslator trans;
};

// -0.0 == 0.0 is true, so a plain comparison cannot tell the two zeros apart; the sign bit can.
bool IsNegativeZero(double v) { return v == 0 && std::signbit(v); }
bool IsPositiveZero(double v) { return v == 0 && !std::signbit(v); }

// The factor is 10 to the power of decimals, with decimals held to the range 0 to 6: -5 acts as 0
// and 9 acts as 6. The tolerance is one unit of the last decimal plus 1e-12, so 3 decimals give
// 0.001 + 0.000000000001. Without snapDecimals the tolerance is 0.
TEST(TranslationOptions, DefaultsAndClampedDecimals) {
    const TranslationOptions defaults;
    EXPECT_EQ(defaults.PrecisionFactor(), 1000.0);
    EXPECT_FALSE(defaults.truncate);
    EXPECT_FALSE(defaults.keepDegenerate);
    EXPECT_EQ(defaults.SnapTolerance(), 0.0);  // nothing is snapped
    EXPECT_EQ(defaults.textTypes, kDosTextTypes);
    EXPECT_EQ(JwkTranslator().LastCurveNumber(), 0);
    EXPECT_EQ(kTranslatedFontName, "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E");  // ＭＳ ゴシック

    struct Case {
        std::int32_t n;
        double factor, tolerance;
    };
    const Case cases[] = {
        {-5, 1, 1.000000000001},   {0, 1, 1.000000000001},       {1, 10, 0.100000000001},
        {3, 1000, 0.001000000001}, {6, 1000000, 0.000001000001}, {9, 1000000, 0.000001000001},
    };
    for (const auto& c : cases) {
        const TranslationOptions options{.decimals = c.n, .snapDecimals = c.n};
        EXPECT_EQ(options.PrecisionFactor(), c.factor) << c.n;
        EXPECT_EQ(options.SnapTolerance(), c.tolerance) << c.n;
    }
}

TEST_F(JwkTranslation, TargetCarriesVersionLayerGroupsBasePointAndSourceExtents) {
    // Puts recognisable leftovers into the target before the first translation, as if it had been
    // used before.
    doc.blockDefs.resize(3);  // anything of an earlier figure must go
    doc.headerInts[2] = 9;
    Translate(JwkFixtureBuilder().Add(LineRecord{-100, 50, 400, 300}).Scale("50"));
    EXPECT_EQ(doc.signature, "JwsData");
    EXPECT_EQ(doc.version, 420);
    ASSERT_EQ(doc.layerGroups.size(), 16u);
    // A .jwk file has one scale for the whole figure, so the same value goes into all 16 layer
    // groups.
    for (const auto& group : doc.layerGroups) EXPECT_EQ(group.scale, 50.0);
    EXPECT_EQ(doc.basePointX, 0.0);
    EXPECT_EQ(doc.basePointY, 0.0);
    EXPECT_EQ(doc.headerInts[2], 0);
    EXPECT_TRUE(doc.blockDefs.empty());
    // The extents are in scaled units: -100 / 50 = -2, 400 / 50 = 8 and 300 / 50 = 6. The lowest y
    // of the line is 50 / 50 = 1, yet the minimum is 0, because the extents take in the origin as
    // well.
    EXPECT_EQ(doc.extentMinX, -2.0);
    EXPECT_EQ(doc.extentMinY, 0.0);
    EXPECT_EQ(doc.extentMaxX, 8.0);
    EXPECT_EQ(doc.extentMaxY, 6.0);
    ASSERT_EQ(doc.lines.size(), 1u);
    EXPECT_EQ(doc.lines[0].x1, -2.0);
    EXPECT_EQ(doc.lines[0].y2, 6.0);
}

// The records are added in mixed order on purpose. The result is grouped by kind, and each index
// counts only the entities that were kept, so an entry points at the right element of its vector.
TEST_F(JwkTranslation, OrderListsLinesThenArcsThenTextsThenPoints) {
    JwkFixtureBuilder figure;
    figure.Add(PointRecord{.x = 1})
        .Add(TextRecord{.x2 = 5, .text = "a"})
        .Add(ArcRecord{.radius = 2})
        .Add(LineRecord{.x2 = 1})
        .Add(LineRecord{.x2 = 2})
        .Add(LineRecord{.x1 = 3, .x2 = 3})  // degenerate: dropped
        .Add(ArcRecord{.radius = 3});
    Translate(figure);
    EXPECT_EQ(doc.order,
              (std::vector<JwwOrderEntry>{
                  {kKindLine, 0}, {kKindLine, 1}, {kKindArc, 0}, {kKindArc, 1}, {kKindText, 0}, {kKindPoint, 0}}));
    EXPECT_EQ(doc.lines.size(), 2u);
    EXPECT_EQ(doc.arcs.size(), 2u);
    EXPECT_EQ(doc.texts.size(), 1u);
    EXPECT_EQ(doc.points.size(), 1u);
    EXPECT_EQ(doc.lines[1].x2, 2.0);
    EXPECT_EQ(doc.arcs[1].radius, 3.0);
}

// Bit 6 of a line's curve flags starts a new curve, bit 7 continues the current one (the first
// when there is none yet, and it wins over bit 6); a line with neither is on no curve.
TEST_F(JwkTranslation, CurveNumbersFollowTheLineFlags) {
    // In the first row the fifth line has neither bit and gets 0, but it does not end the curve:
    // the sixth line still continues number 2. In the second row 0x80 comes before any curve
    // exists and opens number 1, and 0xC0 has both bits set and continues it.
    const struct {
        std::vector<std::uint8_t> flags;
        std::vector<std::uint32_t> curves;
    } cases[] = {
        {{0x40, 0x80, 0x80, 0x40, 0x00, 0x80}, {1, 1, 1, 2, 0, 2}},
        {{0x80, 0xC0}, {1, 1}},
    };
    for (const auto& c : cases) {
        // The numbers run on between figures, so without a new translator the second case would
        // start at 3 instead of 1.
        trans = JwkTranslator{};
        JwkFixtureBuilder figure;
        for (const std::uint8_t flags : c.flags) figure.Add(LineRecord{.x2 = 1, .curveFlags = flags});
        Translate(figure);
        std::vector<std::uint32_t> curves;
        for (const JwwLine& line : doc.lines) curves.push_back(line.header.curveAttr);
        EXPECT_EQ(curves, c.curves);
    }
}

TEST_F(JwkTranslation, CurveNumbersContinueAcrossFiguresAndStopAt5000) {
    // This figure uses up the numbers 1 and 2. The next one continues curve 2 with its first line,
    // although that curve was started in another figure, and then starts curve 3.
    Translate(
        JwkFixtureBuilder().Add(LineRecord{.x2 = 1, .curveFlags = 0x40}).Add(LineRecord{.x2 = 1, .curveFlags = 0x40}));
    Translate(
        JwkFixtureBuilder().Add(LineRecord{.x2 = 1, .curveFlags = 0x80}).Add(LineRecord{.x2 = 1, .curveFlags = 0x40}));
    EXPECT_EQ(doc.lines[0].header.curveAttr, 2u);
    EXPECT_EQ(doc.lines[1].header.curveAttr, 3u);

    JwkFixtureBuilder many;
    // Three numbers are taken already, so line i gets 4 + i: index 4995 gets 4999 and index 4996
    // gets 5000. The remaining lines share 5000.
    for (int i = 0; i < 5000; ++i) many.Add(LineRecord{.x2 = 1, .curveFlags = 0x40});
    Translate(many);
    EXPECT_EQ(trans.LastCurveNumber(), 5000);
    EXPECT_EQ(doc.lines[4995].header.curveAttr, 4999u);
    EXPECT_EQ(doc.lines[4996].header.curveAttr, 5000u);
    EXPECT_EQ(doc.lines[4999].header.curveAttr, 5000u);  // no number after the last
}

// The line of zero length is dropped only after its flags were handled, so it uses up number 1 and
// the kept line gets 2.
TEST_F(JwkTranslation, DroppedLineStillMovesTheCurveNumber) {
    Translate(JwkFixtureBuilder()
                  .Add(LineRecord{.x1 = 5, .y1 = 5, .x2 = 5, .y2 = 5, .curveFlags = 0x40})
                  .Add(LineRecord{.x2 = 1, .curveFlags = 0x40}));
    ASSERT_EQ(doc.lines.size(), 1u);
    EXPECT_EQ(doc.lines[0].header.curveAttr, 2u);
}

// An input of exactly 0 comes out as -0.0. A value that merely rounds to zero keeps the sign it
// had: 0.0000004 gives +0.0 and -0.0000004 gives -0.0.
TEST_F(JwkTranslation, ZeroCoordinatesAreNegativeZeros) {
    Translate(JwkFixtureBuilder()
                  .Add(LineRecord{0, 0, 10, 0.0000004f})
                  .Add(PointRecord{0, 0})
                  .Add(PointRecord{0.0000004f, -0.0000004f}));
    const JwwLine& line = doc.lines[0];
    EXPECT_TRUE(IsNegativeZero(line.x1));
    EXPECT_TRUE(IsNegativeZero(line.y1));
    EXPECT_EQ(line.x2, 10.0);
    EXPECT_TRUE(IsNegativeZero(line.y2));  // snapped horizontal onto y1
    EXPECT_TRUE(IsNegativeZero(doc.points[0].x));
    EXPECT_TRUE(IsNegativeZero(doc.points[0].y));
    EXPECT_TRUE(IsPositiveZero(doc.points[1].x));  // rounds to zero from above
    EXPECT_TRUE(IsNegativeZero(doc.points[1].y));
}

// 5678 / 100 is 56.78, but the nearest single is about 56.7799988, which rounds to 56.779999 at
// six decimals. The single nearest 12.34 lies close enough to round back to 12.34. Rounding the
// double directly would give 56.78 and change the written coordinates.
TEST_F(JwkTranslation, ProductsAreNarrowedToSinglesBeforeRounding) {
    Translate(JwkFixtureBuilder().Add(PointRecord{1234, 5678}).Scale("100"));
    EXPECT_EQ(doc.points[0].x, 12.34);
    EXPECT_EQ(doc.points[0].y, 56.779999);
    Translate(JwkFixtureBuilder().Add(PointRecord{12.34f, 56.78f}));
    EXPECT_EQ(doc.points[0].x, 12.34);
    EXPECT_EQ(doc.points[0].y, 56.779999);
}

TEST_F(JwkTranslation, PointsGetAPlainHeaderAndNoCodePart) {
    Translate(JwkFixtureBuilder().Add(PointRecord{.x = 1, .y = 2, .layerByte = 0x3C, .color = 7, .flags = 0x5F}));
    // The layer byte 0x3C splits into layer 0xC from the low half and group 3 from the high half.
    // Of the flags 0x5F the high half remains, 0x50, and colour 7 becomes pen colour 9.
    EXPECT_THAT(doc.points[0], HasBytesOf(JwwPoint{{0, 1, 9, 0, 0xC, 3, 0x50}, 1, 2, 0, 0, 0.0, 1.0}));
}

// Truncation cuts toward zero on both sides: -1.239 becomes -1.23, where rounding down would give
// -1.24. A value cut to nothing keeps its sign, so -0.009 becomes -0.0.
TEST_F(JwkTranslation, TruncationAndCoarsePrecision) {
    options = TranslationOptions{.decimals = 2, .truncate = true, .snapDecimals = 6};
    Translate(JwkFixtureBuilder().Add(PointRecord{1.239f, -1.239f}).Add(PointRecord{0.009f, -0.009f}));
    EXPECT_EQ(doc.points[0].x, 1.23);
    EXPECT_EQ(doc.points[0].y, -1.23);
    EXPECT_TRUE(IsPositiveZero(doc.points[1].x));
    EXPECT_TRUE(IsNegativeZero(doc.points[1].y));
    options.truncate = false;
    Translate(JwkFixtureBuilder().Add(PointRecord{1.235f, -1.235f}));
    EXPECT_EQ(doc.points[0].x, 1.24);  // halves away from zero
    EXPECT_EQ(doc.points[0].y, -1.24);
}

// The expected coordinates are only looked at when kept is true; for dropped lines the zeros are
// fillers.
struct SegmentCase {
    const char* name;
    LineRecord line;
    bool keepDegenerate;
    bool kept;
    double x1, y1, x2, y2;
};

// The tolerance for six decimals is 0.000001000001. A difference in x or y within it is snapped
// away, and when both are within it the shorter side goes: 0.0000009 by 0.0000008 becomes
// horizontal. If both ends then round to one point, the length decides: about 0.00000043 is
// dropped, while 0.0000008 is kept with its ends at twelve decimals.
TEST_F(JwkTranslation, SegmentRuleSnapsRoundsAndDrops) {
    const SegmentCase cases[] = {
        {"nearly vertical is snapped", {0, 0, 0.0000009f, 10}, false, true, -0.0, -0.0, -0.0, 10},
        {"beyond the tolerance stays slanted", {0, 0, 0.000002f, 10}, false, true, -0.0, -0.0, 0.000002, 10},
        {"nearly horizontal is snapped", {3, 1, 8, 1.0000008f}, false, true, 3, 1, 8, 1},
        {"short slant snaps along its shorter side",
         {0, 0, 0.0000009f, 0.0000008f},
         false,
         true,
         -0.0,
         -0.0,
         0.000001,
         -0.0},
        {"round to one point and tiny: dropped", {1, 1, 1.0000004f, 1.0000002f}, false, false, 0, 0, 0, 0},
        {"zero length: dropped", {7, -7, 7, -7}, false, false, 0, 0, 0, 0},
        {"tiny kept on request, ends to 1e-12",
         {1, 1, 1.0000004f, 1.0000002f},
         true,
         true,
         1,
         1,
         1.000000357628,
         1.000000238419},
        {"one point but not tiny: kept at 1e-12", {0.0000006f, 0, 0.0000014f, 0}, false, true, 6e-7, 0, 1.4e-6, 0},
    };
    for (const auto& c : cases) {
        options.keepDegenerate = c.keepDegenerate;
        Translate(JwkFixtureBuilder().Add(c.line));
        ASSERT_EQ(doc.lines.size(), c.kept ? 1u : 0u) << c.name;
        // A dropped line must leave no entry in order either, because its index would point at
        // another line or past the end.
        EXPECT_EQ(doc.order.size(), c.kept ? 1u : 0u) << c.name;
        if (!c.kept) continue;
        const JwwLine& l = doc.lines[0];
        EXPECT_EQ(l.x1, c.x1) << c.name;
        EXPECT_EQ(l.y1, c.y1) << c.name;
        EXPECT_EQ(l.x2, c.x2) << c.name;
        EXPECT_EQ(l.y2, c.y2) << c.name;
        // The comparisons above take -0.0 and 0.0 as equal, so the sign of the first x gets its
        // own check.
        EXPECT_EQ(std::signbit(l.x1), std::signbit(c.x1)) << c.name;
    }
}

TEST_F(JwkTranslation, LineHeaderMapsTypeColourLayerAndFlags) {
    // With both curve bits set, continuing wins, and as no curve exists yet the line opens number
    // 1. 0xA7 gives layer 7 in group 0xA. Of the high byte 0xFF, the bits 0, 1, 2 and 6 are
    // cleared, which leaves 0xB8.
    Translate(JwkFixtureBuilder().Add(
        LineRecord{.x2 = 1, .lineType = 5, .color = 3, .layerByte = 0xA7, .curveFlags = 0xFF, .flagsHigh = 0xFF}));
    // Continuing the first curve; flags: bit 5, and bits 3, 4, 5 and 7 of the high byte.
    EXPECT_THAT(doc.lines[0].header, HasBytesOf(JwwEntityHeader{1, 5, 3, 0, 7, 0xA, 0xB820}));
}

// Colours 1 to 6 keep their number, 7 becomes 9, and whatever lies outside 1 to 7 becomes 1.
TEST_F(JwkTranslation, ColoursMapOntoJwwPenColours) {
    const std::pair<std::uint8_t, std::uint16_t> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4},  {5, 5},
                                                            {6, 6}, {7, 9}, {8, 1}, {9, 1}, {255, 1}};
    JwkFixtureBuilder figure;
    for (const auto& [color, pen] : cases) {
        figure.Add(LineRecord{.x2 = 1, .color = color})
            .Add(ArcRecord{.radius = 1, .color = color})
            .Add(PointRecord{.color = color});
    }
    Translate(figure);
    // One index serves all three vectors because each case adds one line, one arc and one point,
    // none small enough to be dropped. A dropped entity would shift the rows that follow it.
    std::size_t i = 0;
    for (const auto& [color, pen] : cases) {
        EXPECT_EQ(doc.lines[i].header.penColor, pen) << int{color};
        EXPECT_EQ(doc.arcs[i].header.penColor, pen) << int{color};
        EXPECT_EQ(doc.points[i].header.penColor, pen) << int{color};
        ++i;
    }
}

struct ArcCase {
    const char* name;
    ArcRecord arc;
    double startAngle, arcAngle;
    std::int32_t fullCircle;
};

// The sweep is end minus start brought into one turn: 10 - 350 = -340 becomes 20. A sweep of zero
// or of whole turns, such as 0 to 720, counts as a full circle of 2 pi. The start itself is left
// as it is, so -90 and 400 stay outside 0 to 360.
TEST_F(JwkTranslation, ArcAnglesSweepsAndFullCircles) {
    const auto arc = [](double from, double to) {
        return ArcRecord{.radius = 5, .startAngle = Degrees(from), .endAngle = Degrees(to)};
    };
    const ArcCase cases[] = {
        {"0 to 360 is full", arc(0, 360), 0, 2 * kPi, 1},
        {"10 to 10 is full", arc(10, 10), 10 * kPi / 180, 2 * kPi, 1},
        {"350 to 10 sweeps 20", arc(350, 10), 350 * kPi / 180, 20 * kPi / 180, 0},
        {"-90 to 0 keeps its start", arc(-90, 0), -kPi / 2, kPi / 2, 0},
        {"0 to 720 is full", arc(0, 720), 0, 2 * kPi, 1},
        {"start is not brought into range", arc(400, 450), 400 * kPi / 180, 50 * kPi / 180, 0},
        // 809087 / 65536 = 12.3456878662109375 degrees; start and sweep keep six decimals.
        {"six decimals of a degree", ArcRecord{.radius = 5, .startAngle = 809087, .endAngle = Degrees(100)},
         12.345688 * kPi / 180, 87.654312 * kPi / 180, 0},
    };
    for (const auto& c : cases) {
        Translate(JwkFixtureBuilder().Add(c.arc));
        ASSERT_EQ(doc.arcs.size(), 1u) << c.name;
        const JwwArc& a = doc.arcs[0];
        EXPECT_NEAR(a.startAngle, c.startAngle, 1e-12) << c.name;
        EXPECT_NEAR(a.arcAngle, c.arcAngle, 1e-12) << c.name;
        EXPECT_EQ(a.fullCircle, c.fullCircle) << c.name;
    }
}

// Centre and radius are divided by the scale of 10, but flatness is a ratio and stays at 5000 /
// 10000 = 0.5. The header has curve number 0, layer 1 and group 2 from 0x21, and only the high
// half of the flags 0xAB.
TEST_F(JwkTranslation, ArcGeometryHeaderAndTilt) {
    Translate(JwkFixtureBuilder().Add(ArcRecord{100, -50, 30, 5000, 0, 0, Degrees(30), 4, 6, 0x21, 0xAB}).Scale("10"));
    const JwwArc& a = doc.arcs[0];
    EXPECT_EQ(a.centerX, 10.0);
    EXPECT_EQ(a.centerY, -5.0);
    EXPECT_EQ(a.radius, 3.0);
    EXPECT_EQ(a.flatness, 0.5);
    EXPECT_DOUBLE_EQ(a.tiltAngle, kPi / 6);
    EXPECT_THAT(a.header, HasBytesOf(JwwEntityHeader{0, 4, 6, 0, 1, 2, 0xA0}));
}

TEST_F(JwkTranslation, TinyArcsAreDroppedUnlessKept) {
    Translate(JwkFixtureBuilder().Add(ArcRecord{.radius = 0.0000004f}).Add(ArcRecord{.radius = 0.0000006f}));
    ASSERT_EQ(doc.arcs.size(), 1u);
    EXPECT_EQ(doc.arcs[0].radius, 0.000001);
    EXPECT_EQ(doc.order.size(), 1u);

    options.keepDegenerate = true;
    Translate(JwkFixtureBuilder().Add(ArcRecord{.radius = 0.0000004f}));
    ASSERT_EQ(doc.arcs.size(), 1u);
    EXPECT_EQ(doc.arcs[0].radius, static_cast<double>(0.0000004f));  // unrounded
}

struct TextAngleCase {
    const char* name;
    float x2, y2;
    double angle;
};

// The angle is the direction from the first point, here the origin, to the second, in degrees from
// 0 up to but not including 360 with two decimals. For (100000, -0.001) it is less than a
// millionth of a degree short of 360, rounds to 360.00 and must become 0; for (1000, -0.1) it is
// about 359.994 and stays 359.99.
TEST_F(JwkTranslation, TextAnglesComeFromTheDirection) {
    const TextAngleCase cases[] = {
        {"right", 10, 0, 0},
        {"up", 0, 10, 90},
        {"left", -1, 0, 180},
        {"down", 0, -5, 270},
        {"diagonal", 3, 3, 45},
        {"two decimals", 10, 1, 5.71},
        {"rounds to 360, becomes 0", 100000, -0.001f, 0},
        {"just below 360", 1000, -0.1f, 359.99},
    };
    for (const auto& c : cases) {
        Translate(JwkFixtureBuilder().Add(TextRecord{.x2 = c.x2, .y2 = c.y2, .text = "t"}));
        ASSERT_EQ(doc.texts.size(), 1u) << c.name;
        EXPECT_EQ(doc.texts[0].angle, c.angle) << c.name;
    }
}

TEST_F(JwkTranslation, TextsThatRoundToNothingAreDropped) {
    Translate(JwkFixtureBuilder()
                  .Add(TextRecord{.x1 = 2, .x2 = 2, .y2 = 0.0000001f, .text = "gone"})
                  .Add(TextRecord{.x2 = 1, .text = "kept"}));
    ASSERT_EQ(doc.texts.size(), 1u);
    EXPECT_EQ(doc.texts[0].text.bytes, "kept");
    // Both points of the next text are the same, so it has no direction; when it is kept anyway,
    // its angle is 0.
    options.keepDegenerate = true;
    Translate(JwkFixtureBuilder().Add(TextRecord{.x1 = 2, .x2 = 2, .text = "dot"}));
    ASSERT_EQ(doc.texts.size(), 1u);
    EXPECT_EQ(doc.texts[0].angle, 0.0);
}

struct TextTypeCase {
    std::uint8_t textType;
    double size, spacing;
    std::uint16_t penColor;
};

// Types 1 to 10 take size, spacing and colour from the table in the options. Type 0 and types from
// 11 up have no entry there and get size 0, spacing 0 and colour 1, while the type number itself
// is passed on unchanged.
TEST_F(JwkTranslation, TextTypesGiveSizesAndColour) {
    const TextTypeCase cases[] = {
        {0, 0, 0, 1},   {1, 2, 0, 1},  {2, 2.5, 0.5, 1}, {3, 3, 0.5, 2}, {4, 4, 0.5, 2},
        {5, 5, 1, 3},   {6, 6, 1, 3},  {7, 7, 1, 4},     {8, 8, 1, 4},   {9, 9, 1, 5},
        {10, 10, 1, 5}, {11, 0, 0, 1}, {12, 0, 0, 1},    {200, 0, 0, 1}, {255, 0, 0, 1},
    };
    JwkFixtureBuilder figure;
    for (const auto& c : cases)
        figure.Add(TextRecord{
            .x2 = 1, .text = "t", .textType = c.textType, .layerByte = 0x45, .flags = 0x3F, .flagsHigh = 0x81});
    Translate(figure);
    ASSERT_EQ(doc.texts.size(), std::size(cases));
    std::size_t i = 0;
    for (const auto& c : cases) {
        const JwwText& t = doc.texts[i++];
        EXPECT_EQ(t.textType, c.textType);
        EXPECT_EQ(t.sizeX, c.size) << int{c.textType};
        EXPECT_EQ(t.sizeY, c.size) << int{c.textType};
        EXPECT_EQ(t.spacing, c.spacing) << int{c.textType};
        // 0x45 gives layer 5 in group 4. The low byte of the flags loses its lower half, 0x3F to
        // 0x30, while the high byte 0x81 is kept whole, which makes 0x8130.
        EXPECT_THAT(t.header, HasBytesOf(JwwEntityHeader{0, 1, c.penColor, 1, 5, 4, 0x8130})) << int{c.textType};
        EXPECT_EQ(t.fontName.bytes, std::string(kTranslatedFontName));
    }
}

TEST_F(JwkTranslation, TextTypesOfTheOptionsGiveTheSizesInTenths) {
    // Entry 2 belongs to text type 3, as the table starts with type 1. Its colour 7 goes through
    // the same mapping as the entity colours and comes out as pen colour 9.
    options.textTypes[2] = {7, 3.14, 0.25, 0.75};  // tenths rounded, halves to even: 31, 2, 8
    Translate(JwkFixtureBuilder().Add(TextRecord{.x2 = 1, .text = "t", .textType = 3}));
    const JwwText& t = doc.texts[0];
    EXPECT_EQ(t.sizeX, 3.1);
    EXPECT_EQ(t.sizeY, 0.2);
    EXPECT_EQ(t.spacing, 0.8);
    EXPECT_EQ(t.header.penColor, 9);
}

struct ImageCase {
    const char* name;
    const char* scale;
    std::string text;
    std::string expected;
};

// A text counts as an image reference only if it starts with exactly "^@BM". The first two numbers
// after the name are divided by the scale, 100 / 2 = 50, and anything from the third number on is
// copied as it stands. The results are written with up to 15 significant digits, and very small or
// large ones with an exponent, such as 1.5E-5.
TEST_F(JwkTranslation, ImageReferencesHaveTheirFirstTwoNumbersScaled) {
    const ImageCase cases[] = {
        {"temp folder dropped, three numbers", "2", "^@BM%temp%a.bmp,100,50,0", "^@BMa.bmp,50,25,0"},
        {"one number", "2", "^@BMa.bmp,100", "^@BMa.bmp,50"},
        {"two numbers", "2", "^@BMa.bmp,100,50", "^@BMa.bmp,50,25"},
        {"rest after the third comma kept", "2", "^@BMa.bmp,100,50,0,7,x", "^@BMa.bmp,50,25,0,7,x"},
        {"no numbers", "2", "^@BMa.bmp", "^@BMa.bmp"},
        {"temp folder without numbers", "2", "^@BM%temp%a.bmp", "^@BMa.bmp"},
        {"not a number counts as 0", "2", "^@BMa.bmp,x,3", "^@BMa.bmp,0,1.5"},
        {"empty number", "2", "^@BMa.bmp,", "^@BMa.bmp,0"},
        {"fifteen digits", "3", "^@BMa.bmp,1,2", "^@BMa.bmp,0.333333333333333,0.666666666666667"},
        {"small numbers in scientific form", "1", "^@BMa.bmp,0.000015,2e20", "^@BMa.bmp,1.5E-5,2E20"},
        {"negative numbers", "4", "^@BMa.bmp,-10,-0.5", "^@BMa.bmp,-2.5,-0.125"},
        {"plain text with commas untouched", "2", "a,100,50", "a,100,50"},
        {"temp folder alone is no image", "2", "%temp%a.bmp,100", "%temp%a.bmp,100"},
        {"lower-case prefix is no image", "2", "^@bm%temp%a.bmp,100", "^@bm%temp%a.bmp,100"},
    };
    for (const auto& c : cases) {
        Translate(JwkFixtureBuilder().Add(TextRecord{.x2 = 1, .text = c.text}).Scale(c.scale));
        ASSERT_EQ(doc.texts.size(), 1u) << c.name;
        EXPECT_EQ(doc.texts[0].text.bytes, c.expected) << c.name;
    }
}

TEST_F(JwkTranslation, NumberBeyondADoubleInAnImageReferenceFailsTheTranslation) {
    // Fills the target with a good translation first, so the checks after the failure show that
    // the old content is gone as well.
    Translate(JwkFixtureBuilder().Add(LineRecord{.x2 = 1}));
    ASSERT_EQ(doc.lines.size(), 1u);
    const IoStatus status = TranslateWithStatus(JwkFixtureBuilder()
                                                    .Add(LineRecord{.x2 = 1})
                                                    .Add(TextRecord{.x2 = 1, .text = "ok"})
                                                    .Add(TextRecord{.x2 = 1, .text = "^@BMa.bmp,1e400"}));
    // The message numbers the texts from 1 and counts texts alone: the line and the text "ok" come
    // first, and the faulty one is called text 2.
    EXPECT_EQ(status, IoStatus::Failure(IoError::CannotTranslate, "", 0,
                                        "text 2 holds a number beyond the range of a double-precision number"));
    // Nothing half-translated is left to be written.
    EXPECT_EQ(doc.ElementCount(), 0u);
    EXPECT_EQ(doc.order.size(), 0u);
    // A successful translation sets 420, so 0 shows that the header values were cleared along with
    // the entities.
    EXPECT_EQ(doc.version, 0);
    // The translator is usable again afterwards.
    Translate(JwkFixtureBuilder().Add(TextRecord{.x2 = 1, .text = "^@BMa.bmp,1e300"}));
    EXPECT_EQ(doc.texts[0].text.bytes, "^@BMa.bmp,1E300");
}

// The image reference of a text is only rewritten when the text is kept.
TEST_F(JwkTranslation, DroppedTextWithAnOverlargeNumberTranslates) {
    // Both points of the first text are equal, so it is dropped before its 1e400 is looked at.
    // Rewriting references before that decision would make the whole figure fail over a text that
    // is not written.
    Translate(JwkFixtureBuilder()
                  .Add(TextRecord{.x1 = 2, .x2 = 2, .text = "^@BMa.bmp,1e400"})
                  .Add(TextRecord{.x2 = 1, .text = "kept"}));
    ASSERT_EQ(doc.texts.size(), 1u);
    EXPECT_EQ(doc.texts[0].text.bytes, "kept");
}

TEST_F(JwkTranslation, CoordinateBeyondASingleAfterTheScaleFailsTheTranslation) {
    // 1e30 / 1e-10 is 1e40, which no single holds: it would be written as an infinite coordinate.
    const JwkFixtureBuilder figures[] = {
        JwkFixtureBuilder().Add(PointRecord{.x = 1e30f, .y = 1}).Scale("1e-10"),
        JwkFixtureBuilder().Add(LineRecord{0, 0, 1, -1e30f}).Scale("1e-10"),
        JwkFixtureBuilder().Add(TextRecord{.x1 = 1e30f, .x2 = 1, .text = "t"}).Scale("1e-10"),
        JwkFixtureBuilder().Add(ArcRecord{.centerX = 1, .radius = 1e30f}).Scale("1e-10"),
    };
    for (const auto& figure : figures) {
        EXPECT_EQ(
            TranslateWithStatus(figure),
            IoStatus::Failure(IoError::CannotTranslate, "", 0,
                              "a coordinate divided by the scale is beyond the range of a single-precision number"));
        EXPECT_EQ(doc.ElementCount(), 0u);
    }
    // The largest products a single holds still translate.
    Translate(JwkFixtureBuilder().Add(PointRecord{.x = 3e28f, .y = -3e28f}).Scale("1e-10"));
    // 3e28 / 1e-10 is 3e38, still below the largest single of about 3.4e38, so the limit must not
    // catch it.
    EXPECT_TRUE(std::isfinite(doc.points[0].x));
    EXPECT_TRUE(std::isfinite(doc.points[0].y));
}

// The line whose coordinates cannot be translated still took its curve number; nothing after it
// takes one.
TEST_F(JwkTranslation, FailedTranslationKeepsTheCurveNumbersHandedOutBeforeIt) {
    // The first line takes number 1. The second takes number 2 and then fails, as -1e30 / 1e-10 is
    // out of range. The third would take 3 but is not reached.
    const IoStatus status = TranslateWithStatus(JwkFixtureBuilder()
                                                    .Add(LineRecord{.x2 = 1, .curveFlags = 0x40})
                                                    .Add(LineRecord{.x2 = 1, .y2 = -1e30f, .curveFlags = 0x40})
                                                    .Add(LineRecord{.x2 = 1, .curveFlags = 0x40})
                                                    .Scale("1e-10"));
    EXPECT_THAT(status, FailsWith(IoError::CannotTranslate));
    EXPECT_EQ(trans.LastCurveNumber(), 2);
}

TEST_F(JwkTranslation, SecondFigureHoldsNothingOfTheFirst) {
    Translate(
        JwkFixtureBuilder().Add(LineRecord{.x2 = 1}).Add(TextRecord{.x2 = 1, .text = "first"}).Add(PointRecord{}));
    // The second figure holds a single arc, so leftover lines, texts or points would show up as a
    // size other than 0.
    Translate(JwkFixtureBuilder().Add(ArcRecord{.radius = 1}));
    EXPECT_EQ(doc.lines.size(), 0u);
    EXPECT_EQ(doc.texts.size(), 0u);
    EXPECT_EQ(doc.points.size(), 0u);
    EXPECT_EQ(doc.arcs.size(), 1u);
    EXPECT_EQ(doc.order.size(), 1u);
}

}  // namespace
}  // namespace morvane
