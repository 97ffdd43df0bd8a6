#pragma once
// A figure as a list of drawing primitives in figure coordinates, for any toolkit to paint: lines,
// elliptic arcs, points, filled quadrilaterals and texts, with block insertions expanded through
// their definitions and dimensions taken apart. A .jwk figure is drawn after its translation into
// the Jww model. The work is bounded (DrawingLimits), so a window can ask for a drawing of any
// figure without waiting long.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "drawing/pen_palette.h"
#include "drawing/plane_geometry.h"

namespace morvane {

class JwsFigure;

// What every primitive carries of its entity's attributes.
struct PenOf {
    DrawColour colour;
    std::uint16_t penColor = 0;  // the number colour came from (10 on a solid of its own colour)
    std::uint8_t penStyle = 0;   // the line type number, for toolkits that dash
    bool operator==(const PenOf&) const = default;
};

struct DrawnLine {
    Point2 from, to;
    PenOf pen;
    bool operator==(const DrawnLine&) const = default;
};

struct DrawnArc {
    EllipticArc arc;  // canonical (plane_geometry.h)
    PenOf pen;
    bool operator==(const DrawnArc&) const = default;
};

struct DrawnPoint {
    Point2 at;
    PenOf pen;
    bool operator==(const DrawnPoint&) const = default;
};

// A filled quadrilateral, corners in the order the solid gives them (a triangle repeats one).
struct DrawnSolid {
    std::array<Point2, 4> corners;
    PenOf pen;
    bool operator==(const DrawnSolid&) const = default;
};

// A line of lettering: the characters stand on the base line that starts at origin and runs in
// direction angle (radians), each characterHeight high. Each takes characterWidth plus
// characterSpacing along the line, half of both for a half-width character (SplitCharacters),
// and the line ends `length` from the origin, at the end of the last character's width
// (LaidOutLength). The text is FigureDrawing::texts[text], in UTF-8.
struct DrawnText {
    Point2 origin;
    double angle = 0;
    double characterWidth = 0, characterHeight = 0, characterSpacing = 0;
    double length = 0;
    std::size_t text = 0;
    PenOf pen;

    // The four corners of the box the lettering fills: origin, end of the base line, then the top.
    std::array<Point2, 4> Corners() const;
    bool operator==(const DrawnText&) const = default;
};

using DrawingPrimitive = std::variant<DrawnLine, DrawnArc, DrawnPoint, DrawnSolid, DrawnText>;

// How much one drawing may do. A step is one entity visited (a block insertion and each entity
// inside a definition included, each time the definition is placed), and one more for every 16
// characters of a text; every primitive comes from one step, so steps also bound the memory.
struct DrawingLimits {
    std::size_t maxSteps = 250000;
};

struct FigureDrawing {
    // In drawing order: the file's order, each block insertion replaced by its definition's
    // primitives where it stands, so later solids cover earlier lines as in Jw_cad.
    std::vector<DrawingPrimitive> primitives;
    // The texts of the DrawnText primitives, decoded once per stored text (a definition placed
    // many times shares them).
    std::vector<std::string> texts;
    // The box of all primitives (arcs by their exact bounds, texts by their corners); empty for a
    // figure with nothing to draw. The header's stored extents are not used: they may be stale.
    Box2 extent;
    // False when DrawingLimits stopped the drawing: the primitives are the figure's beginning in
    // drawing order, the extent theirs.
    bool complete = true;
    std::size_t steps = 0;
};

// The drawing of the figure. Never throws except std::bad_alloc.
//
// - Lines, arcs (EllipticArc: a full circle or ellipse when fullCircle is set), points and solids
//   as stored; a solid of pen colour 10 in its own colour (SolidOwnColour).
// - Texts decoded (DisplayText) and laid out with their stored width, height and spacing along
//   their angle. Not drawn: empty texts, image references ("^@BM..."), and texts whose stored end
//   point is their start point, which Jw_cad keeps as settings records ("Printer_PaperSize = 0"),
//   never as lettering.
// - A dimension as its line and its text; its auxiliary lines and points too when its auxMode is
//   not 0 (files of version 420 and later that use them).
// - A block insertion as its definition's entities, placed by Affine2::Placement (scaled, rotated,
//   moved), nested to any depth. The definition is the first with the insertion's number; a number
//   without a definition draws nothing, and an insertion of a definition already being drawn on
//   the way down (a cycle) is skipped, so every path ends.
// - Under a placement that scales unevenly a circle becomes an ellipse (EllipticArc::Transformed)
//   and a text takes the width and height its base line and upright get from the map; a
//   mirroring placement turns arcs around but never mirrors the lettering.
// - An entity with a number that is not finite (after placement) is left out.
FigureDrawing DrawFigure(const JwsFigure& figure, const DrawingLimits& limits = {});

}  // namespace morvane
