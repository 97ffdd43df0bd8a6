/*
 * Works out, from a figure about to be written, the figure that reading its file must give,
 * without running the writer or the reader. Build empties the output, copies the figure's own
 * fields, then sends the main list and each used block definition through the same Entities walk.
 * An entity is copied whole and then altered in place, so a field that no method here touches is
 * expected back unchanged. The Exact account turns those alterations off but still renumbers
 * blocks and adjusts the version.
 */
#include "figures/round_trip_expectation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/sjis_cleaning.h"
#include "common/utf16_cleaning.h"
#include "jww/jws_figure.h"

namespace morvane {

namespace {

// The writer's default pen style and colour (JwsWriteOptions as the run uses them).
constexpr std::uint8_t kDefaultStyle = 1;
constexpr std::uint16_t kDefaultColor = 1;

bool InRange(unsigned v, unsigned lo, unsigned hi) { return v >= lo && v <= hi; }

// Pen styles 31..45 of lines and arcs for targets below 420; 46..62 become the default.
std::uint8_t StyleBelow420(std::uint8_t style) {
    // One entry for each style from 31 to 45, so the subscript stays within 0..14: style 36 takes
    // entry 5 and becomes 8.
    static constexpr std::array<std::uint8_t, 15> kTo = {1, 4, 3, 6, 8, 8, 2, 5, 7, 6, 6, 8, 8, 17, 17};
    if (InRange(style, 31, 45)) return kTo[static_cast<std::size_t>(style - 31)];
    if (InRange(style, 46, 62)) return kDefaultStyle;
    return style;
}

// Pen colours 101..116 for targets below 420; 117..356 become the default.
std::uint16_t ColorBelow420(std::uint16_t color) {
    static constexpr std::array<std::uint16_t, 16> kTo = {2, 8, 3, 6, 4, 5, 1, 2, 5, 8, 4, 3, 6, 5, 2, 2};
    if (InRange(color, 101, 116)) return kTo[static_cast<std::size_t>(color - 101)];
    if (InRange(color, 117, 356)) return kDefaultColor;
    return color;
}

// The mapping below 420 must come before the range checks, which judge the mapped values: style 44
// of a line becomes 17, which lies in 11..19 and stays. The header is taken by value, so the
// caller's is not changed.
JwwEntityHeader Normalised(JwwEntityHeader h, EntityKind kind, std::int32_t target) {
    const bool lineLike = kind == kKindLine || kind == kKindArc;
    if (target < 420) {
        if (lineLike) h.penStyle = StyleBelow420(h.penStyle);
        // Relies on the numeric order of the entity kinds; a kind outside this span keeps its
        // colour.
        if (kind >= kKindLine && kind <= kKindSolid) h.penColor = ColorBelow420(h.penColor);
    }
    const unsigned s = h.penStyle;
    // 0, 10, 20..30 and everything above 62 fall into the gaps, so a line of style 25 gets 1.
    if (lineLike && !(InRange(s, 1, 9) || InRange(s, 11, 19) || InRange(s, 31, 62))) h.penStyle = kDefaultStyle;
    if (kind == kKindPoint && s != 1 && s != 100) h.penStyle = 1;
    if (kind == kKindText && !InRange(s, 1, 9)) h.penStyle = 1;
    const unsigned c = h.penColor;
    // Colour 10 is allowed for solids alone, as it marks one whose own colour value is written; a
    // line of colour 10 gets 1.
    const unsigned plainTop = kind == kKindSolid ? 10 : 9;
    if (kind >= kKindLine && kind <= kKindSolid && !(InRange(c, 1, plainTop) || InRange(c, 101, 356))) {
        h.penColor = kDefaultColor;
    }
    // Out-of-range values go to 0 rather than to the nearest bound: layer 16 becomes 0, not 15.
    if (h.layer > 15) h.layer = 0;
    if (h.layerGroup > 15) h.layerGroup = 0;
    if (h.penWidth > 30000) h.penWidth = 0;
    if (target < 351) h.penWidth = 0;  // not in the file
    return h;
}

// Cleaned by the writer, stripped by the reader; with dropTempPath, "^@BM%temp%name" comes back
// as "^@BMname".
JwwString TextBack(const JwwString& text, bool dropTempPath) {
    const bool unicode = text.form == TextForm::Unicode;
    std::string written = unicode ? CleanTextForWriteUtf16(text.bytes) : CleanTextForWrite(text.bytes);
    using namespace std::string_literals;
    const std::string tempImage = unicode ? "^\0@\0B\0M\0%\0t\0e\0m\0p\0%\0"s : "^@BM%temp%"s;
    const std::size_t mark = unicode ? 8 : 4;  // "^@BM"
    // Tested on the cleaned text and applied once: "^@BM%temp%a.bmp" loses 6 bytes at offset 4 and
    // becomes "^@BMa.bmp", while a second "%temp%" right behind the first stays. In UTF-16 the cut
    // is 12 bytes at offset 8.
    if (dropTempPath && written.starts_with(tempImage)) written.erase(mark, tempImage.size() - mark);
    return JwwString(unicode ? StripControlsUtf16(written) : StripControls(written), text.form);
}

// What reading back a written figure gives. Normalising: everything the writer changes (the
// round-trip oracle). Exact: only the changes of the conversion itself, as for a figure in which
// the writer finds nothing to normalise, clean or leave out of a record.
enum class Account { Normalising, Exact };

// Keeps references to both figures, which must be different objects, since Build empties out_
// before it reads in_.
class Expectation {
public:
    Expectation(const JwsFigure& in, JwsFigure& out, Account account)
        : in_(in), out_(out), target_(WrittenVersion(in.version)), exact_(account == Account::Exact) {}

    void Build() {
        out_.Clear();
        out_.signature = in_.signature.substr(0, 7);
        out_.signature.resize(7, '\0');  // the writer fills no more than the text has
        out_.version = target_;
        out_.basePointX = in_.basePointX;
        out_.basePointY = in_.basePointY;
        out_.headerInts = in_.headerInts;
        out_.headerReals = in_.headerReals;
        out_.extentMinX = in_.extentMinX;
        out_.extentMinY = in_.extentMinY;
        out_.extentMaxX = in_.extentMaxX;
        out_.extentMaxY = in_.extentMaxY;
        out_.layerGroups = in_.layerGroups;
        Entities(in_, out_, false);
        for (const JwwBlockDefinition& def : in_.blockDefs) {
            if (!def.used) continue;
            JwwBlockDefinition& back = out_.blockDefs.emplace_back();
            back.header = Header(def.header, kKindBlockDef);
            // Taken from the usedIndex already set in the input, while back.usedIndex is counted
            // here: of three definitions used, unused, used, the two written ones get 0 and 1.
            back.number = def.usedIndex;
            back.defAttr = def.defAttr;
            back.stamp = exact_ ? def.stamp.value() : def.stamp & 0x7FFFFFFFu;
            back.name = Back(def.name, false);
            back.used = 1;
            back.usedIndex = static_cast<std::int32_t>(out_.blockDefs.size() - 1);
            Entities(def, back, true);
        }
        if (KeepsTrailingBytes()) out_.trailingBytes = in_.trailingBytes;
    }

private:
    // The bytes after the definitions go back as read, unless written across version 700 (the
    // image section begins there).
    bool KeepsTrailingBytes() const { return (target_ >= 700) == (in_.version >= 700); }

    // A written image section that holds images names them by their "^@BM%temp%" references,
    // which must then stay.
    bool DropsTempPaths() const {
        if (target_ < 700 || !KeepsTrailingBytes() || in_.trailingBytes.size() < 4) return true;
        std::uint32_t images = 0;
        std::memcpy(&images, in_.trailingBytes.data(), sizeof images);
        return images == 0;
    }

    JwwEntityHeader Header(const JwwEntityHeader& h, EntityKind kind) const {
        return exact_ ? h : Normalised(h, kind, target_);
    }
    JwwString Back(const JwwString& text, bool dropTempPath) const {
        return exact_ ? text : TextBack(text, dropTempPath);
    }

    // The first definition with the number decides, even if a later one shares it. With used
    // definitions 7 and 9 at usedIndex 0 and 1, an insertion of 9 becomes 1; one that matches an
    // unused definition keeps its number.
    std::int32_t BlockNumberFor(std::int32_t number) const {
        for (const JwwBlockDefinition& def : in_.blockDefs) {
            if (def.number == number) return def.used ? def.usedIndex : number;
        }
        return 0;
    }

    // Copies the element at index to the end of list, or returns null and appends nothing when the
    // index lies outside from. The pointer holds only until the next append to that list.
    template <class T>
    static T* Element(std::vector<T>& list, const std::vector<T>& from, std::int32_t index) {
        if (index < 0 || static_cast<std::size_t>(index) >= from.size()) return nullptr;
        return &list.emplace_back(from[static_cast<std::size_t>(index)]);
    }

    void Entities(const JwwEntitySet& in, JwwEntitySet& out, bool inBlock) const {
        for (const JwwOrderEntry& entry : in.order) {
            const auto before = static_cast<std::int32_t>(out.CountOf(entry.kind));
            if (!Entity(in, out, entry, inBlock)) continue;
            out.order.push_back(JwwOrderEntry{entry.kind, before});
        }
    }

    // True must mean that exactly one element was appended to the list of the entry's kind, since
    // Entities then adds an order entry for it.
    bool Entity(const JwwEntitySet& in, JwwEntitySet& out, const JwwOrderEntry& entry, bool inBlock) const {
        const std::int32_t i = entry.index;
        switch (entry.kind) {
            case kKindLine: {
                JwwLine* e = Element(out.lines, in.lines, i);
                if (e) e->header = Header(e->header, kKindLine);
                return e != nullptr;
            }
            case kKindArc: {
                JwwArc* e = Element(out.arcs, in.arcs, i);
                if (e) e->header = Header(e->header, kKindArc);
                return e != nullptr;
            }
            case kKindPoint: {
                JwwPoint* e = Element(out.points, in.points, i);
                if (e) Point(*e, inBlock ? 0.0 : 1.0);
                return e != nullptr;
            }
            case kKindText: {
                JwwText* e = Element(out.texts, in.texts, i);
                if (e) Text(*e, true);
                return e != nullptr;
            }
            case kKindDimension: {
                JwwDimension* e = Element(out.dims, in.dims, i);
                if (e) Dimension(*e);
                return e != nullptr;
            }
            case kKindSolid: {
                JwwSolid* e = Element(out.solids, in.solids, i);
                if (!e) return false;
                // Comes before the next test, which needs the colour as written: when normalising,
                // a solid of colour 400 has become 1 here and so loses its own colour value.
                e->header = Header(e->header, kKindSolid);
                if (!exact_ && e->header.penColor != 10) e->color = 0;  // written only under pen colour 10
                return true;
            }
            case kKindBlock: {
                JwwBlockInsertion* e = Element(out.blocks, in.blocks, i);
                if (!e) return false;
                e->header = Header(e->header, kKindBlock);
                e->blockNumber = BlockNumberFor(e->blockNumber);
                return true;
            }
            default: return false;
        }
    }

    // defaultScale: what the reader puts in pointScale when no code part follows.
    void Point(JwwPoint& p, double defaultScale) const {
        p.header = Header(p.header, kKindPoint);
        if (!exact_ && p.header.penStyle != 100) {  // the code part is written only under pen style 100
            p.pointCode = 0;
            p.pointAngle = 0;
            p.pointScale = defaultScale;
        }
    }

    void Text(JwwText& t, bool textEntity) const {
        t.header = Header(t.header, kKindText);
        t.fontName = Back(t.fontName, false);
        t.text = Back(t.text, textEntity && DropsTempPaths());
    }

    void Dimension(JwwDimension& d) const {
        d.header = Header(d.header, kKindDimension);
        d.dimLine.header = Header(d.dimLine.header, kKindLine);
        Text(d.dimText, false);
        if (exact_) return;  // as read: below 420 the reader's fill-in, stamped with the rest
        if (target_ >= 420) {
            d.auxLine1.header = Header(d.auxLine1.header, kKindLine);
            d.auxLine2.header = Header(d.auxLine2.header, kKindLine);
            for (JwwPoint* p : {&d.auxPoint1, &d.auxPoint2, &d.auxPoint3, &d.auxPoint4}) Point(*p, 0.0);
            return;
        }
        d.auxMode = 0;
        for (JwwLine* l : {&d.auxLine1, &d.auxLine2}) {
            *l = JwwLine{};
            l->header = d.header;
        }
        for (JwwPoint* p : {&d.auxPoint1, &d.auxPoint2, &d.auxPoint3, &d.auxPoint4}) {
            *p = JwwPoint{};
            p->header = d.header;
            // Set after the copy of the already normalised dimension header and not passed through
            // Header, which would turn a point's style 0 into 1.
            p->header.penStyle = 0;
        }
    }

    const JwsFigure& in_;
    JwsFigure& out_;
    const std::int32_t target_;
    const bool exact_;
};

}  // namespace

std::int32_t WrittenVersion(std::int32_t requested) {
    // Only exactly 300 moves up; 301 to 350 stay. As 300 becomes 351, its pen widths survive,
    // while a figure written at 230 loses them.
    if (requested <= 230) return 230;
    if (requested == 300) return 351;
    return requested;
}

void ExpectRoundTrip(const JwsFigure& written, JwsFigure& expected) {
    Expectation(written, expected, Account::Normalising).Build();
}

void ExpectConversion(const JwsFigure& written, JwsFigure& expected) {
    Expectation(written, expected, Account::Exact).Build();
}

}  // namespace morvane
