#include "jww/curve_attribute_stamp.h"

#include <type_traits>

#include "jww/jws_figure.h"
#include "jww/jws_grammar.h"

namespace morvane {

namespace {

// Visits every entity header of the figure that the stamp is for, with the figure's constness:
// each entity's, the nine of each dimension, each block definition's own and those inside it.
template <class Figure, class Visit>
void ForEachHeader(Figure& doc, Visit visit) {
    // A dimension's parts: its own header, and the header of each line, text and point in it.
    const auto dimensionPart = [&visit](auto /*part*/, auto& member) {
        using Member = std::remove_cvref_t<decltype(member)>;
        if constexpr (std::is_same_v<Member, JwwEntityHeader>) {
            visit(member);
        } else if constexpr (!std::is_same_v<Member, std::uint16_t>) {
            visit(member.header);
        }
        return true;
    };
    const auto entities = [&](auto& set) {
        ForEachList(set, [&](auto kind, auto& list) {
            for (auto& e : list) {
                if constexpr (decltype(kind)::value == kKindDimension) {
                    ForEachDimensionPart(e, true, dimensionPart);
                } else {
                    visit(e.header);
                }
            }
        });
    };
    entities(doc);
    for (auto& def : doc.blockDefs) {
        visit(def.header);
        entities(def);
    }
}

}  // namespace

void StampCurveAttribute(JwsFigure& doc) {
    ForEachHeader(doc, [](JwwEntityHeader& header) { header.curveAttr = kFigureCurveAttribute; });
}

StampCount CountUnstamped(const JwsFigure& doc) {
    StampCount count;
    ForEachHeader(doc, [&count](const JwwEntityHeader& header) {
        ++count.entities;
        if (header.curveAttr != kFigureCurveAttribute) ++count.unstamped;
    });
    return count;
}

}  // namespace morvane
