#pragma once
// Points, boxes, affine maps and elliptic arcs in figure coordinates (y up, angles in radians,
// counter-clockwise), the geometry the drawing of a figure is made of.
#include <vector>

namespace morvane {

struct Point2 {
    double x = 0, y = 0;
    bool operator==(const Point2&) const = default;
};

// An axis-parallel box; empty until a point is added.
struct Box2 {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool empty = true;

    void Add(Point2 p);
    void Add(const Box2& other);
    double Width() const { return empty ? 0 : maxX - minX; }
    double Height() const { return empty ? 0 : maxY - minY; }
    bool operator==(const Box2&) const = default;
};

// p -> (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // The placement of a block insertion: scaled along the definition's own axes, rotated
    // counter-clockwise by angle, moved to the insertion point.
    static Affine2 Placement(Point2 at, double scaleX, double scaleY, double angle);

    Point2 Apply(Point2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The linear part only, for directions and axes.
    Point2 ApplyLinear(Point2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // This map applied after inner: p -> this(inner(p)).
    Affine2 After(const Affine2& inner) const;
    double Determinant() const { return a * d - b * c; }
};

// The points centre + rotate(tilt) (radius cos t, radius flatness sin t) for the parameter t from
// start to start + sweep: the arc of the format (flatness 1 a circle, fullCircle a whole one).
// Canonical form, as EllipticArc::Canonical and Transformed give it: radius is the major
// semi-axis (radius >= 0, 0 <= flatness <= 1), tilt in (-pi, pi], 0 < sweep <= 2 pi
// counter-clockwise, start in [0, 2 pi), full exactly when sweep is 2 pi. A circle keeps its tilt
// and start: only an arc whose axes differ in length has its major axis chosen.
struct EllipticArc {
    Point2 centre;
    double radius = 0;
    double flatness = 1;
    double tilt = 0;
    double start = 0;
    double sweep = 0;
    bool full = false;
    bool operator==(const EllipticArc&) const = default;

    // The same points in canonical form: a flatness above 1 or below 0, a negative radius or
    // sweep, a sweep of 2 pi or more (or full set) are all brought into the form above.
    EllipticArc Canonical() const;
    // The image of the arc under the map, in canonical form. Under a map that scales x and y
    // differently a circle becomes an ellipse, its axes those of the image; under a mirroring
    // map the parameter runs the other way and start is the image of the old end.
    EllipticArc Transformed(const Affine2& map) const;

    Point2 At(double parameter) const;
    Point2 StartPoint() const { return At(start); }
    Point2 EndPoint() const { return At(start + sweep); }
    // The smallest box that holds the arc.
    Box2 Bounds() const;
    // Points along the arc, ends included, no point further than tolerance from the curve (at
    // most kMaxFlatteningSegments + 1 points, at least 3).
    std::vector<Point2> Flattened(double tolerance) const;
};

inline constexpr int kMaxFlatteningSegments = 720;

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;

}  // namespace morvane
