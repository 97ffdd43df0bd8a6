#pragma once
// Numbers written back into texts (the size numbers of image references): the general format
// with 15 significant digits that Jw_cad users know from Windows programs.
#include <string>

#include "common/extended_float.h"

namespace morvane {

// value rounded to 15 significant digits (halves away from zero), trailing zeros and a bare
// decimal mark dropped, "." as the decimal mark whatever the locale. Fixed notation when
// 0.0001 <= |rounded value| < 1e15 ("50", "0.5", "12.345"), otherwise scientific ("1.5E-5",
// "2E20"). Zero is "0"; not-finite values are "NAN", "INF" and "-INF".
std::string GeneralNumberText(Extended value);

}  // namespace morvane
