#pragma once
// The rules every painter of a drawing (the QtGui one, the GDI one) follows, so that a figure
// looks the same in each: how the drawing is fitted into a rectangle of device pixels, how thick
// its lines and points are, which texts are too small to letter, and where each character of a
// text stands.
#include <cstddef>
#include <string_view>
#include <vector>

#include "drawing/figure_drawing.h"
#include "drawing/plane_geometry.h"

namespace morvane {

struct FigurePaintOptions {
    double margin = 4;       // device pixels kept free on each side, at least
    double lineWidth = 1;    // device pixels, whatever the scale
    double pointSize = 2.5;  // device pixels across a point
    // Texts less high than this many device pixels are drawn as a tinted bar where their
    // characters would stand: unreadable anyway, and cheap.
    double smallestLettering = 4;
};

// The square pictures of a figure that the programs write (the thumbnailer's, morvane-cli
// --preview's): the sizes they may be asked for, in pixels a side, and how they are painted at a
// size, on white: lines one pixel wide (wider from 512 pixels on), a margin that grows with the
// picture.
inline constexpr int kSmallestPicture = 1;
inline constexpr int kLargestPicture = 4096;
FigurePaintOptions PictureOptions(int size);

// How far a flattened arc may stray from the true curve, in device pixels.
inline constexpr double kArcTolerancePixels = 0.2;
// The opacity (of 255) of the bar that stands for a text too small to letter; a bar less high
// than a pixel is a line along the text's base line instead.
inline constexpr int kSmallLetteringAlpha = 110;

// A rectangle of device pixels (y down).
struct DeviceRect {
    double left = 0, top = 0, width = 0, height = 0;
};

// The map from figure coordinates (y up) to device coordinates (y down) that puts the extent,
// centred, into the rectangle less the margin, as large as it fits without distortion. An extent
// of no width or height is fitted by its other side; a single point (or nothing) lands in the
// middle. A margin larger than the rectangle leaves it a pixel to draw in.
Affine2 FitToRectangle(const Box2& extent, const DeviceRect& target, double margin);

// One character of a text where it stands in the text's own frame (LetteringFrame): its bytes in
// the UTF-8 text, its share of the character width (TextCharacter::Share), where its cell begins
// along the base line and how wide the cell is; the cell is characterHeight high, from the base
// line up.
struct LetteringCell {
    std::size_t offset = 0, size = 0;
    double share = 1;
    double along = 0;
    double width = 0;
};

// The cells of the text's characters: each takes its share (DrawnText) of the character width
// plus the spacing, one after the other.
std::vector<LetteringCell> LetteringCells(const DrawnText& text, std::string_view utf8);

// The map from the text's own frame (x along the base line from the origin, y up) to figure
// coordinates.
Affine2 LetteringFrame(const DrawnText& text);

}  // namespace morvane
