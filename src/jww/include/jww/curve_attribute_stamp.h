#pragma once
// The edit the tool exists for: every entity header of the figure, those nested in dimensions and
// in block definitions (used or not) included, gets curve attribute number 1, so Jw_cad treats
// the whole figure as one curve. Nothing else is changed.
#include <cstddef>

namespace morvane {

class JwsFigure;

void StampCurveAttribute(JwsFigure& doc);

// How far a figure is stamped: its entity headers (the same ones StampCurveAttribute stamps:
// the nine of each dimension, each block definition's own and those inside it) and how many of
// them do not have curve attribute 1.
struct StampCount {
    std::size_t entities = 0;
    std::size_t unstamped = 0;
    bool FullyStamped() const { return unstamped == 0; }
};
StampCount CountUnstamped(const JwsFigure& doc);

}  // namespace morvane
