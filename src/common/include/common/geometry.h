#pragma once
// Rounding, rotation and angle helpers. Intermediates are 80-bit extended; results are doubles.
#include "common/extended_float.h"

namespace morvane {

// x rounded to a multiple of 1e-12, halves away from zero; keeps the sign (-0 for tiny negatives).
double RoundE12(double x);

// x rounded to `digits` decimal places (1..9; any other value means 0 places): mode 0 truncates,
// mode 1 rounds the magnitude up (unless the rest is below 1e-10 of a unit), others round half up.
double RoundDigits(int digits, int mode, double x);

// The x and y of (x, y) rotated counter-clockwise by angle (radians) about (cx, cy).
double RotateX(double x, double y, double cx, double cy, double angle);
double RotateY(double x, double y, double cx, double cy, double angle);

// Direction of (dx, dy) in radians from 0 up to 2*pi (a direction just below zero rounds to 2*pi
// itself); 0 for a vector shorter than 1e-14 on both axes.
double VectorAngle(double dx, double dy);

}  // namespace morvane
