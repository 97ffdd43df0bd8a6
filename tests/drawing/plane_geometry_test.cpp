// Elliptic arcs in canonical form, under the placements of block insertions: exact axes, tilt,
// start and sweep, and the same points before and after.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/plane_geometry.h"

namespace morvane {
namespace {

// Close to the rounding of doubles near 1, since the fields are expected to be exact and not
// approximated.
constexpr double kTolerance = 1e-12;
const double kHalfRoot2 = std::sqrt(0.5);

// Angles are in radians, and sweep is a signed amount from start, not an end angle. Nothing is
// normalised here, so a test can build arcs that are not canonical.
EllipticArc Arc(Point2 centre, double radius, double flatness, double tilt, double start, double sweep,
                bool full = false) {
    EllipticArc arc;
    arc.centre = centre;
    arc.radius = radius;
    arc.flatness = flatness;
    arc.tilt = tilt;
    arc.start = start;
    arc.sweep = sweep;
    arc.full = full;
    return arc;
}

// Compares field by field and does not treat angles a whole turn apart as equal. An expected arc
// must therefore be canonical itself: a start of -0.83 is written as kTwoPi - 0.83.
void ExpectArc(const EllipticArc& actual, const EllipticArc& expected, const char* what) {
    EXPECT_NEAR(actual.centre.x, expected.centre.x, kTolerance) << what;
    EXPECT_NEAR(actual.centre.y, expected.centre.y, kTolerance) << what;
    EXPECT_NEAR(actual.radius, expected.radius, kTolerance) << what;
    EXPECT_NEAR(actual.flatness, expected.flatness, kTolerance) << what;
    EXPECT_NEAR(actual.tilt, expected.tilt, kTolerance) << what;
    EXPECT_NEAR(actual.start, expected.start, kTolerance) << what;
    EXPECT_NEAR(actual.sweep, expected.sweep, kTolerance) << what;
    EXPECT_EQ(actual.full, expected.full) << what;
}

// Looser than kTolerance because points pass through sines, cosines and a map before they are
// compared.
void ExpectSamePoint(Point2 actual, Point2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

// One arc, the placement applied to it and the canonical image it must give.
struct PlacedArcCase {
    const char* what;
    EllipticArc arc;
    Affine2 map;
    EllipticArc expected;
    bool mirrored;  // the image runs from the old end to the old start
};

// Checks each image twice: its fields against the expected form, then points along it against
// mapped points of the original arc. The second check would catch an expected arc that was itself
// wrong.
TEST(EllipticArcTransformed, GivesTheImageInCanonicalForm) {
    // A placement scales, then turns, then shifts. In the first case the centre (1, 0) becomes (2,
    // 0), then (0, 2), then (10, 22). In the second the long axis lies along y, so the old start
    // (1, 0) is reached at parameter 1.5 pi: a quarter turn before the tilted axis.
    const PlacedArcCase cases[] = {
        {"a quarter circle turned a quarter and doubled keeps its start; the tilt turns with it",
         Arc({1, 0}, 1, 1, 0, 0, kPi / 2), Affine2::Placement({10, 20}, 2, 2, kPi / 2),
         Arc({10, 22}, 2, 1, kPi / 2, 0, kPi / 2), false},
        {"a circle stretched along y: radius the long axis, tilt along y, start a quarter back",
         Arc({0, 0}, 1, 1, 0, 0, kPi / 2), Affine2::Placement({0, 0}, 1, 2, 0),
         Arc({0, 0}, 2, 0.5, kPi / 2, 1.5 * kPi, kPi / 2), false},
        {"a tilted circle stretched along x: the axes of the image, start moved by the tilt",
         Arc({0, 0}, 1, 1, kPi / 4, 0, kPi), Affine2::Placement({0, 0}, 2, 1, 0), Arc({0, 0}, 2, 0.5, 0, kPi / 4, kPi),
         false},
        {"an ellipse turned by a block and stretched along the block's x", Arc({1, 0}, 2, 0.5, 0, 0, kPi),
         Affine2::Placement({0, 0}, 3, 1, kPi / 2), Arc({0, 3}, 6, 1.0 / 6, kPi / 2, 0, kPi), false},
        {"mirrored in x: the parameter runs back, start is the image of the old end", Arc({0, 0}, 1, 1, 0, 0, kPi / 2),
         Affine2::Placement({0, 0}, -1, 1, 0), Arc({0, 0}, 1, 1, kPi, 1.5 * kPi, kPi / 2), true},
        {"a full circle keeps full and its start", Arc({0, 0}, 1, 1, 0, -0.83, kTwoPi, true),
         Affine2::Placement({5, 5}, 0.5, 0.5, 0), Arc({5, 5}, 0.5, 1, 0, kTwoPi - 0.83, kTwoPi, true), false},
    };
    for (const PlacedArcCase& c : cases) {
        const EllipticArc placed = c.arc.Transformed(c.map);
        ExpectArc(placed, c.expected, c.what);
        // Both ends and an inner point off the middle; the middle alone would look the same in
        // either direction.
        for (const double share : {0.0, 0.3, 1.0}) {
            const Point2 before = c.map.Apply(c.arc.At(c.arc.start + share * c.arc.sweep));
            // The sweep stays positive after mirroring, so the image is walked from the other end:
            // the point at 0.3 of the old arc lies at 0.7 of the new one.
            const double along = c.mirrored ? 1 - share : share;
            ExpectSamePoint(placed.At(placed.start + along * placed.sweep), before, c.what);
        }
    }
}

// The form has a flatness of at most 1, a sweep that is not negative and a tilt in (-pi, pi]. For
// instance, start pi/2 with sweep -pi/2 becomes start 0 with sweep pi/2, and a sweep of 7 exceeds
// 2 pi, so it becomes a full turn.
TEST(EllipticArcCanonical, BringsStoredValuesIntoTheOneForm) {
    struct Case {
        const char* what;
        EllipticArc stored;
        EllipticArc expected;
    } const cases[] = {
        {"a flatness above 1 makes the second axis the radius", Arc({0, 0}, 1, 2, 0, 0, kPi / 2),
         Arc({0, 0}, 2, 0.5, kPi / 2, 1.5 * kPi, kPi / 2)},
        {"a negative sweep runs the other way", Arc({0, 0}, 1, 1, 0, kPi / 2, -kPi / 2),
         Arc({0, 0}, 1, 1, 0, 0, kPi / 2)},
        {"a sweep beyond a turn is full", Arc({0, 0}, 1, 1, 0, 0, 7), Arc({0, 0}, 1, 1, 0, 0, kTwoPi, true)},
        {"a tilt beyond pi comes back into (-pi, pi]", Arc({0, 0}, 1, 0.5, 1.5 * kPi, 0, 1),
         Arc({0, 0}, 1, 0.5, -kPi / 2, 0, 1)},
    };
    for (const auto& c : cases) ExpectArc(c.stored.Canonical(), c.expected, c.what);
}

// The ends alone do not give the box. The arc from 315 to 45 degrees has both ends at x = 0.707,
// yet reaches x = 1 where it crosses parameter 0. For the tilted full circle the tilt must not
// change the box.
TEST(EllipticArcBounds, HoldsTheArcAndNoMore) {
    struct Case {
        const char* what;
        EllipticArc arc;
        Box2 expected;
    } const cases[] = {
        {"a quarter circle", Arc({0, 0}, 1, 1, 0, 0, kPi / 2), Box2{0, 0, 1, 1, false}},
        {"an arc across the start of the turn", Arc({0, 0}, 1, 1, 0, 1.75 * kPi, kPi / 2),
         Box2{kHalfRoot2, -kHalfRoot2, 1, kHalfRoot2, false}},
        {"a full ellipse along y", Arc({1, 1}, 2, 0.5, kPi / 2, 0, kTwoPi, true), Box2{0, -1, 2, 3, false}},
        {"a full circle tilted by 45 degrees", Arc({0, 0}, 1, 1, kPi / 4, 0, kTwoPi, true), Box2{-1, -1, 1, 1, false}},
    };
    for (const auto& c : cases) {
        const Box2 box = c.arc.Bounds();
        EXPECT_NEAR(box.minX, c.expected.minX, kTolerance) << c.what;
        EXPECT_NEAR(box.minY, c.expected.minY, kTolerance) << c.what;
        EXPECT_NEAR(box.maxX, c.expected.maxX, kTolerance) << c.what;
        EXPECT_NEAR(box.maxY, c.expected.maxY, kTolerance) << c.what;
    }
}

// The flattened points must begin and end on the arc's own ends, and no chord may cut deeper than
// the tolerance.
TEST(EllipticArcFlattened, StaysWithinTheToleranceFromEndToEnd) {
    const EllipticArc arc = Arc({3, 4}, 10, 1, 0, 0.5, 4);
    const std::vector<Point2> points = arc.Flattened(0.01);
    ExpectSamePoint(points.front(), arc.StartPoint(), "first point");
    ExpectSamePoint(points.back(), arc.EndPoint(), "last point");
    for (std::size_t i = 1; i < points.size(); ++i) {
        // The middle of a chord is where it lies farthest from its circle, so testing that one
        // point bounds the whole segment.
        const Point2 middle{(points[i - 1].x + points[i].x) / 2, (points[i - 1].y + points[i].y) / 2};
        EXPECT_GE(std::hypot(middle.x - 3, middle.y - 4), 10 - 0.01);
    }
    // The depth is 10 * (1 - cos(step / 2)); for 0.01 the step is 0.0894 radians. The sweep of 4
    // divided by it is 44.7, rounded up to 45 segments, which need 46 points.
    EXPECT_EQ(points.size(), 46u);  // a chord 0.01 deep spans 5.1 degrees here: 45 of them
    // However fine the tolerance, the count stays bounded; a point of an arc is still a segment.
    EXPECT_EQ(Arc({0, 0}, 1e9, 1, 0, 0, kTwoPi, true).Flattened(1e-9).size(), kMaxFlatteningSegments + 1u);
    // With radius 0 there is no curve to derive a step from; the result still has three points, so
    // two segments.
    EXPECT_EQ(Arc({0, 0}, 0, 1, 0, 0, 1).Flattened(0.1).size(), 3u);
}

// The order matters: inner takes (1, 0) to (1, 1) and outer takes that to (102, 2). Applied the
// other way round, the point would end at (1, 102).
TEST(Affine2, ComposesInnerPlacementFirst) {
    const Affine2 outer = Affine2::Placement({100, 0}, 2, 2, 0);
    const Affine2 inner = Affine2::Placement({1, 0}, 1, 1, kPi / 2);
    const Point2 p = outer.After(inner).Apply({1, 0});
    ExpectSamePoint(p, outer.Apply(inner.Apply({1, 0})), "composed");
    // The fixed value guards against Apply and After sharing the same mistake, which the
    // comparison above would not show.
    ExpectSamePoint(p, {102, 2}, "value");
}

}  // namespace
}  // namespace morvane
