/*
 * Pins down the numeric edges of the rounding, rotation and angle functions. Where the exact
 * double matters, results are compared with EXPECT_EQ; where the last bits may vary, a tolerance
 * is used. Signed zeros need std::signbit, because -0.0 and 0.0 compare equal.
 */
#include "common/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace morvane {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(RoundE12, RoundsToMultiplesOfOneE12KeepingTheSign) {
    EXPECT_EQ(RoundE12(2.6e-12), 3e-12);
    EXPECT_EQ(RoundE12(2.4e-12), 2e-12);
    EXPECT_EQ(RoundE12(-2.6e-12), -3e-12);
    EXPECT_EQ(RoundE12(1.25), 1.25);
    EXPECT_EQ(RoundE12(0.0), 0.0);
    EXPECT_FALSE(std::signbit(RoundE12(0.0)));
    // -4e-13 is -0.4 of a unit, so it rounds to zero but must keep its minus sign.
    const double tinyNegative = RoundE12(-4e-13);
    EXPECT_EQ(tinyNegative, 0.0);
    EXPECT_TRUE(std::signbit(tinyNegative));
    EXPECT_EQ(RoundE12(1e300), 1e300);  // huge values truncate in floating point, no integer overflow
}

struct RoundDigitsCase {
    int digits;
    int mode;
    double x;
    double expected;
};

TEST(RoundDigits, RoundsByModeToTheGivenPlaces) {
    const RoundDigitsCase cases[] = {
        {2, 2, 12.375, 12.38},
        {2, 2, -12.375, -12.38},
        {2, 0, 12.375, 12.37},
        {2, 0, -12.379, -12.37},
        {2, 1, 12.371, 12.38},
        {2, 1, 12.34, 12.34},
        {2, 1, -12.371, -12.38},
        {0, 2, 2.5, 3},
        {12, 2, 2.5, 3},
        {-1, 2, 2.5, 3},
        {10, 0, 2.7, 2},
        {2, 2, 359.996, 360},
        {9, 2, 0.1234567894, 0.123456789},
        {1, 7, 0.25, 0.3},
        {3, 2, 0.0, 0.0},
    };
    for (const RoundDigitsCase& c : cases) {
        EXPECT_EQ(RoundDigits(c.digits, c.mode, c.x), c.expected)
            << "digits " << c.digits << " mode " << c.mode << " x " << c.x;
    }
}

TEST(RoundDigits, RoundUpModeIgnoresRestsBelowOneE10OfAUnit) {
    // 1 + 1e-11 units stays at 1 unit; 1 + 1e-9 units rounds up to 2.
    EXPECT_EQ(RoundDigits(0, 1, 1.0 + 1e-11), 1.0);
    EXPECT_EQ(RoundDigits(0, 1, 1.0 + 1e-9), 2.0);
}

TEST(Rotate, TurnsCounterClockwiseAboutTheCentre) {
    const double nearZero = RotateX(1, 0, 0, 0, kPi / 2);
    EXPECT_NE(nearZero, 0.0);  // cos of the double nearest pi/2 is not 0
    // The result is about 6.1e-17, the gap between the double and the true pi/2.
    EXPECT_LT(std::fabs(nearZero), 1e-16);
    EXPECT_EQ(RotateY(1, 0, 0, 0, kPi / 2), 1.0);
    // The point lies 2 to the right of the centre (1, 2); half a turn puts it 2 to the left, at
    // (-1, 2).
    EXPECT_DOUBLE_EQ(RotateX(3, 2, 1, 2, kPi), -1.0);
    EXPECT_NEAR(RotateY(3, 2, 1, 2, kPi), 2.0, 1e-15);
    EXPECT_DOUBLE_EQ(RotateX(2, 1, 1, 1, kPi / 2), 1.0);
    EXPECT_DOUBLE_EQ(RotateY(2, 1, 1, 1, kPi / 2), 2.0);
    EXPECT_EQ(RotateX(5, -7, 1, 2, 0), 5.0);
    EXPECT_EQ(RotateY(5, -7, 1, 2, 0), -7.0);
}

TEST(VectorAngle, GivesTheDirectionFromZeroUpToTwoPi) {
    EXPECT_EQ(VectorAngle(0, 0), 0.0);
    EXPECT_EQ(VectorAngle(1e-15, -1e-15), 0.0);
    EXPECT_EQ(VectorAngle(-9e-15, 9e-15), 0.0);
    EXPECT_EQ(VectorAngle(1, 0), 0.0);
    EXPECT_EQ(VectorAngle(-1, 0), kPi);
    EXPECT_EQ(VectorAngle(0, 1), kPi / 2);
    EXPECT_DOUBLE_EQ(VectorAngle(1e-15, 1), kPi / 2);
    // The product is formed in long double and rounded to double once, so the exact comparison
    // expects that single rounding.
    EXPECT_EQ(VectorAngle(0, -1), static_cast<double>(1.5L * std::numbers::pi_v<long double>));
    EXPECT_DOUBLE_EQ(VectorAngle(1, -1), 7 * kPi / 4);
    // Only both axes below 1e-14 count as no direction.
    EXPECT_DOUBLE_EQ(VectorAngle(2e-14, 0), 0.0);
    EXPECT_DOUBLE_EQ(VectorAngle(0, 2e-14), kPi / 2);
    // A direction a hair below zero comes out as 2*pi once rounded to double, never negative.
    EXPECT_EQ(VectorAngle(1, -1e-300), 2 * kPi);
    // For so small a slope the angle is practically the slope itself, so the direction lies 1e-9
    // short of a full turn.
    EXPECT_DOUBLE_EQ(VectorAngle(1, -1e-9), 2 * kPi - 1e-9);
}

}  // namespace
}  // namespace morvane
