/*
 * Flattens a drawing into fixed records and joined text bytes, and rebuilds it from them. The
 * PlainDrawing constructor sends each primitive through ToPlain and View lends out the resulting
 * arrays; DrawingFromPlain checks such arrays and reads each record back through FromPlain.
 * ToPlain and FromPlain share one order of numbers for each kind, so a change to either must be
 * matched in the other.
 */
#include "drawing/plain_drawing.h"

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <variant>

namespace morvane {

// These records are read as raw memory on the other side, so a member such as a std::string must
// stop the build here. A mere reordering of fields passes these checks.
static_assert(std::is_standard_layout_v<MorvanePlainPrimitive> && std::is_trivially_copyable_v<MorvanePlainPrimitive>);
static_assert(std::is_standard_layout_v<MorvanePlainDrawing> && std::is_trivially_copyable_v<MorvanePlainDrawing>);

namespace {

// The empty braces zero the whole record first, so whatever a kind does not use, such as numbers 4
// to 7 of a line, is 0 rather than leftover memory.
MorvanePlainPrimitive Record(MorvanePlainKind kind, const PenOf& pen) {
    MorvanePlainPrimitive record{};
    record.kind = kind;
    record.red = pen.colour.red;
    record.green = pen.colour.green;
    record.blue = pen.colour.blue;
    record.penStyle = pen.penStyle;
    record.penColor = pen.penColor;
    return record;
}

PenOf Pen(const MorvanePlainPrimitive& record) {
    return PenOf{DrawColour{record.red, record.green, record.blue}, record.penColor, record.penStyle};
}

// Here i is the place of the x in numbers, not the number of the point: a solid's third corner is
// at 4. It may be 6 at most.
Point2 PointAt(const MorvanePlainPrimitive& record, std::size_t i) {
    return {record.numbers[i], record.numbers[i + 1]};
}

// One overload for each alternative of DrawingPrimitive; std::visit does not compile if a new
// alternative lacks one.
struct ToPlain {
    MorvanePlainPrimitive operator()(const DrawnLine& line) const {
        MorvanePlainPrimitive record = Record(MorvanePlainLine, line.pen);
        const double numbers[] = {line.from.x, line.from.y, line.to.x, line.to.y};
        std::copy(std::begin(numbers), std::end(numbers), record.numbers);
        return record;
    }
    MorvanePlainPrimitive operator()(const DrawnArc& arc) const {
        MorvanePlainPrimitive record = Record(MorvanePlainArc, arc.pen);
        const EllipticArc& a = arc.arc;
        const double numbers[] = {a.centre.x, a.centre.y, a.radius, a.flatness, a.tilt, a.start, a.sweep};
        std::copy(std::begin(numbers), std::end(numbers), record.numbers);
        record.full = a.full ? 1 : 0;
        return record;
    }
    MorvanePlainPrimitive operator()(const DrawnPoint& point) const {
        MorvanePlainPrimitive record = Record(MorvanePlainPoint, point.pen);
        record.numbers[0] = point.at.x;
        record.numbers[1] = point.at.y;
        return record;
    }
    MorvanePlainPrimitive operator()(const DrawnSolid& solid) const {
        MorvanePlainPrimitive record = Record(MorvanePlainSolid, solid.pen);
        // Four corners fill all eight numbers, corner 2 going to places 4 and 5.
        for (std::size_t i = 0; i < solid.corners.size(); ++i) {
            record.numbers[2 * i] = solid.corners[i].x;
            record.numbers[2 * i + 1] = solid.corners[i].y;
        }
        return record;
    }
    MorvanePlainPrimitive operator()(const DrawnText& text) const {
        MorvanePlainPrimitive record = Record(MorvanePlainText, text.pen);
        const double numbers[] = {text.origin.x,        text.origin.y,         text.angle, text.characterWidth,
                                  text.characterHeight, text.characterSpacing, text.length};
        std::copy(std::begin(numbers), std::end(numbers), record.numbers);
        record.text = text.text;
        return record;
    }
};

// The kind comes in as a bare integer, so values outside the enum reach the default case. On false
// the primitive is left as it was, and the caller discards the whole drawing.
bool FromPlain(const MorvanePlainPrimitive& record, std::size_t textCount, DrawingPrimitive& primitive) {
    const double* n = record.numbers;
    switch (record.kind) {
        case MorvanePlainLine: primitive = DrawnLine{PointAt(record, 0), PointAt(record, 2), Pen(record)}; return true;
        case MorvanePlainArc:
            primitive =
                DrawnArc{EllipticArc{PointAt(record, 0), n[2], n[3], n[4], n[5], n[6], record.full != 0}, Pen(record)};
            return true;
        case MorvanePlainPoint: primitive = DrawnPoint{PointAt(record, 0), Pen(record)}; return true;
        case MorvanePlainSolid:
            primitive = DrawnSolid{{PointAt(record, 0), PointAt(record, 2), PointAt(record, 4), PointAt(record, 6)},
                                   Pen(record)};
            return true;
        case MorvanePlainText:
            // The index is compared in its 64-bit form, before the cast, so that a large value
            // cannot shrink into a valid index where std::size_t is narrower.
            if (record.text >= textCount) return false;
            primitive = DrawnText{
                PointAt(record, 0), n[2], n[3], n[4], n[5], n[6], static_cast<std::size_t>(record.text), Pen(record)};
            return true;
        default: return false;
    }
}

}  // namespace

PlainDrawing::PlainDrawing(const FigureDrawing& drawing) : extent_(drawing.extent), complete_(drawing.complete) {
    primitives_.reserve(drawing.primitives.size());
    for (const DrawingPrimitive& primitive : drawing.primitives)
        primitives_.push_back(std::visit(ToPlain{}, primitive));
    textEnds_.reserve(drawing.texts.size());
    for (const std::string& text : drawing.texts) {
        textBytes_ += text;
        // The end is taken after appending, so an empty text repeats the end before it: "ab", ""
        // and "cde" give 2, 2 and 5.
        textEnds_.push_back(textBytes_.size());
    }
}

// Only pointers are handed over, so the view of a copied PlainDrawing must be taken from the copy.
// An empty array may give a null pointer, which DrawingFromPlain accepts along with a count of 0.
MorvanePlainDrawing PlainDrawing::View() const {
    return MorvanePlainDrawing{primitives_.data(),
                               primitives_.size(),
                               textBytes_.data(),
                               textBytes_.size(),
                               textEnds_.data(),
                               textEnds_.size(),
                               {extent_.minX, extent_.minY, extent_.maxX, extent_.maxY},
                               static_cast<std::uint8_t>(extent_.empty ? 1 : 0),
                               static_cast<std::uint8_t>(complete_ ? 1 : 0)};
}

bool DrawingFromPlain(const MorvanePlainDrawing& plain, FigureDrawing& drawing) {
    // Cleared before any check, so an early return leaves nothing of the caller's earlier drawing.
    drawing = FigureDrawing{};
    if ((plain.primitiveCount > 0 && plain.primitives == nullptr) || (plain.textCount > 0 && plain.textEnds == nullptr))
        return false;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < plain.textCount; ++i) {
        const std::size_t end = plain.textEnds[i];
        // An end before begin would make the length below wrap to a huge number: ends 4, 3 are
        // refused at the second text. Null text bytes pass only while every end is 0.
        if (end < begin || end > plain.textByteCount || (end > 0 && plain.textBytes == nullptr)) {
            drawing = FigureDrawing{};
            return false;
        }
        drawing.texts.emplace_back(plain.textBytes + begin, end - begin);
        begin = end;
    }
    // The slots start as default lines and are overwritten in order, which keeps the drawing
    // order.
    drawing.primitives.resize(plain.primitiveCount);
    for (std::size_t i = 0; i < plain.primitiveCount; ++i) {
        if (!FromPlain(plain.primitives[i], plain.textCount, drawing.primitives[i])) {
            drawing = FigureDrawing{};
            return false;
        }
    }
    // The extent is taken over as given, not computed from the primitives. The plain form has no
    // step count, so steps stays 0 after a round trip.
    drawing.extent = Box2{plain.extent[0], plain.extent[1], plain.extent[2], plain.extent[3], plain.extentEmpty != 0};
    drawing.complete = plain.complete != 0;
    return true;
}

}  // namespace morvane
