#pragma once
// A figure's drawing as plain C data, for handing it to code built apart from the program (the
// picture module morvane-cli loads to paint --preview pictures): arrays of fixed records and
// bytes, with no std:: type, so that the layout depends on no library's version. Any change to
// these records is a new kPictureInterfaceVersion (drawing/picture_module.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/figure_drawing.h"

extern "C" {

enum MorvanePlainKind : std::uint32_t {
    MorvanePlainLine,   // numbers: from x, y, to x, y
    MorvanePlainArc,    // numbers: centre x, y, radius, flatness, tilt, start, sweep; full
    MorvanePlainPoint,  // numbers: x, y
    MorvanePlainSolid,  // numbers: the four corners' x, y
    MorvanePlainText,   // numbers: origin x, y, angle, character width, height, spacing, length; text
};

// One primitive of the drawing: what it is, its pen, and its numbers by kind.
struct MorvanePlainPrimitive {
    std::uint32_t kind;
    std::uint8_t red, green, blue;
    std::uint8_t penStyle;
    std::uint16_t penColor;
    std::uint16_t full;  // an arc's whole-ellipse flag
    std::uint32_t unused;
    std::uint64_t text;  // a text's index into the texts
    double numbers[8];
};

// The whole drawing. Text i is the bytes from textEnds[i - 1] (0 for the first) to textEnds[i]
// of textBytes, UTF-8.
struct MorvanePlainDrawing {
    const MorvanePlainPrimitive* primitives;
    std::size_t primitiveCount;
    const char* textBytes;
    std::size_t textByteCount;
    const std::size_t* textEnds;
    std::size_t textCount;
    double extent[4];  // min x, min y, max x, max y
    std::uint8_t extentEmpty;
    std::uint8_t complete;
};

}  // extern "C"

namespace morvane {

// The plain form of a drawing, owning its arrays; View() is valid while it lives.
class PlainDrawing {
public:
    explicit PlainDrawing(const FigureDrawing& drawing);
    MorvanePlainDrawing View() const;

private:
    std::vector<MorvanePlainPrimitive> primitives_;
    std::string textBytes_;
    std::vector<std::size_t> textEnds_;
    Box2 extent_;
    bool complete_ = true;
};

// The drawing again from its plain form; false, drawing left empty, when the form is unsound: an
// unknown kind, text ends that go back or past the bytes, a text index beyond the texts.
bool DrawingFromPlain(const MorvanePlainDrawing& plain, FigureDrawing& drawing);

}  // namespace morvane
