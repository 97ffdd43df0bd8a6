// The rules the painters share: the fit of a figure into a rectangle (exact) and the cells of a
// text's characters.
#include "drawing/paint_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvane {
namespace {

void ExpectMapped(const Affine2& map, Point2 figure, Point2 device) {
    const Point2 mapped = map.Apply(figure);
    EXPECT_NEAR(mapped.x, device.x, 1e-9) << figure.x << ", " << figure.y;
    EXPECT_NEAR(mapped.y, device.y, 1e-9) << figure.x << ", " << figure.y;
}

TEST(FitToRectangle, CentresTheExtentAsLargeAsItFitsWithYUp) {
    const DeviceRect target{0, 0, 100, 100};
    // 10 x 5 into 80 x 80: 8 pixels a unit, the height centred.
    const Affine2 wide = FitToRectangle(Box2{0, 0, 10, 5, false}, target, 10);
    ExpectMapped(wide, {0, 0}, {10, 70});
    ExpectMapped(wide, {10, 5}, {90, 30});
    // A line of no height is fitted by its width; a point and nothing land in the middle.
    ExpectMapped(FitToRectangle(Box2{0, 3, 10, 3, false}, target, 10), {0, 3}, {10, 50});
    ExpectMapped(FitToRectangle(Box2{7, 7, 7, 7, false}, target, 10), {7, 7}, {50, 50});
    ExpectMapped(FitToRectangle(Box2{}, DeviceRect{20, 40, 10, 10}, 2), {0, 0}, {25, 45});
    // A margin larger than the rectangle leaves it a pixel to draw in.
    ExpectMapped(FitToRectangle(Box2{0, 0, 1, 1, false}, DeviceRect{0, 0, 10, 10}, 50), {1, 1}, {6, 4});
}

TEST(LetteringCells, HalfWidthCharactersTakeHalfTheWidthAndHalfTheSpacing) {
    DrawnText text;
    text.characterWidth = 4;
    text.characterSpacing = 2;
    text.angle = kPi / 2;
    text.origin = {10, 20};
    const std::vector<LetteringCell> cells = LetteringCells(text, "A図b");
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].offset, 0u);
    EXPECT_EQ(cells[1].offset, 1u);
    EXPECT_EQ(cells[1].size, 3u);
    EXPECT_EQ(cells[2].offset, 4u);
    const double along[] = {0, 3, 9}, width[] = {2, 4, 2}, share[] = {0.5, 1, 0.5};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_DOUBLE_EQ(cells[i].along, along[i]) << i;
        EXPECT_DOUBLE_EQ(cells[i].width, width[i]) << i;
        EXPECT_DOUBLE_EQ(cells[i].share, share[i]) << i;
    }
    // Turned a quarter: along the base line is up the figure, the text's up is to the left.
    ExpectMapped(LetteringFrame(text), {9, 0}, {10, 29});
    ExpectMapped(LetteringFrame(text), {0, 1}, {9, 20});
}

}  // namespace
}  // namespace morvane
