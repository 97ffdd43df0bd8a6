#include "jww/curve_attribute_stamp.h"

#include "jww/jws_figure.h"

namespace morvane {

namespace {

constexpr std::uint32_t kFigureCurve = 1;

void Stamp(JwwEntityHeader& header) { header.curveAttr = kFigureCurve; }

void StampDimension(JwwDimension& dim) {
    Stamp(dim.header);
    Stamp(dim.dimLine.header);
    Stamp(dim.dimText.header);
    Stamp(dim.auxLine1.header);
    Stamp(dim.auxLine2.header);
    Stamp(dim.auxPoint1.header);
    Stamp(dim.auxPoint2.header);
    Stamp(dim.auxPoint3.header);
    Stamp(dim.auxPoint4.header);
}

// Texts, solids, lines, arcs, points, dimensions (nine headers each), block insertions.
void StampEntities(JwwEntitySet& set) {
    for (auto& e : set.texts) Stamp(e.header);
    for (auto& e : set.solids) Stamp(e.header);
    for (auto& e : set.lines) Stamp(e.header);
    for (auto& e : set.arcs) Stamp(e.header);
    for (auto& e : set.points) Stamp(e.header);
    for (auto& e : set.dims) StampDimension(e);
    for (auto& e : set.blocks) Stamp(e.header);
}

}  // namespace

void StampCurveAttribute(JwsFigure& doc) {
    StampEntities(doc);
    for (JwwBlockDefinition& def : doc.blockDefs) {
        Stamp(def.header);
        StampEntities(def);
    }
}

}  // namespace morvane
