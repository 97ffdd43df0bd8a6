// The QtGui painter: painting that stays inside its rectangle and puts texts where the drawing
// says.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "drawing_qt/figure_painter.h"
#include "drawing_qt/offscreen_application.h"
#include "figures/example_figures.h"
#include "support/lettering_fixture.h"

namespace morvane {
namespace {

// The number of pixels of the image that are not white, and whether all of them lie in box.
struct Ink {
    int pixels = 0;
    bool inside = true;
};

Ink InkOf(const QImage& image, const QRect& box) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(255, 255, 255)) continue;
            ++ink.pixels;
            ink.inside = ink.inside && box.contains(x, y);
        }
    }
    return ink;
}

QImage Paint(const FigureDrawing& drawing, const QRectF& target) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintFigure(painter, drawing, target);
    return image;
}

TEST(PaintFigure, PaintsOnlyInsideItsRectangle) {
    const FigureDrawing door = DrawFigure(examples::DoorFigure(600));
    const Ink ink = InkOf(Paint(door, QRectF(50, 60, 100, 80)), QRect(50, 60, 100, 80));
    EXPECT_GT(ink.pixels, 200);
    EXPECT_TRUE(ink.inside);
    EXPECT_EQ(InkOf(Paint(FigureDrawing{}, QRectF(0, 0, 200, 200)), QRect()).pixels, 0);
}

TEST(PaintFigure, PutsTheCharactersOfATextInItsBox) {
    // 1.92 pixels a unit (the default margin of 4): the text's box is x 4..196, y 4..100.
    const QImage image = Paint(testing::TwoCharacterLine(), QRectF(0, 0, 200, 200));
    const QRect box(3, 3, 195, 99);
    int first = 0, second = 0;
    bool inside = true;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (image.pixel(x, y) == qRgb(255, 255, 255)) continue;
            inside = inside && box.contains(x, y);
            (x < 100 ? first : second) += 1;
        }
    }
    EXPECT_TRUE(inside);
    EXPECT_GT(first, 500) << "図 in the first cell";
    EXPECT_GT(second, 500) << "形 in the second";
}

}  // namespace
}  // namespace morvane

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const morvane::OffscreenApplication application;
    return RUN_ALL_TESTS();
}
