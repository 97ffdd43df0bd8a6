#pragma once
// Paints a figure's drawing (drawing/figure_drawing.h) with a QPainter, by the rules every
// painter follows (drawing/paint_rules.h): fitted into a rectangle with a margin, aspect kept, y
// up, lines as thin as the device allows, texts in a Japanese Gothic face. Any paint device
// works: a QImage for thumbnails, the window's preview pane.
#include <QFont>
#include <QRectF>

#include "drawing/figure_drawing.h"
#include "drawing/paint_rules.h"

class QPainter;

namespace morvane {

// The face of the texts: the first installed of the usual Japanese Gothic faces, at the pixel
// height given.
QFont FigureFont(int pixelHeight);

// Paints the drawing's primitives into target (clipped to it) in their drawing order; the
// background is the caller's. The painter's state is as before afterwards.
void PaintFigure(QPainter& painter, const FigureDrawing& drawing, const QRectF& target,
                 const FigurePaintOptions& options = {});

}  // namespace morvane
