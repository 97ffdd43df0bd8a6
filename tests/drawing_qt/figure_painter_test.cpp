// The QtGui painter: the fit of a figure into a rectangle (exact), and painting that stays inside
// its rectangle and puts texts where the drawing says.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "drawing_qt/figure_painter.h"
#include "drawing_qt/offscreen_application.h"
#include "example_figures.h"

namespace morvane {
namespace {

void ExpectMapped(const QTransform& map, QPointF figure, QPointF device) {
    const QPointF mapped = map.map(figure);
    EXPECT_NEAR(mapped.x(), device.x(), 1e-9) << figure.x() << ", " << figure.y();
    EXPECT_NEAR(mapped.y(), device.y(), 1e-9) << figure.x() << ", " << figure.y();
}

TEST(FitToRectangle, CentresTheExtentAsLargeAsItFitsWithYUp) {
    const QRectF target(0, 0, 100, 100);
    // 10 x 5 into 80 x 80: 8 pixels a unit, the height centred.
    const QTransform wide = FitToRectangle(Box2{0, 0, 10, 5, false}, target, 10);
    ExpectMapped(wide, {0, 0}, {10, 70});
    ExpectMapped(wide, {10, 5}, {90, 30});
    // A line of no height is fitted by its width; a point and nothing land in the middle.
    ExpectMapped(FitToRectangle(Box2{0, 3, 10, 3, false}, target, 10), {0, 3}, {10, 50});
    ExpectMapped(FitToRectangle(Box2{7, 7, 7, 7, false}, target, 10), {7, 7}, {50, 50});
    ExpectMapped(FitToRectangle(Box2{}, QRectF(20, 40, 10, 10), 2), {0, 0}, {25, 45});
    // A margin larger than the rectangle leaves it a pixel to draw in.
    ExpectMapped(FitToRectangle(Box2{0, 0, 1, 1, false}, QRectF(0, 0, 10, 10), 50), {1, 1}, {6, 4});
}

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
    // One line of two Japanese characters, each a 50-unit square, and a point below it.
    FigureDrawing drawing;
    drawing.texts = {"図形"};
    DrawnText text;
    text.characterWidth = 50;
    text.characterHeight = 50;
    text.length = 100;
    drawing.primitives.push_back(text);
    drawing.primitives.push_back(DrawnPoint{{100, -50}, {}});
    drawing.extent = Box2{0, -50, 100, 50, false};

    // 1.92 pixels a unit (the default margin of 4): the text's box is x 4..196, y 4..100.
    const QImage image = Paint(drawing, QRectF(0, 0, 200, 200));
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
