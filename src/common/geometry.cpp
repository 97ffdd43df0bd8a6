/*
 * Rounding and plane geometry on doubles, computed in Extended and narrowed once at the end to
 * limit rounding error. The rounding functions work on the magnitude and restore the sign, so
 * negative values mirror positive ones.
 */
#include "common/geometry.h"

#include <array>
#include <cmath>
#include <numbers>

namespace morvane {

namespace {

constexpr Extended kE12 = 1e-12L;
constexpr Extended kTinyAxis = 1e-14L;
constexpr Extended kAlmostOne = 0.9999999999L;
constexpr Extended kTwoPi = 2 * std::numbers::pi_v<Extended>;

constexpr std::array<Extended, 10> kPowersOfTen = {1.0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L};

}  // namespace

double RoundE12(double x) {
    // A division by 1e-12, not a multiplication by 1e12: the two differ in the last bit.
    const Extended a = std::trunc(std::fabs(Extended{x}) / kE12 + 0.5L) * kE12;
    const auto rounded = static_cast<double>(a);
    return x >= 0 ? rounded : -rounded;
}

// Mode 0 cuts towards zero, mode 1 rounds away from it, others round to nearest with halves away
// from zero. For x = -1.125 and one digit, a is 11.25, giving -1.1, -1.2 and -1.1. Digits outside
// 1 to 9 round to whole numbers.
double RoundDigits(int digits, int mode, double x) {
    const Extended f = (digits >= 1 && digits <= 9) ? kPowersOfTen[static_cast<std::size_t>(digits)] : 1.0L;
    const Extended a = std::fabs(Extended{x}) * f;
    Extended r = 0;
    switch (mode) {
        case 0: r = std::trunc(a) / f; break;
        // Adding slightly less than 1 keeps an excess below about 1e-10, such as multiplication
        // noise, from pushing a whole number up.
        case 1: r = std::trunc(a + kAlmostOne) / f; break;
        default: r = std::trunc(a + 0.5L) / f; break;
    }
    const auto rounded = static_cast<double>(r);
    return x >= 0 ? rounded : -rounded;
}

double RotateX(double x, double y, double cx, double cy, double angle) {
    const Extended t = angle;
    return static_cast<double>(Extended{cx} + std::cos(t) * (Extended{x} - cx) - std::sin(t) * (Extended{y} - cy));
}

// Needs the original x, not RotateX's result. Turning (3, 1) about (1, 1) by pi/2 gives x = 1 and
// y = 3.
double RotateY(double x, double y, double cx, double cy, double angle) {
    const Extended t = angle;
    return static_cast<double>(Extended{cy} + std::sin(t) * (Extended{x} - cx) + std::cos(t) * (Extended{y} - cy));
}

double VectorAngle(double dx, double dy) {
    if (std::fabs(Extended{dx}) < kTinyAxis && std::fabs(Extended{dy}) < kTinyAxis) {
        return 0;
    }
    Extended a = std::atan2(Extended{dy}, Extended{dx});
    // atan2 returns -pi to pi; negative angles move up a full turn, so (0, -1) gives 3*pi/2
    // instead of -pi/2.
    if (a < 0) {
        a += kTwoPi;
    }
    return static_cast<double>(a);
}

}  // namespace morvane
