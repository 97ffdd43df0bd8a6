#include "drawing/plane_geometry.h"

#include <algorithm>
#include <cmath>

namespace morvane {

namespace {

// Below this share of the axes' size two axes count as perpendicular and of equal length, so that
// a circle turned or scaled evenly keeps its tilt and start despite rounding.
constexpr double kAxisTolerance = 1e-12;

double Dot(Point2 u, Point2 v) { return u.x * v.x + u.y * v.y; }
double Cross(Point2 u, Point2 v) { return u.x * v.y - u.y * v.x; }

// The angle brought into [0, 2 pi).
double FromZero(double angle) {
    double a = std::fmod(angle, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a >= kTwoPi ? 0 : a;
}

// The two axes of an arc: centre + major cos t + minor sin t.
struct Axes {
    Point2 major, minor;
};

Axes AxesOf(const EllipticArc& arc) {
    const double c = std::cos(arc.tilt), s = std::sin(arc.tilt);
    const double r = arc.radius, q = arc.radius * arc.flatness;
    return {{r * c, r * s}, {-q * s, q * c}};
}

// The canonical arc of the points centre + u cos t + v sin t, t from start over sweep, whatever
// the angle between u and v (conjugate semi-diameters, as an affine map leaves the axes).
EllipticArc FromConjugate(Point2 centre, Point2 u, Point2 v, double start, double sweep, bool full) {
    EllipticArc arc;
    arc.centre = centre;
    if (full || std::abs(sweep) >= kTwoPi) {
        arc.full = true;
        sweep = kTwoPi;
    } else if (sweep < 0) {
        start += sweep;
        sweep = -sweep;
    }
    arc.sweep = sweep;

    const double uu = Dot(u, u), vv = Dot(v, v), uv = Dot(u, v);
    const double size = uu + vv;
    double shift = 0;  // parameter of the major axis
    if (std::abs(uv) <= kAxisTolerance * size) {
        if (uu < vv * (1 - kAxisTolerance)) shift = kPi / 2;
    } else {
        shift = 0.5 * std::atan2(2 * uv, uu - vv);
    }
    const double cs = std::cos(shift), sn = std::sin(shift);
    const Point2 major{u.x * cs + v.x * sn, u.y * cs + v.y * sn};
    const Point2 minor{-u.x * sn + v.x * cs, -u.y * sn + v.y * cs};
    arc.radius = std::sqrt(Dot(major, major));
    if (arc.radius > 0) {
        arc.flatness = std::min(1.0, std::sqrt(Dot(minor, minor)) / arc.radius);
        arc.tilt = std::atan2(major.y, major.x);
        if (arc.tilt <= -kPi) arc.tilt = kPi;
    }
    // t = shift + s on the way in; a minor axis on the clockwise side runs the parameter back.
    const bool mirrored = Cross(major, minor) < 0;
    arc.start = FromZero(mirrored ? shift - start - sweep : start - shift);
    return arc;
}

// True when the parameter lies on the arc.
bool OnArc(const EllipticArc& arc, double parameter) {
    return arc.full || FromZero(parameter - arc.start) <= arc.sweep;
}

}  // namespace

void Box2::Add(Point2 p) {
    if (empty) {
        minX = maxX = p.x;
        minY = maxY = p.y;
        empty = false;
        return;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
}

void Box2::Add(const Box2& other) {
    if (other.empty) return;
    Add(Point2{other.minX, other.minY});
    Add(Point2{other.maxX, other.maxY});
}

Affine2 Affine2::Placement(Point2 at, double scaleX, double scaleY, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {scaleX * c, scaleX * s, -scaleY * s, scaleY * c, at.x, at.y};
}

Affine2 Affine2::After(const Affine2& inner) const {
    const Point2 moved = Apply({inner.tx, inner.ty});
    return {a * inner.a + c * inner.b,
            b * inner.a + d * inner.b,
            a * inner.c + c * inner.d,
            b * inner.c + d * inner.d,
            moved.x,
            moved.y};
}

EllipticArc EllipticArc::Canonical() const {
    const Axes axes = AxesOf(*this);
    return FromConjugate(centre, axes.major, axes.minor, start, sweep, full);
}

EllipticArc EllipticArc::Transformed(const Affine2& map) const {
    const Axes axes = AxesOf(*this);
    return FromConjugate(map.Apply(centre), map.ApplyLinear(axes.major), map.ApplyLinear(axes.minor), start, sweep,
                         full);
}

Point2 EllipticArc::At(double parameter) const {
    const Axes axes = AxesOf(*this);
    const double c = std::cos(parameter), s = std::sin(parameter);
    return {centre.x + axes.major.x * c + axes.minor.x * s, centre.y + axes.major.y * c + axes.minor.y * s};
}

Box2 EllipticArc::Bounds() const {
    Box2 box;
    box.Add(StartPoint());
    box.Add(EndPoint());
    const Axes axes = AxesOf(*this);
    // x and y are extreme where their derivative, -major sin t + minor cos t, is zero.
    for (const double extreme : {std::atan2(axes.minor.x, axes.major.x), std::atan2(axes.minor.y, axes.major.y)}) {
        for (const double parameter : {extreme, extreme + kPi}) {
            if (OnArc(*this, parameter)) box.Add(At(parameter));
        }
    }
    return box;
}

std::vector<Point2> EllipticArc::Flattened(double tolerance) const {
    // A chord of angle step strays radius (1 - cos(step / 2)) from the circle of the major axis,
    // which bounds the ellipse's own error.
    double step = kPi / 2;
    if (tolerance > 0 && tolerance < radius) step = std::min(step, 2 * std::acos(1 - tolerance / radius));
    const double wanted = std::ceil(sweep / std::max(step, kTwoPi / kMaxFlatteningSegments));
    const int segments = std::isfinite(wanted) ? std::clamp(static_cast<int>(wanted), 2, kMaxFlatteningSegments) : 2;
    std::vector<Point2> points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) points.push_back(At(start + sweep * i / segments));
    return points;
}

}  // namespace morvane
