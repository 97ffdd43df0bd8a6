#include "jww/curve_attribute_stamp.h"

#include "jww/jws_figure.h"

namespace morvane {

namespace {

constexpr std::uint32_t kFigureCurve = 1;

// Visits every entity header of the figure that the stamp is for, with the figure's constness.
template <class Figure, class Visit>
void ForEachHeader(Figure& doc, Visit visit) {
    // Texts, solids, lines, arcs, points, dimensions (nine headers each), block insertions.
    const auto entities = [&visit](auto& set) {
        for (auto& e : set.texts) visit(e.header);
        for (auto& e : set.solids) visit(e.header);
        for (auto& e : set.lines) visit(e.header);
        for (auto& e : set.arcs) visit(e.header);
        for (auto& e : set.points) visit(e.header);
        for (auto& dim : set.dims) {
            for (auto* header :
                 {&dim.header, &dim.dimLine.header, &dim.dimText.header, &dim.auxLine1.header, &dim.auxLine2.header,
                  &dim.auxPoint1.header, &dim.auxPoint2.header, &dim.auxPoint3.header, &dim.auxPoint4.header}) {
                visit(*header);
            }
        }
        for (auto& e : set.blocks) visit(e.header);
    };
    entities(doc);
    for (auto& def : doc.blockDefs) {
        visit(def.header);
        entities(def);
    }
}

}  // namespace

void StampCurveAttribute(JwsFigure& doc) {
    ForEachHeader(doc, [](JwwEntityHeader& header) { header.curveAttr = kFigureCurve; });
}

StampCount CountUnstamped(const JwsFigure& doc) {
    StampCount count;
    ForEachHeader(doc, [&count](const JwwEntityHeader& header) {
        ++count.entities;
        if (header.curveAttr != kFigureCurve) ++count.unstamped;
    });
    return count;
}

}  // namespace morvane
