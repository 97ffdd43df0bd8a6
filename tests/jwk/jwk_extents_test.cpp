/*
 * Checks the bounding box of a figure by building a file in memory, loading it and letting the
 * figure compute its extents. Coordinates are divided by the header's scale, and the box holds the
 * origin even when everything drawn lies away from it. Arcs add their ends and the quadrant points
 * they pass, and values are limited to 100000000 either way. The last test calls the two helper
 * functions on bare doubles, without a figure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "jwk/jwk_extents.h"
#include "jwk/jwk_figure.h"
#include "jwk/jwk_fixture_builder.h"
#include "support/io_status_matchers.h"

namespace morvane {
namespace {

using namespace morvane::testing;

struct Box {
    double minX, minY, maxX, maxY;
};

// Loading must come before ComputeExtents, which works on the loaded records. The load is checked
// with EXPECT because ASSERT cannot be used in a function that returns a value.
Box ExtentsOf(const JwkFixtureBuilder& builder) {
    JwkFigure doc;
    EXPECT_THAT(doc.LoadFromBytes(builder.Bytes()), Succeeds());
    doc.ComputeExtents();
    return {doc.minX, doc.minY, doc.maxX, doc.maxY};
}

// Angles are in degrees and run anticlockwise from start to end. Equal angles mean a whole circle,
// not an empty arc.
ArcRecord CircleArc(float cx, float cy, float r, double from, double to) {
    return ArcRecord{.centerX = cx, .centerY = cy, .radius = r, .startAngle = Degrees(from), .endAngle = Degrees(to)};
}

struct ExtentsCase {
    const char* name;
    JwkFixtureBuilder figure;
    Box expected;
};

constexpr double kNear = 1e-9;
constexpr double kPi = std::numbers::pi;
// A circle of radius 10 at 45 degrees has both coordinates at 7.07.
const double kHalfDiagonal = 10 * std::sqrt(0.5);

TEST(JwkExtents, BoxHoldsTheSamplePointsAndTheOrigin) {
    // In the case over the top and the left, the ends at 45 and 225 degrees give 7.07 and -7.07 on
    // both axes; the top and left points widen that to maxY 10 and minX -10. In the last scaled
    // case centre 200 and radius 100 become 20 and 10, so x runs from 10 to 30, and the origin
    // pulls minX to 0.
    const ExtentsCase cases[] = {
        {"empty figure", JwkFixtureBuilder(), {0, 0, 0, 0}},
        {"line keeps the origin inside", JwkFixtureBuilder().Add(LineRecord{10, 10, 20, 30}), {0, 0, 20, 30}},
        {"line divided by the scale",
         JwkFixtureBuilder().Add(LineRecord{10, 10, 20, 30}).Scale("100"),
         {0, 0, 0.2, 0.3}},
        {"far points are clamped",
         JwkFixtureBuilder().Add(PointRecord{.x = 500000000, .y = -7}).Add(PointRecord{.x = -3e9f, .y = 3e38f}),
         {-100000000, -7, 100000000, 100000000}},
        {"circle with equal start and end", JwkFixtureBuilder().Add(CircleArc(0, 0, 10, 30, 30)), {-10, -10, 10, 10}},
        {"circle from 0 to 360", JwkFixtureBuilder().Add(CircleArc(0, 0, 10, 0, 360)), {-10, -10, 10, 10}},
        {"quarter arc reaches its quadrant point", JwkFixtureBuilder().Add(CircleArc(0, 0, 10, 0, 90)), {0, 0, 10, 10}},
        {"arc across zero adds the right-hand point",
         JwkFixtureBuilder().Add(CircleArc(100, 100, 10, 350, 10)),
         {0, 0, 110, 100 + 10 * std::sin(10 * kPi / 180)}},
        {"start of 720 counts as 0", JwkFixtureBuilder().Add(CircleArc(0, 0, 10, 720, 90)), {0, 0, 10, 10}},
        {"arc over the top and the left",
         JwkFixtureBuilder().Add(CircleArc(0, 0, 10, 45, 225)),
         {-10, -kHalfDiagonal, kHalfDiagonal, 10}},
        {"arc under the bottom",
         JwkFixtureBuilder().Add(CircleArc(0, 0, 10, 200, 340)),
         {-10 * std::cos(20 * kPi / 180), -10, 10 * std::cos(20 * kPi / 180), 0}},
        {"negative start angle", JwkFixtureBuilder().Add(CircleArc(0, 0, 10, -90, 0)), {0, -10, 10, 0}},
        {"ellipse", JwkFixtureBuilder().Add(ArcRecord{.radius = 10, .flatness = 5000}), {-10, -5, 10, 5}},
        {"tilted ellipse gives its axis ends",
         JwkFixtureBuilder().Add(ArcRecord{.radius = 10, .flatness = 5000, .tiltAngle = Degrees(90)}),
         {-5, -10, 5, 10}},
        {"arc centre divided by the scale",
         JwkFixtureBuilder().Add(CircleArc(200, 0, 100, 0, 0)).Scale("10"),
         {0, -10, 30, 10}},
        {"text adds only its two points",
         JwkFixtureBuilder().Add(TextRecord{.x1 = -4, .y1 = 1, .x2 = 6, .y2 = 2, .text = "big", .textType = 10}),
         {-4, 0, 6, 2}},
    };
    for (const auto& c : cases) {
        const Box box = ExtentsOf(c.figure);
        EXPECT_NEAR(box.minX, c.expected.minX, kNear) << c.name;
        EXPECT_NEAR(box.minY, c.expected.minY, kNear) << c.name;
        EXPECT_NEAR(box.maxX, c.expected.maxX, kNear) << c.name;
        EXPECT_NEAR(box.maxY, c.expected.maxY, kNear) << c.name;
    }
}

// Half a degree on either side of the top decides whether the quadrant point counts, so a quadrant
// test with a tolerance that wide would fail here.
TEST(JwkExtents, ArcJustShortOfAQuadrantLeavesItOut) {
    const Box shortOfTop = ExtentsOf(JwkFixtureBuilder().Add(CircleArc(0, 0, 10, 0, 89.5)));
    EXPECT_LT(shortOfTop.maxY, 10.0);
    // The highest point is the arc's own end, about 9.99962.
    EXPECT_NEAR(shortOfTop.maxY, 10 * std::sin(89.5 * kPi / 180), 1e-6);
    const Box pastTop = ExtentsOf(JwkFixtureBuilder().Add(CircleArc(0, 0, 10, 0, 90.5)));
    EXPECT_EQ(pastTop.maxY, 10.0);
}

TEST(JwkExtents, InitAndAddClampToTheLimit) {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // At scale 1 the point (3e8, -3e8) passes the upper limit in x and the lower limit in y.
    InitExtents(minX, minY, maxX, maxY, 3e8, -3e8, 1);
    EXPECT_EQ(maxX, 100000000.0);  // only the bound that can leave the range is clamped
    EXPECT_EQ(minX, 3e8);
    EXPECT_EQ(minY, -100000000.0);
    EXPECT_EQ(maxY, -3e8);
    // A second call starts afresh: nothing of the earlier bounds remains, and the point (5, 6) at
    // scale 2 gives 2.5 and 3.
    InitExtents(minX, minY, maxX, maxY, 5, 6, 2);
    EXPECT_EQ(minX, 2.5);
    EXPECT_EQ(maxY, 3.0);
    // Adding only widens. The point becomes (-0.5, 50), which moves minX and maxY and leaves the
    // other two bounds as they were.
    AddExtentPoint(minX, minY, maxX, maxY, -1, 100, 2);
    EXPECT_EQ(minX, -0.5);
    EXPECT_EQ(maxX, 2.5);
    EXPECT_EQ(minY, 3.0);
    EXPECT_EQ(maxY, 50.0);
}

}  // namespace
}  // namespace morvane
