// The GDI painter, on a bitmap: painting that stays inside its rectangle and puts the characters
// of a text in their cells, as the QtGui painter does.
#include "drawing_gdi/figure_painter_gdi.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "drawing_gdi/gdi_font.h"
#include "drawing_gdi/white_canvas.h"
#include "figures/example_figures.h"
#include "support/lettering_fixture.h"

namespace morvane::testing {
namespace {

// The drawing painted with GDI into a white 200 x 200 bitmap; its pixels, row by row from the top.
std::vector<COLORREF> Paint(const FigureDrawing& drawing, const RECT& target) {
    constexpr int kSize = 200;
    const win32::WhiteCanvas canvas(kSize);
    if (!canvas) return {};
    win32::PaintFigure(canvas.Dc(), drawing, target, win32::JapaneseFontFace());
    std::vector<COLORREF> pixels;
    pixels.reserve(std::size_t{kSize} * kSize);
    const auto* quads = static_cast<const RGBQUAD*>(canvas.Pixels());
    for (int i = 0; i < kSize * kSize; ++i) pixels.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
    return pixels;
}

// How many pixels are not white, and whether all of them lie in box (right and bottom excluded).
struct Ink {
    int pixels = 0;
    bool inside = true;
};

Ink InkOf(const std::vector<COLORREF>& pixels, const RECT& box, const std::function<bool(int x, int y)>& counted = {}) {
    Ink ink;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (pixels.at(static_cast<std::size_t>(y) * 200 + static_cast<std::size_t>(x)) == RGB(255, 255, 255))
                continue;
            if (counted && !counted(x, y)) continue;
            ++ink.pixels;
            ink.inside = ink.inside && x >= box.left && x < box.right && y >= box.top && y < box.bottom;
        }
    }
    return ink;
}

TEST(GdiFigurePainter, PaintsOnlyInsideItsRectangle) {
    const FigureDrawing door = DrawFigure(examples::DoorFigure(600));
    const RECT target{50, 60, 150, 140};
    const Ink ink = InkOf(Paint(door, target), target);
    EXPECT_GT(ink.pixels, 200);
    EXPECT_TRUE(ink.inside);
    EXPECT_EQ(InkOf(Paint(FigureDrawing{}, RECT{0, 0, 200, 200}), RECT{}).pixels, 0);
}

TEST(GdiFigurePainter, PutsTheCharactersOfATextInItsBox) {
    // 1.92 pixels a unit (the default margin of 4): the text's box is x 4..196, y 4..100.
    const std::vector<COLORREF> pixels = Paint(TwoCharacterLine(), RECT{0, 0, 200, 200});
    const RECT box{3, 3, 198, 102};
    EXPECT_TRUE(InkOf(pixels, box, [](int, int y) { return y < 150; }).inside);
    EXPECT_GT(InkOf(pixels, box, [](int x, int y) { return y < 150 && x < 100; }).pixels, 500)
        << "図 in the first cell";
    EXPECT_GT(InkOf(pixels, box, [](int x, int y) { return y < 150 && x >= 100; }).pixels, 500) << "形 in the second";
    // Turned a quarter (the base line up the picture): the characters stand in a column instead.
    const std::vector<COLORREF> turned = Paint(TwoCharacterLine(kPi / 2), RECT{0, 0, 200, 200});
    EXPECT_GT(InkOf(turned, box, [](int, int y) { return y >= 100; }).pixels, 500) << "図 in the lower cell";
    EXPECT_GT(InkOf(turned, box, [](int, int y) { return y < 100; }).pixels, 500) << "形 in the upper";
}

}  // namespace
}  // namespace morvane::testing
