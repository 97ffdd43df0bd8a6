#include <gtest/gtest.h>

#include <vector>

#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"

namespace morvane {
namespace {

// Every header of the figure, nested ones included, in a fixed order.
std::vector<JwwEntityHeader*> AllHeaders(JwwEntitySet& set) {
    std::vector<JwwEntityHeader*> out;
    for (auto& e : set.lines) out.push_back(&e.header);
    for (auto& e : set.arcs) out.push_back(&e.header);
    for (auto& e : set.points) out.push_back(&e.header);
    for (auto& e : set.texts) out.push_back(&e.header);
    for (auto& e : set.solids) out.push_back(&e.header);
    for (auto& e : set.blocks) out.push_back(&e.header);
    for (auto& d : set.dims) {
        for (JwwEntityHeader* h :
             {&d.header, &d.dimLine.header, &d.dimText.header, &d.auxLine1.header, &d.auxLine2.header,
              &d.auxPoint1.header, &d.auxPoint2.header, &d.auxPoint3.header, &d.auxPoint4.header}) {
            out.push_back(h);
        }
    }
    return out;
}

void FillEveryKind(JwwEntitySet& set, std::uint32_t curve) {
    set.lines.emplace_back().header.curveAttr = curve;
    set.arcs.emplace_back().header.curveAttr = curve;
    set.points.emplace_back().header.curveAttr = curve;
    set.texts.emplace_back().header.curveAttr = curve;
    set.solids.emplace_back().header.curveAttr = curve;
    set.blocks.emplace_back().header.curveAttr = curve;
    JwwDimension& dim = set.dims.emplace_back();
    for (JwwEntityHeader* h : {&dim.header, &dim.dimLine.header, &dim.dimText.header, &dim.auxPoint4.header}) {
        h->curveAttr = curve;
    }
}

TEST(CurveAttributeStamp, EveryHeaderOfEveryKindGetsOneAndNothingElseChanges) {
    JwsFigure doc;
    FillEveryKind(doc, 5000);
    doc.lines[0].header.penStyle = 7;
    doc.lines[0].header.layer = 3;
    doc.lines[0].x2 = 12.5;
    // A definition that no insertion uses is stamped as well.
    doc.blockDefs.resize(1);
    doc.blockDefs[0].used = 0;
    FillEveryKind(doc.blockDefs[0], 0);

    StampCurveAttribute(doc);

    for (JwwEntityHeader* h : AllHeaders(doc)) EXPECT_EQ(h->curveAttr, 1u);
    for (JwwEntityHeader* h : AllHeaders(doc.blockDefs[0])) EXPECT_EQ(h->curveAttr, 1u);
    EXPECT_EQ(doc.blockDefs[0].header.curveAttr, 1u);
    EXPECT_EQ(doc.lines[0].header.penStyle, 7);
    EXPECT_EQ(doc.lines[0].header.layer, 3);
    EXPECT_EQ(doc.lines[0].x2, 12.5);
    EXPECT_EQ(doc.blockDefs[0].used, 0);
}

// Every header the stamp gives curve attribute 1 is counted, nested ones included, and those
// without it are told; after the stamp none is.
TEST(CurveAttributeStamp, CountUnstampedCountsWhatTheStampChanges) {
    JwsFigure doc;
    FillEveryKind(doc, 1);
    doc.blockDefs.resize(2);
    FillEveryKind(doc.blockDefs[0], 1);
    FillEveryKind(doc.blockDefs[1], 1);
    doc.blockDefs[0].header.curveAttr = 1;
    doc.blockDefs[1].header.curveAttr = 1;
    // Per set: six entities and a dimension's nine headers; each definition's own header.
    const std::size_t all = 3 * (6 + 9) + 2;
    EXPECT_EQ(CountUnstamped(doc).entities, all);
    // FillEveryKind leaves five of a dimension's headers at 0.
    EXPECT_EQ(CountUnstamped(doc).unstamped, 3u * 5u);
    doc.blockDefs[1].dims[0].auxLine2.header.curveAttr = 1;
    doc.blockDefs[1].header.curveAttr = 0;
    doc.texts[0].header.curveAttr = 2;
    EXPECT_EQ(CountUnstamped(doc).unstamped, 3u * 5u - 1u + 1u + 1u);
    StampCurveAttribute(doc);
    EXPECT_TRUE(CountUnstamped(doc).FullyStamped());
    EXPECT_EQ(CountUnstamped(doc).entities, all);
}

TEST(CurveAttributeStamp, EmptyDocumentStaysEmpty) {
    JwsFigure doc;
    StampCurveAttribute(doc);
    EXPECT_EQ(doc.ElementCount(), 0u);
    EXPECT_TRUE(doc.blockDefs.empty());
}

}  // namespace
}  // namespace morvane
