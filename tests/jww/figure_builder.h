#pragma once
// Builds figures in memory for writer and round-trip tests: every entity is appended to its list
// and named by the next order entry, as the reader leaves them.
#include <string>

#include "jww/jws_figure.h"
#include "jww_string_bytes.h"

namespace morvane::testing {

inline JwwEntityHeader Hdr(std::uint8_t penStyle = 1, std::uint16_t penColor = 1, std::uint16_t penWidth = 0,
                           std::uint16_t layer = 0, std::uint16_t layerGroup = 0, std::uint32_t curveAttr = 0) {
    return JwwEntityHeader{curveAttr, penStyle, penColor, penWidth, layer, layerGroup, 0x0102};
}

inline JwsFigure EmptyFigure(std::int32_t version) {
    JwsFigure doc;
    doc.signature = "JwsData";
    doc.version = version;
    doc.basePointX = 3;
    doc.basePointY = -4;
    doc.layerGroups.resize(16);
    for (std::size_t g = 0; g < 16; ++g) doc.layerGroups[g].scale = static_cast<double>(g) + 0.5;
    doc.headerInts = {1, 2, 3, 4, 5, 6};
    doc.headerReals = {0.5, 1.5, 2.5, 3.5, 4.5, 5.5};
    doc.extentMinX = -10;
    doc.extentMinY = -20;
    doc.extentMaxX = 30;
    doc.extentMaxY = 40;
    return doc;
}

template <class T>
T& Append(JwwEntitySet& set, std::vector<T>& list, std::int32_t kind, const T& value) {
    set.order.push_back(JwwOrderEntry{kind, static_cast<std::int32_t>(list.size())});
    return list.emplace_back(value);
}

inline JwwLine& AddLine(JwwEntitySet& set, double x1, JwwEntityHeader h = Hdr()) {
    return Append(set, set.lines, kKindLine, JwwLine{h, x1, 2, x1 + 3, 4});
}
inline JwwArc& AddArc(JwwEntitySet& set, double r, JwwEntityHeader h = Hdr()) {
    return Append(set, set.arcs, kKindArc, JwwArc{h, 1, 2, r, 0.5, 1.5, 0.25, 0.75, 0});
}
// A point without a code part reads back with scale 1 in the main list, 0 in a block definition.
inline JwwPoint& AddPoint(JwwEntitySet& set, double x, JwwEntityHeader h = Hdr(), double plainScale = 1.0) {
    const bool coded = h.penStyle == 100;
    return Append(set, set.points, kKindPoint,
                  JwwPoint{h, x, 1, 9, coded ? 42 : 0, coded ? 0.5 : 0.0, coded ? 2.0 : plainScale});
}
inline JwwText& AddText(JwwEntitySet& set, JwwString text,
                        JwwString font = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E" /* ＭＳ ゴシック */,
                        JwwEntityHeader h = Hdr()) {
    JwwText m{};
    static_cast<JwwTextFixed&>(m) = JwwTextFixed{h, 1, 2, 3, 4, 5, 2.5, 3.5, 0.5, 90};
    m.fontName = std::move(font);
    m.text = std::move(text);
    return Append(set, set.texts, kKindText, m);
}
// A dimension; below version 420 its auxiliary part is what the reader makes of a file without
// one (the dimension's attributes, point pen style 0, zero values).
inline JwwDimension& AddDimension(JwwEntitySet& set, JwwString text, std::int32_t version, JwwEntityHeader h = Hdr()) {
    JwwDimension d{};
    d.header = h;
    d.dimLine = JwwLine{h, 0, 0, 10, 0};
    static_cast<JwwTextFixed&>(d.dimText) = JwwTextFixed{h, 1, 1, 9, 1, 0, 2, 2, 0, 0};
    d.dimText.fontName = "font";
    d.dimText.text = std::move(text);
    JwwEntityHeader ph = h;
    if (version < 420) {
        d.auxLine1.header = d.auxLine2.header = h;
        ph.penStyle = 0;
        for (JwwPoint* p : {&d.auxPoint1, &d.auxPoint2, &d.auxPoint3, &d.auxPoint4}) p->header = ph;
        return Append(set, set.dims, kKindDimension, d);
    }
    d.auxMode = 2;
    d.auxLine1 = JwwLine{h, 0, 1, 0, 2};
    d.auxLine2 = JwwLine{h, 10, 1, 10, 2};
    ph.penStyle = 1;
    d.auxPoint1 = JwwPoint{ph, 1, 1, 0, 0, 0, 0};
    d.auxPoint2 = JwwPoint{ph, 2, 2, 0, 0, 0, 0};
    ph.penStyle = 100;
    d.auxPoint3 = JwwPoint{ph, 3, 3, 0, 5, 0.5, 1.5};
    d.auxPoint4 = JwwPoint{ph, 4, 4, 0, 6, 0.25, 2.5};
    return Append(set, set.dims, kKindDimension, d);
}
inline JwwSolid& AddSolid(JwwEntitySet& set, JwwEntityHeader h = Hdr()) {
    return Append(set, set.solids, kKindSolid, JwwSolid{h, 0, 0, 1, 0, 1, 1, 0, 1, h.penColor == 10 ? 0x00FF8040 : 0});
}
inline JwwBlockInsertion& AddBlock(JwwEntitySet& set, std::int32_t number, JwwEntityHeader h = Hdr()) {
    return Append(set, set.blocks, kKindBlock, JwwBlockInsertion{h, 5, 6, 1, 2, 0.5, number});
}
inline JwwBlockDefinition& AddBlockDef(JwsFigure& doc, std::int32_t number, JwwString name) {
    JwwBlockDefinition& def = doc.blockDefs.emplace_back();
    def.header = Hdr();
    def.number = number;
    def.defAttr = 7;
    def.stamp = 11;
    def.name = std::move(name);
    return def;
}

// One entity of every kind (points with and without code part, solids with and without own
// colour, texts in both forms) and two used block definitions, one reached only through the
// other. The values are what writing at `version` and reading back gives, so the figure is a
// fixed point of a round trip: numbered as the writer numbers definitions, no normalisation due.
inline JwsFigure EveryKindFigure(std::int32_t version) {
    JwsFigure doc = EmptyFigure(version);
    const std::uint16_t width = version >= 351 ? 3 : 0;
    const std::uint16_t newColor = version >= 420 ? 101 : 5;
    AddLine(doc, 1, Hdr(2, 3, width, 4, 5, 9));
    AddArc(doc, 7, Hdr(1, newColor, width));
    AddPoint(doc, 1, Hdr(1, 2, width));
    AddPoint(doc, 2, Hdr(100, 2, width));
    AddText(doc, "\x90\xA1\x96\x40 text" /* 寸法 */, "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9" /* ＭＳ 明朝 */,
            Hdr(1, 1, width));
    AddText(doc, JwwString(Utf16Bytes(u"図形-1"), TextForm::Unicode), JwwString("", TextForm::Unicode));
    AddDimension(doc, "1500", version, Hdr(1, 1, width));
    AddSolid(doc, Hdr(1, 2, width));
    AddSolid(doc, Hdr(1, 10, width));
    AddBlock(doc, 0);
    AddLine(doc, 9);
    JwwBlockDefinition& outer = AddBlockDef(doc, 0, JwwString(Utf16Bytes(u"外側@@1"), TextForm::Unicode));
    AddText(outer, "in block");
    AddDimension(outer, "20", version);
    AddBlock(outer, 1);
    JwwBlockDefinition& inner = AddBlockDef(doc, 1, "inner");
    AddArc(inner, 2);
    AddPoint(inner, 3, Hdr(), 0.0);
    if (version >= 700) doc.trailingBytes = std::string(4, '\0');
    doc.MarkUsedBlocks();
    return doc;
}

}  // namespace morvane::testing
