#pragma once
// Paints a figure's drawing (drawing/figure_drawing.h) with GDI, by the rules every painter
// follows (drawing/paint_rules.h), as the QtGui painter does: fitted into a rectangle with a
// margin, aspect kept, y up; lines, flattened arcs, round points and filled solids in their
// colours; each character of a text in the Japanese Gothic face, stretched to its stored width
// and height and turned by its angle (GDI's world transform); texts too small to read as a tinted
// bar. GDI does not smooth lines; on a white ground the pictures match the Qt ones otherwise.
#include <string>

#include "drawing/figure_drawing.h"
#include "drawing/paint_rules.h"
#include "drawing_gdi/gdi_api.h"

namespace morvane::win32 {

// Paints the drawing's primitives into target (device pixels, clipped to it) in their drawing
// order; the ground is the caller's, assumed white for the tint of small texts. face: the texts'
// font face. The device context's state is as before afterwards.
void PaintFigure(HDC dc, const FigureDrawing& drawing, const RECT& target, const std::wstring& face,
                 const FigurePaintOptions& options = {});

}  // namespace morvane::win32
