#pragma once
// Compares two figures by everything a .jws file carries, plus the derived block marks. Numbers
// are compared by their bytes (a NaN equals itself), lists by their lengths and elements.
#include <string>

namespace morvane {

class JwsFigure;

// Empty when the figures are equal; otherwise where the first difference is, e.g.
// "blockDefs[1].texts[0].text: 'ab' != 'a'".
std::string FigureDifference(const JwsFigure& expected, const JwsFigure& actual);

}  // namespace morvane
