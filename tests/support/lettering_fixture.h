#pragma once
// A drawing that shows where a painter puts the characters of a text: one line of two Japanese
// characters, "図形", each a 50-unit square standing on the x axis from 0 to 100, turned by angle
// about the origin, and (unturned only) a point below it that makes the extent's lower half. Fitted
// into 200 x 200 pixels with the default margin of 4, the unturned line fills x 4..196, y 4..100.
#include "drawing/figure_drawing.h"

namespace morvane::testing {

inline FigureDrawing TwoCharacterLine(double angle = 0) {
    FigureDrawing drawing;
    drawing.texts = {"図形"};
    DrawnText text;
    text.characterWidth = 50;
    text.characterHeight = 50;
    text.length = 100;
    text.angle = angle;
    drawing.primitives.emplace_back(text);
    if (angle == 0) {
        drawing.primitives.emplace_back(DrawnPoint{{100, -50}, {}});
        drawing.extent = Box2{0, -50, 100, 50, false};
    } else {
        for (const Point2 corner : text.Corners()) drawing.extent.Add(corner);
    }
    return drawing;
}

}  // namespace morvane::testing
