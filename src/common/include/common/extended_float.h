#pragma once
// The geometry and the translation of DOS figures compute in the x87 80-bit extended type and
// round once to double; their results at the edges depend on it, so refuse to build without it.
#include <limits>

namespace morvane {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Morvane needs long double to be the 80-bit x87 extended type (64-bit mantissa): "
              "build with GCC or Clang on x86-64 Linux, or MinGW-w64 (not MSVC, not AArch64)");

}  // namespace morvane
