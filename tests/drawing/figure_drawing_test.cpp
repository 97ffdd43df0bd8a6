// The drawing of a figure: what each entity becomes, block insertions expanded through their
// definitions (placed, nested, cycles cut), texts decoded and laid out, colours, the extent from
// the primitives, and the bound on the work.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "drawing/display_text.h"
#include "drawing/figure_drawing.h"
#include "jww/jws_figure.h"
#include "support/shared_samples.h"

namespace morvane {
namespace {

constexpr double kTolerance = 1e-12;

JwwEntityHeader Pen(std::uint16_t penColor = 2) { return JwwEntityHeader{0, 1, penColor, 0, 0, 0, 0}; }

// Keeps the two halves of a set in step: the order entry takes the list's size before the push,
// which is the index the entity then gets. The list has to be the one in set that kind stands for,
// or the entry would point into another list.
template <class T>
void Add(JwwEntitySet& set, std::vector<T>& list, EntityKind kind, const T& entity) {
    set.order.push_back({kind, static_cast<std::int32_t>(list.size())});
    list.push_back(entity);
}

void AddLine(JwwEntitySet& set, double x1, double y1, double x2, double y2, std::uint16_t penColor = 2) {
    Add(set, set.lines, kKindLine, JwwLine{Pen(penColor), x1, y1, x2, y2});
}

// Start and sweep are in radians. The 0.0 and 1.0 after them make an untilted, unflattened circle,
// so a tilt or flatness found in the drawing comes from a block's placement.
void AddArc(JwwEntitySet& set, double cx, double cy, double radius, double start, double sweep, bool full = false) {
    Add(set, set.arcs, kKindArc, JwwArc{Pen(), cx, cy, radius, start, sweep, 0.0, 1.0, full ? 1 : 0});
}

// The angle is in degrees, unlike the radians of Insert() and AddArc(): 90 comes out as kPi / 2 in
// the drawing. The end point must differ from the start, since a text that ends where it starts
// counts as a settings record and is not drawn.
JwwText Text(JwwString text, double x, double y, double width, double height, double spacing, double angle) {
    JwwText entity{};
    entity.header = Pen();
    entity.x1 = x;
    entity.y1 = y;
    entity.x2 = x + 1;  // anything but the start: Jw_cad's own end point is not used for drawing
    entity.y2 = y;
    entity.sizeX = width;
    entity.sizeY = height;
    entity.spacing = spacing;
    entity.angle = angle;
    entity.text = std::move(text);
    return entity;
}

void AddText(JwwEntitySet& set, const JwwText& text) { Add(set, set.texts, kKindText, text); }

// Takes a figure or a block definition as the set, which is how the tests nest blocks. The angle
// is in radians. The number is not looked up here, so an insertion may come before its definition
// or name none at all.
void Insert(JwwEntitySet& set, std::int32_t number, double x = 0, double y = 0, double scaleX = 1, double scaleY = 1,
            double angle = 0) {
    Add(set, set.blocks, kKindBlock, JwwBlockInsertion{Pen(), x, y, scaleX, scaleY, angle, number});
}

// The reference points into figure.blockDefs, and adding another definition may move the ones
// already there. The tests therefore finish filling one definition before they call Define()
// again.
JwwBlockDefinition& Define(JwsFigure& figure, std::int32_t number) {
    JwwBlockDefinition& definition = figure.blockDefs.emplace_back();
    definition.number = number;
    return definition;
}

JwsFigure Figure() {
    JwsFigure figure;
    figure.signature = "JwsData";
    figure.version = 600;
    // Stale extents, as a figure file may carry them: the drawing never reads them.
    figure.extentMinX = figure.extentMinY = -1000;
    figure.extentMaxX = figure.extentMaxY = 1000;
    return figure;
}

// Keeps the order of drawing.primitives, which the tests rely on when they index the result. The
// primitives are copied, so the drawing may be a temporary straight from DrawFigure(). A DrawnText
// holds an index into drawing.texts, though, so finding its string takes the drawing itself.
template <class T>
std::vector<T> All(const FigureDrawing& drawing) {
    std::vector<T> found;
    for (const DrawingPrimitive& primitive : drawing.primitives) {
        if (const T* p = std::get_if<T>(&primitive)) found.push_back(*p);
    }
    return found;
}

void ExpectPoint(Point2 actual, Point2 expected, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

TEST(DrawFigure, PlacesAnArcThroughItsBlockTurnedAndScaled) {
    JwsFigure figure = Figure();
    AddArc(Define(figure, 1), 1, 0, 1, 0, kPi / 2);
    AddArc(Define(figure, 2), 0, 0, 1, 0, kPi / 2);
    // Scaling by 2 takes the centre (1, 0) to (2, 0), the quarter turn to (0, 2) and the shift to
    // (10, 22). The turn is expected in the arc's tilt, so start stays 0.
    Insert(figure, 1, 10, 20, 2, 2, kPi / 2);
    Insert(figure, 2, 0, 0, 1, 2, 0);  // a circle scaled unevenly: an ellipse along y

    const FigureDrawing drawing = DrawFigure(figure);
    const std::vector<DrawnArc> arcs = All<DrawnArc>(drawing);
    ASSERT_EQ(arcs.size(), 2u);
    ExpectPoint(arcs[0].arc.centre, {10, 22});
    EXPECT_NEAR(arcs[0].arc.radius, 2, kTolerance);
    EXPECT_NEAR(arcs[0].arc.flatness, 1, kTolerance);
    EXPECT_NEAR(arcs[0].arc.tilt, kPi / 2, kTolerance);
    EXPECT_NEAR(arcs[0].arc.start, 0, kTolerance);
    EXPECT_NEAR(arcs[0].arc.sweep, kPi / 2, kTolerance);
    ExpectPoint(arcs[0].arc.StartPoint(), {10, 24}, "the old start (2, 0) placed");

    // The radius is the longer half axis, 2, which lies along y: hence the tilt of a quarter turn
    // and the flatness of 1 / 2. Angles count from that axis, so the old start (1, 0) is at 1.5
    // kPi and the sweep ends on the axis at (0, 2).
    ExpectPoint(arcs[1].arc.centre, {0, 0});
    EXPECT_NEAR(arcs[1].arc.radius, 2, kTolerance);
    EXPECT_NEAR(arcs[1].arc.flatness, 0.5, kTolerance);
    EXPECT_NEAR(arcs[1].arc.tilt, kPi / 2, kTolerance);
    EXPECT_NEAR(arcs[1].arc.start, 1.5 * kPi, kTolerance);
    EXPECT_NEAR(arcs[1].arc.sweep, kPi / 2, kTolerance);
    ExpectPoint(arcs[1].arc.EndPoint(), {0, 2}, "the old end (0, 1) placed");
    EXPECT_TRUE(drawing.complete);
}

TEST(DrawFigure, ComposesNestedPlacementsToAnyDepth) {
    JwsFigure figure = Figure();
    AddLine(Define(figure, 1), 0, 0, 1, 0);
    Insert(Define(figure, 2), 1, 5, 0, 1, 1, kPi / 2);
    // The inner placement applies first: the line becomes (5, 0) to (5, 1), then doubling and
    // shifting by 100 give (110, 100) to (110, 102).
    Insert(figure, 2, 100, 100, 2, 2);
    std::vector<DrawnLine> lines = All<DrawnLine>(DrawFigure(figure));
    ASSERT_EQ(lines.size(), 1u);
    ExpectPoint(lines[0].from, {110, 100});
    ExpectPoint(lines[0].to, {110, 102});

    // Twenty thousand definitions deep, each placing the next one step further along.
    JwsFigure deep = Figure();
    constexpr std::int32_t kDepth = 20000;
    // Definition n places n + 1, which does not exist yet at that point, so numbers have to be
    // looked up in the finished list. The 20000 shifts of 1 add up to the x of kDepth expected
    // below.
    for (std::int32_t n = 0; n < kDepth; ++n) Insert(Define(deep, n), n + 1, 1, 0);
    AddLine(Define(deep, kDepth), 0, 0, 0, 1);
    Insert(deep, 0);
    lines = All<DrawnLine>(DrawFigure(deep));
    ASSERT_EQ(lines.size(), 1u);
    ExpectPoint(lines[0].from, {kDepth, 0});
}

TEST(DrawFigure, EndsEveryPathThatComesBackToADefinitionOnIt) {
    JwsFigure figure = Figure();
    JwwBlockDefinition& first = Define(figure, 1);
    AddLine(first, 0, 0, 1, 0);
    Insert(first, 2);
    JwwBlockDefinition& second = Define(figure, 2);
    AddLine(second, 0, 5, 1, 5);
    Insert(second, 1);
    Insert(second, 2);  // itself
    Insert(figure, 1);
    Insert(figure, 2);

    const std::vector<DrawnLine> lines = All<DrawnLine>(DrawFigure(figure));
    // 1, then 2 inside it (whose 1 and 2 are on the path); then 2, then 1 inside it.
    ASSERT_EQ(lines.size(), 4u);
    // The y tells the definitions apart: 0 is the line of definition 1, 5 that of definition 2.
    // Both come out twice, because a definition is barred only while it is on the current path,
    // not once it has been drawn.
    EXPECT_EQ(lines[0].from.y, 0);
    EXPECT_EQ(lines[1].from.y, 5);
    EXPECT_EQ(lines[2].from.y, 5);
    EXPECT_EQ(lines[3].from.y, 0);
}

TEST(DrawFigure, TakesTheFirstDefinitionOfANumberAndNothingForAMissingOne) {
    JwsFigure figure = Figure();
    AddLine(Define(figure, 7), 0, 0, 1, 0);
    AddLine(Define(figure, 7), 0, 9, 1, 9);
    Insert(figure, 7);
    Insert(figure, 99);
    const FigureDrawing drawing = DrawFigure(figure);
    const std::vector<DrawnLine> lines = All<DrawnLine>(drawing);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].from.y, 0);
    EXPECT_EQ(drawing.extent, (Box2{0, 0, 1, 0, false}));
}

TEST(DrawFigure, DecodesAndLaysOutTexts) {
    JwsFigure figure = Figure();
    AddText(figure, Text("\x94\xE0" /* 扉 */, 1, 2, 3, 4, 0.5, 90));
    // The length 6 is needed because the UTF-16 bytes contain zeros: a string built from the
    // literal alone would end after the A.
    AddText(figure, Text(JwwString(std::string("A\0B\0\xF3\x56", 6) /* AB図 */, TextForm::Unicode), 0, 0, 2, 2, 1, 0));
    // Not lettering: an image reference, an empty text, and a settings record (end = start).
    AddText(figure, Text("^@BMdoor.bmp,100,50", 0, 0, 2, 2, 0, 0));
    AddText(figure, Text("", 0, 0, 2, 2, 0, 0));
    JwwText settings = Text("Printer_PaperSize = 0", 0, -1000, 3, 3, 0.5, 0);
    settings.x2 = settings.x1;
    AddText(figure, settings);

    const FigureDrawing drawing = DrawFigure(figure);
    const std::vector<DrawnText> texts = All<DrawnText>(drawing);
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(drawing.texts, (std::vector<std::string>{"扉", "AB図"}));
    ExpectPoint(texts[0].origin, {1, 2});
    EXPECT_NEAR(texts[0].angle, kPi / 2, kTolerance);
    EXPECT_EQ(texts[0].characterWidth, 3);
    EXPECT_EQ(texts[0].characterHeight, 4);
    EXPECT_EQ(texts[0].characterSpacing, 0.5);
    EXPECT_EQ(texts[0].length, 3);
    EXPECT_EQ(texts[0].text, 0u);
    EXPECT_EQ(texts[1].length, 1 + 1 + 2 + 0.5 + 0.5);  // widths, and the half spacings after A and B
    EXPECT_EQ(texts[1].text, 1u);
    // The first text stands upright from (1, 2) to the left: x from 1 - 4 to 1, y from 2 to 5.
    EXPECT_NEAR(drawing.extent.minX, -3, kTolerance);
    EXPECT_NEAR(drawing.extent.maxY, 5, kTolerance);
    EXPECT_NEAR(drawing.extent.maxX, 5, kTolerance);
}

TEST(DrawFigure, ScalesTextsWithTheirBlockAndDecodesEachStoredTextOnce) {
    JwsFigure figure = Figure();
    AddText(Define(figure, 1), Text("\x94\xE0", 1, 0, 1, 1, 0.25, 0));
    // The origin (1, 0) scales to (2, 0), turns to (0, 2) and shifts to (10, 2). Spacing runs
    // along the base line, so it takes the x scale: 0.25 becomes 0.5.
    Insert(figure, 1, 10, 0, 2, 3, kPi / 2);
    Insert(figure, 1, 0, 0, 1, 1, 0);

    const FigureDrawing drawing = DrawFigure(figure);
    const std::vector<DrawnText> texts = All<DrawnText>(drawing);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(drawing.texts.size(), 1u);
    EXPECT_EQ(texts[0].text, texts[1].text);
    ExpectPoint(texts[0].origin, {10, 2});
    EXPECT_NEAR(texts[0].angle, kPi / 2, kTolerance);
    EXPECT_NEAR(texts[0].characterWidth, 2, kTolerance);   // the base line's scale
    EXPECT_NEAR(texts[0].characterHeight, 3, kTolerance);  // the upright's
    EXPECT_NEAR(texts[0].characterSpacing, 0.5, kTolerance);
    EXPECT_NEAR(texts[0].length, 2, kTolerance);
}

TEST(DrawFigure, ColoursByPenAndSolidsByTheirOwnColour) {
    JwsFigure figure = Figure();
    // Pen colour 10 makes a solid use its own colour, which is stored lowest byte first:
    // 0x00FF8040 gives 0x40, 0x80, 0xFF. The second solid carries the same value, but there its
    // pen colour 3 decides.
    Add(figure, figure.solids, kKindSolid, JwwSolid{Pen(10), 0, 0, 1, 0, 1, 1, 0, 1, 0x00FF8040});
    Add(figure, figure.solids, kKindSolid, JwwSolid{Pen(3), 0, 0, 1, 0, 1, 1, 0, 1, 0x00FF8040});
    AddLine(figure, 0, 0, 1, 1, 105);
    AddLine(figure, 0, 0, 1, 1, 200);
    AddLine(figure, 0, 0, 1, 1, 10);

    const FigureDrawing drawing = DrawFigure(figure);
    const std::vector<DrawnSolid> solids = All<DrawnSolid>(drawing);
    const std::vector<DrawnLine> lines = All<DrawnLine>(drawing);
    ASSERT_EQ(solids.size(), 2u);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(solids[0].pen.colour, (DrawColour{0x40, 0x80, 0xFF}));
    EXPECT_EQ(solids[0].pen.penColor, 10);
    EXPECT_EQ(solids[1].pen.colour, PenColour(3));
    EXPECT_EQ(lines[0].pen.colour, PenColour(4)) << "extended yellow as the basic one";
    EXPECT_EQ(lines[1].pen.colour, kUnknownPenColour);
    EXPECT_EQ(lines[2].pen.colour, kUnknownPenColour) << "10 is a colour of solids only";
    ExpectPoint(solids[0].corners[2], {1, 1});
}

TEST(DrawFigure, DrawsADimensionAsItsLineAndTextAndItsAuxiliaryPartsWhenUsed) {
    JwsFigure figure = Figure();
    JwwDimension dimension{};
    dimension.header = Pen();
    dimension.dimLine = JwwLine{Pen(), 0, -100, 900, -100};
    dimension.dimText = Text("900", 400, -90, 2.5, 2.5, 0, 0);
    Add(figure, figure.dims, kKindDimension, dimension);
    // Add() copied the first dimension, so this change leaves that one with auxMode 0, whose
    // auxiliary parts are not drawn. The second then gives three lines, a text and four points.
    dimension.auxMode = 1;
    dimension.auxLine1 = JwwLine{Pen(), 0, 0, 0, -110};
    dimension.auxLine2 = JwwLine{Pen(), 900, 0, 900, -110};
    for (JwwPoint* point : {&dimension.auxPoint1, &dimension.auxPoint2, &dimension.auxPoint3, &dimension.auxPoint4})
        *point = JwwPoint{Pen(), 0, -100, 0, 0, 0, 1};
    Add(figure, figure.dims, kKindDimension, dimension);

    const FigureDrawing drawing = DrawFigure(figure);
    EXPECT_EQ(All<DrawnLine>(drawing).size(), 1u + 3u);
    EXPECT_EQ(All<DrawnText>(drawing).size(), 2u);
    EXPECT_EQ(All<DrawnPoint>(drawing).size(), 4u);
    EXPECT_EQ(drawing.texts, (std::vector<std::string>{"900", "900"}));  // each dimension its own
    EXPECT_EQ(drawing.extent.minY, -110);
}

TEST(DrawFigure, TakesTheExtentFromWhatItDrawsAndLeavesOutWhatIsNotFinite) {
    JwsFigure figure = Figure();
    AddLine(figure, 0, 0, 1, 0);
    // A quarter from (6, 0) to (5, 1). The extent follows the part drawn: the box of the full
    // circle would reach down to y = -1.
    AddArc(figure, 5, 0, 1, 0, kPi / 2);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // One coordinate that is not finite drops the whole line, although its other end is an
    // ordinary point.
    AddLine(figure, nan, 0, 1, 0);
    AddArc(figure, 0, 0, infinity, 0, 1);
    Add(figure, figure.points, kKindPoint, JwwPoint{Pen(), 2, infinity, 0, 0, 0, 1});
    Insert(Define(figure, 1), 1);
    AddLine(figure.blockDefs[0], 0, 0, 1, 1);
    // A scale that is not a number drops the whole insertion, so the finite line in definition 1
    // is not drawn either.
    Insert(figure, 1, 0, 0, nan, 1, 0);
    // Entries an interrupted read leaves: no kind, or an index beyond the list.
    figure.order.push_back({kKindNone, 0});
    figure.order.push_back({kKindLine, 99});

    const FigureDrawing drawing = DrawFigure(figure);
    EXPECT_EQ(drawing.primitives.size(), 2u);
    EXPECT_EQ(drawing.extent, (Box2{0, 0, 6, 1, false}));
    // Nothing drawn leaves the box empty, although Figure() carries stored extents of -1000 to
    // 1000.
    EXPECT_TRUE(DrawFigure(Figure()).extent.empty);
}

TEST(DrawFigure, StopsAtItsLimitAndSaysSo) {
    JwsFigure figure = Figure();
    JwwBlockDefinition& hundred = Define(figure, 1);
    for (int i = 0; i < 100; ++i) AddLine(hundred, i, 0, i, 1);
    for (int i = 0; i < 100; ++i) Insert(figure, 1, 0, i);
    // With one step for an insertion and two for a line, four whole copies take 804 of the 1000
    // steps. The fifth, at y = 4, is cut short, which gives between 400 and 500 lines and an
    // extent up to y = 5.
    FigureDrawing drawing = DrawFigure(figure, DrawingLimits{1000});
    EXPECT_FALSE(drawing.complete);
    EXPECT_LE(drawing.steps, 1000u);
    EXPECT_GT(drawing.primitives.size(), 400u);
    EXPECT_LT(drawing.primitives.size(), 500u);
    EXPECT_EQ(drawing.extent, (Box2{0, 0, 99, 5, false}));
    // Enough for the whole figure: 100 insertions at one step and 100 times 100 lines at two,
    // 20100 together.
    EXPECT_TRUE(DrawFigure(figure, DrawingLimits{100 + 2 * 100 * 100}).complete);

    // Definitions that place each other a thousand times over, three deep: a billion lines, but
    // the work ends at the limit.
    JwsFigure explosive = Figure();
    for (std::int32_t level = 0; level < 3; ++level) {
        JwwBlockDefinition& definition = Define(explosive, level);
        for (int i = 0; i < 1000; ++i) Insert(definition, level + 1, i, 0);
    }
    AddLine(Define(explosive, 3), 0, 0, 1, 0);
    Insert(explosive, 0);
    drawing = DrawFigure(explosive);
    EXPECT_FALSE(drawing.complete);
    EXPECT_LE(drawing.steps, DrawingLimits{}.maxSteps);

    // Long texts weigh by their length.
    JwsFigure wordy = Figure();
    for (int i = 0; i < 10; ++i) AddText(wordy, Text(std::string(1600, 'x'), 0, i, 1, 1, 0, 0));
    // Four texts at 102 steps make 408; a fifth would bring it to 510, past the limit of 500, and
    // is left out whole.
    drawing = DrawFigure(wordy, DrawingLimits{500});
    EXPECT_FALSE(drawing.complete);
    EXPECT_EQ(All<DrawnText>(drawing).size(), 4u);  // 1 + 100 + 1 steps each
}

// Jw_cad's own layout of every text of the real figures: the stored end point lies where the
// characters' widths and spacing put it.
TEST(DrawRealFigures, LaysOutTheTextsWhereJwCadEndsThem) {
    namespace fs = std::filesystem;
    std::size_t files = 0, checked = 0;
    for (const fs::path& folder : {testing::SharedSamplesFolder(), testing::SharedFiguresFolder()}) {
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".jws" && extension != ".JWS") continue;
            JwsFigure figure;
            ASSERT_TRUE(figure.LoadFromFile(entry.path())) << entry.path();
            const FigureDrawing drawing = DrawFigure(figure);
            EXPECT_TRUE(drawing.complete) << entry.path();
            EXPECT_FALSE(drawing.extent.empty) << entry.path();
            ++files;
            // Works on figures and definitions alike. A definition's texts are compared as stored,
            // without a placement, so no scale has to be undone.
            const auto check = [&](const JwwEntitySet& set) {
                for (const JwwText& text : set.texts) {
                    const double stored = std::hypot(text.x2 - text.x1, text.y2 - text.y1);
                    // Settings records end where they start and so have no length to compare.
                    if (stored == 0) continue;
                    const double laid =
                        LaidOutLength(SplitCharacters(DisplayText(text.text)), text.sizeX, text.spacing);
                    EXPECT_NEAR(laid, stored, 1e-3 * stored) << entry.path() << ": " << DisplayText(text.text);
                    ++checked;
                }
            };
            check(figure);
            for (const JwwBlockDefinition& definition : figure.blockDefs) check(definition);
        }
    }
    // Skipping returns at once; otherwise the count below would fail wherever the samples are not
    // there.
    if (files == 0) GTEST_SKIP() << testing::SharedSamplesMissing("figure files");
    EXPECT_GT(checked, 100u);
}

}  // namespace
}  // namespace morvane
