#pragma once
// Paints a figure's drawing (drawing/figure_drawing.h) with a QPainter: fitted into a rectangle
// with a margin, aspect kept, y up, lines as thin as the device allows, texts in a Japanese
// Gothic face. Any paint device works: a QImage for thumbnails, a widget later.
#include <QFont>
#include <QRectF>
#include <QTransform>

#include "drawing/figure_drawing.h"

class QPainter;

namespace morvane {

struct FigurePaintOptions {
    double margin = 4;       // device pixels kept free on each side, at least
    double lineWidth = 1;    // device pixels, whatever the scale
    double pointSize = 2.5;  // device pixels across a point
    // Texts less high than this many device pixels are drawn as a tinted bar where their
    // characters would stand: unreadable anyway, and cheap.
    double smallestLettering = 4;
};

// The map from figure coordinates to device coordinates that puts the extent, centred, into the
// rectangle less the margin, as large as it fits without distortion, y pointing up. An extent of
// no width or height is fitted by its other side; a single point (or nothing) lands in the middle.
QTransform FitToRectangle(const Box2& extent, const QRectF& target, double margin);

// The face of the texts: the first installed of the usual Japanese Gothic faces, at the pixel
// height given.
QFont FigureFont(int pixelHeight);

// Paints the drawing's primitives into target (clipped to it) in their drawing order; the
// background is the caller's. The painter's state is as before afterwards.
void PaintFigure(QPainter& painter, const FigureDrawing& drawing, const QRectF& target,
                 const FigurePaintOptions& options = {});

}  // namespace morvane
