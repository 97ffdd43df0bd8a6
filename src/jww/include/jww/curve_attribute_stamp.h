#pragma once
// The edit the tool exists for: every entity header of the figure, those nested in dimensions and
// in block definitions (used or not) included, gets curve attribute number 1, so Jw_cad treats
// the whole figure as one curve. Nothing else is changed.
namespace morvane {

class JwsFigure;

void StampCurveAttribute(JwsFigure& doc);

}  // namespace morvane
