#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "figures/figure_difference.h"
#include "figures/figure_generator.h"
#include "figures/round_trip_check.h"
#include "figures/round_trip_expectation.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"

namespace morvane {
namespace {

using namespace morvane::testing;

struct Case {
    std::int32_t version;
    bool awkward;
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return "v" + std::to_string(info.param.version) + (info.param.awkward ? "Awkward" : "Plain");
}

class GeneratedFigure : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        FigureRecipe recipe;
        recipe.version = GetParam().version;
        recipe.entities = 600;
        recipe.seed = 7;
        recipe.rawAttributes = GetParam().awkward;
        recipe.awkwardBlocks = GetParam().awkward;
        GenerateFigure(recipe, figure_);
        StampCurveAttribute(figure_);
        ASSERT_THAT(figure_.SaveToBytes(written_, figure_.version), Succeeds());
    }

    JwsFigure figure_;
    std::vector<std::uint8_t> written_;
};

// The writer's changes to a figure built in memory (control bytes, "^m" pairs and out-of-range
// values that no reader produces included) are exactly the ones the oracle expects.
TEST_P(GeneratedFigure, ReadsBackAsTheWriterNormalisesIt) {
    JwsFigure back;
    ASSERT_THAT(back.LoadFromBytes(written_), Succeeds());
    JwsFigure expected;
    ExpectRoundTrip(figure_, expected);
    EXPECT_EQ(FigureDifference(expected, back), "");
}

// The checks of the round-trip fuzz target hold on the written file.
TEST_P(GeneratedFigure, WrittenFilePassesTheFuzzTargetsChecks) {
    EXPECT_EQ(LoadFailure(written_), "");
    EXPECT_EQ(RoundTripFailure(written_), "");
}

INSTANTIATE_TEST_SUITE_P(Versions, GeneratedFigure,
                         ::testing::Values(Case{230, false}, Case{300, false}, Case{350, false}, Case{351, false},
                                           Case{420, false}, Case{600, false}, Case{700, false}, Case{230, true},
                                           Case{300, true}, Case{350, true}, Case{351, true}, Case{420, true},
                                           Case{600, true}, Case{700, true}),
                         CaseName);

class PlainFigure : public ::testing::TestWithParam<std::int32_t> {};

// A plain figure holds only values the writer keeps: stamped, it comes back unchanged apart from
// the version adjustment and its one unused block definition, and its file is reproduced byte
// for byte. The benchmarks rely on this.
TEST_P(PlainFigure, StampedFigureIsReproducedExactly) {
    FigureRecipe recipe;
    recipe.version = GetParam();
    recipe.entities = 600;
    JwsFigure figure;
    GenerateFigure(recipe, figure);
    StampCurveAttribute(figure);
    std::vector<std::uint8_t> written;
    ASSERT_THAT(figure.SaveToBytes(written, figure.version), Succeeds());
    JwsFigure back;
    ASSERT_THAT(back.LoadFromBytes(written), Succeeds());
    figure.version = WrittenVersion(figure.version);
    std::erase_if(figure.blockDefs, [](const JwwBlockDefinition& def) { return def.used == 0; });
    EXPECT_EQ(FigureDifference(figure, back), "");
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(back.SaveToBytes(again, back.version));
    EXPECT_TRUE(again == written);
}

INSTANTIATE_TEST_SUITE_P(Versions, PlainFigure, ::testing::Values(230, 300, 350, 351, 420, 600, 700));

// An oracle that called everything equal would let every fuzz run pass: a change of any one
// value the file carries must be reported.
TEST(FigureDifference, ReportsAChangeOfAnyValueTheFileCarries) {
    FigureRecipe recipe;
    recipe.entities = 200;
    recipe.awkwardBlocks = true;
    JwsFigure figure;
    GenerateFigure(recipe, figure);
    const std::vector<std::pair<const char*, std::function<void(JwsFigure&)>>> changes = {
        {"base point", [](JwsFigure& d) { d.basePointY += 1; }},
        {"layer group scale", [](JwsFigure& d) { d.layerGroups[15].scale = 3; }},
        {"line end", [](JwsFigure& d) { d.lines[3].y2 += 0.5; }},
        {"arc flag", [](JwsFigure& d) { d.arcs[0].fullCircle ^= 1; }},
        {"point code", [](JwsFigure& d) { d.points[1].pointScale = -1; }},
        {"text byte", [](JwsFigure& d) { d.texts[2].text.bytes += "x"; }},
        {"font form", [](JwsFigure& d) { d.texts[0].fontName.form = TextForm::Unicode; }},
        {"dimension aux point", [](JwsFigure& d) { d.dims[0].auxPoint4.y = 9; }},
        {"dimension text", [](JwsFigure& d) { d.dims[0].dimText.text.bytes.clear(); }},
        {"solid colour", [](JwsFigure& d) { d.solids[0].color += 1; }},
        {"insertion number", [](JwsFigure& d) { d.blocks[0].blockNumber += 1; }},
        {"order", [](JwsFigure& d) { std::swap(d.order[0], d.order[1]); }},
        {"definition name", [](JwsFigure& d) { d.blockDefs[1].name.bytes = "other"; }},
        {"definition use", [](JwsFigure& d) { d.blockDefs[2].used ^= 1; }},
        {"definition entity", [](JwsFigure& d) { d.blockDefs[0].lines[0].header.layer ^= 1; }},
        {"image section", [](JwsFigure& d) { d.trailingBytes = "x"; }},
        {"definition count", [](JwsFigure& d) { d.blockDefs.pop_back(); }},
    };
    for (const auto& [what, change] : changes) {
        JwsFigure changed = figure;
        change(changed);
        EXPECT_NE(FigureDifference(figure, changed), "") << what;
    }
    EXPECT_EQ(FigureDifference(figure, JwsFigure(figure)), "");
}

}  // namespace
}  // namespace morvane
