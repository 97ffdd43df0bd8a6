#include "jwk/jwk_extents.h"

#include <cmath>
#include <numbers>

#include "common/extended_float.h"
#include "common/geometry.h"
#include "jwk/jwk_figure.h"

namespace morvane {

namespace {

constexpr double kExtentLimit = 100000000;
constexpr Extended kPi = std::numbers::pi_v<Extended>;
// The quadrant parameter angles as the double values the sample points are taken at.
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr double kHalfTurn = 3.141592653589793;
constexpr double kThreeQuarterTurn = 4.71238898038469;
constexpr Extended kSweepEpsilon = 1e-14L;

// Intermediates are extended; every value kept between steps is a double.
double Stored(Extended value) { return static_cast<double>(value); }

void Clamp(double& minX, double& minY, double& maxX, double& maxY) {
    if (minX < -kExtentLimit) minX = -kExtentLimit;
    if (minY < -kExtentLimit) minY = -kExtentLimit;
    if (maxX > kExtentLimit) maxX = kExtentLimit;
    if (maxY > kExtentLimit) maxY = kExtentLimit;
}

// Brings an angle in degrees into [0, 360) by whole turns. Angles from a file are at most a few
// hundred turns; anything beyond (or not finite) is reduced at once rather than looped over.
double IntoOneTurn(double degrees) {
    if (!(std::fabs(degrees) < 1e9)) degrees = std::fmod(degrees, 360.0);
    while (degrees < 0) degrees = Stored(static_cast<Extended>(degrees) + 360);
    while (degrees >= 360) degrees = Stored(static_cast<Extended>(degrees) - 360);
    return degrees;
}

struct Box {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double scale = 1;

    void Add(double x, double y) { AddExtentPoint(minX, minY, maxX, maxY, x, y, scale); }
};

// The quadrant points are taken in the ellipse's own parameter space, before the tilt: for an
// untilted arc they are its extreme points, for a tilted ellipse the ends of its axes.
void AddArcSamples(Box& box, const JwkArc& arc) {
    const double s0 = IntoOneTurn(arc.startAngle);
    const double sweep = IntoOneTurn(Stored(static_cast<Extended>(arc.endAngle) - s0));
    const bool full = std::fabs(static_cast<Extended>(sweep)) < kSweepEpsilon ||
                      std::fabs(static_cast<Extended>(sweep) - 360) < kSweepEpsilon;
    const double tilt = Stored(static_cast<Extended>(arc.tiltAngle) / 180 * kPi);
    const double rx = arc.radius;
    const double ry = Stored(static_cast<Extended>(arc.radius) * arc.flatness);

    const auto addAt = [&](double phi) {
        const double ex = Stored(rx * std::cos(static_cast<Extended>(phi)));
        const double ey = Stored(ry * std::sin(static_cast<Extended>(phi)));
        box.Add(Stored(static_cast<Extended>(arc.centerX) + RotateX(ex, ey, 0, 0, tilt)),
                Stored(static_cast<Extended>(arc.centerY) + RotateY(ex, ey, 0, 0, tilt)));
    };
    // Whether the sweep from s0 reaches the quadrant angle `at` (degrees).
    const auto reaches = [&](Extended at) {
        double q = Stored(at - s0);
        if (q < 0) q = Stored(static_cast<Extended>(q) + 360);
        return sweep >= q;
    };

    if (full) {
        addAt(0);
        addAt(kQuarterTurn);
        addAt(kHalfTurn);
        addAt(kThreeQuarterTurn);
        return;
    }
    addAt(Stored(static_cast<Extended>(arc.startAngle) / 180 * kPi));
    addAt(Stored(static_cast<Extended>(arc.endAngle) / 180 * kPi));
    if (static_cast<Extended>(sweep) >= 360 - static_cast<Extended>(s0)) addAt(0);
    if (reaches(90)) addAt(kQuarterTurn);
    if (reaches(180)) addAt(kHalfTurn);
    if (reaches(270)) addAt(kThreeQuarterTurn);
}

}  // namespace

void InitExtents(double& minX, double& minY, double& maxX, double& maxY, double x, double y, double scale) {
    minX = maxX = Stored(static_cast<Extended>(x) / scale);
    minY = maxY = Stored(static_cast<Extended>(y) / scale);
    Clamp(minX, minY, maxX, maxY);
}

void AddExtentPoint(double& minX, double& minY, double& maxX, double& maxY, double x, double y, double scale) {
    const double px = Stored(static_cast<Extended>(x) / scale);
    const double py = Stored(static_cast<Extended>(y) / scale);
    if (px < minX) minX = px;
    if (py < minY) minY = py;
    if (px > maxX) maxX = px;
    if (py > maxY) maxY = py;
    Clamp(minX, minY, maxX, maxY);
}

void JwkFigure::ComputeExtents() {
    Box box;
    box.scale = header.scale;
    InitExtents(box.minX, box.minY, box.maxX, box.maxY, 0, 0, box.scale);
    for (const auto& line : lines) {
        box.Add(line.x1, line.y1);
        box.Add(line.x2, line.y2);
    }
    for (const auto& arc : arcs) AddArcSamples(box, arc);
    for (const auto& text : texts) {
        box.Add(text.x1, text.y1);
        box.Add(text.x2, text.y2);
    }
    for (const auto& point : points) box.Add(point.x, point.y);
    minX = box.minX;
    minY = box.minY;
    maxX = box.maxX;
    maxY = box.maxY;
}

}  // namespace morvane
