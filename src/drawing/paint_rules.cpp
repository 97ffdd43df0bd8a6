/*
 * Turns a figure's extent and text measures into the placements a painter needs. FitToRectangle
 * yields the map from figure to device, LetteringFrame the map from a text's own frame to the
 * figure, and LetteringCells the positions inside that frame, so a painter applies the frame first
 * and the fit after it. Nothing is kept between calls.
 */
#include "drawing/paint_rules.h"

#include <algorithm>
#include <cmath>

#include "drawing/display_text.h"

namespace morvane {

FigurePaintOptions PictureOptions(int size) {
    FigurePaintOptions options;
    options.lineWidth = std::max(1.0, size / 512.0);
    options.margin = std::max(2.0, size / 32.0);
    return options;
}

Affine2 FitToRectangle(const Box2& extent, const DeviceRect& target, double margin) {
    const double room = std::max(0.0, std::min(target.width, target.height) / 2 - 1);
    // The margin is capped so that the divisions below get a positive room: a 10 by 10 rectangle
    // with margin 20 uses 4 and keeps 2 pixels.
    const double free = std::min(std::max(0.0, margin), room);
    const double width = target.width - 2 * free, height = target.height - 2 * free;
    const double extentWidth = extent.Width(), extentHeight = extent.Height();
    double scale = 1;
    if (extentWidth > 0 && extentHeight > 0) {
        scale = std::min(width / extentWidth, height / extentHeight);
    } else if (extentWidth > 0) {
        scale = width / extentWidth;
    } else if (extentHeight > 0) {
        scale = height / extentHeight;
    }
    const double centreX = extent.empty ? 0 : (extent.minX + extent.maxX) / 2;
    const double centreY = extent.empty ? 0 : (extent.minY + extent.maxY) / 2;
    const double middleX = target.left + target.width / 2, middleY = target.top + target.height / 2;
    return Affine2{scale, 0, 0, -scale, middleX - scale * centreX, middleY + scale * centreY};
}

std::vector<LetteringCell> LetteringCells(const DrawnText& text, std::string_view utf8) {
    std::vector<LetteringCell> cells;
    double along = 0;
    for (const TextCharacter& character : SplitCharacters(utf8)) {
        cells.push_back(
            {character.offset, character.size, character.Share(), along, text.characterWidth * character.Share()});
        // The step includes the spacing, the cell's width does not. With width 10 and spacing 2, a
        // half-width character fills 0 to 5 and the next cell begins at 6.
        along += (text.characterWidth + text.characterSpacing) * character.Share();
    }
    return cells;
}

Affine2 LetteringFrame(const DrawnText& text) {
    const double c = std::cos(text.angle), s = std::sin(text.angle);
    return Affine2{c, s, -s, c, text.origin.x, text.origin.y};
}

}  // namespace morvane
