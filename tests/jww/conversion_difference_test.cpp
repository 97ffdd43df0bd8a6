/*
 * Puts a source figure file through load, stamp and save, and checks that ConversionDifference
 * accepts the result but reports other changes to it. UnevenFigure makes the source bytes and
 * Converted turns them into the result. The test then damages copies of that result, one place per
 * copy, mostly at offsets WalkFigureFile found in it, and looks for the message naming the place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "figures/conversion_difference.h"
#include "figures/figure_file_layout.h"
#include "jws_fixture_builder.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"

namespace morvane {
namespace {

using namespace morvane::testing;

// Shaped as Jw_cad's figure files are: the first definition, which introduces the classes, is
// not reached; the one inserted is reached, and through it another; numbers are not dense.
JwsFixture UnevenFigure() {
    JwsFixture f(700);
    f.Count(2).NewClass("CDataSen").Line(1, 2, 3, 4, {.curveAttr = 9}).NewClass("CDataBlock").Block(26);
    // Of these four definitions the main list inserts 26, and 26 inserts 8, so 7 and 9 are dropped
    // and two remain.
    f.Count(4);
    f.NewClass("CDataList").BlockDefFixed(7).AnsiText("unreached").Count(1).Ref(1).Line(5, 6, 7, 8);
    f.Ref(5).BlockDefFixed(26).UnicodeText(u"\u56f3").Count(2).Ref(1).Line(0, 0, 1, 1).Ref(3).Block(8);
    f.Ref(5).BlockDefFixed(8).AnsiText("inner").Count(1).NewClass("CDataEnko").Arc(0, 0, 2, {.curveAttr = 3});
    f.Ref(5).BlockDefFixed(9).AnsiText("also unreached").Count(0);
    return f;
}

std::vector<std::uint8_t> Converted(const std::vector<std::uint8_t>& source) {
    JwsFigure doc;
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
    // returning bytes cannot do.
    EXPECT_THAT(doc.LoadFromBytes(source), Succeeds());
    StampCurveAttribute(doc);
    std::vector<std::uint8_t> out;
    EXPECT_THAT(doc.SaveToBytes(out, doc.version), Succeeds());
    return out;
}

TEST(ConversionDifference, AcceptsTheConversionsOwnChangesOnly) {
    const std::vector<std::uint8_t> source = UnevenFigure().bytes;
    const std::vector<std::uint8_t> converted = Converted(source);
    ASSERT_EQ(ConversionDifference(source, converted), "");
    EXPECT_EQ(UnstampedPlace(converted), "");
    EXPECT_NE(UnstampedPlace(source), "");
    const FileLayout layout = WalkFigureFile(converted);
    ASSERT_EQ(layout.failure, "");
    ASSERT_EQ(layout.definitions.size(), 2u);
    ASSERT_EQ(layout.entities.size(), 2u);

    // Every other change of the converted file is reported, and named.
    using Change = std::function<void(std::vector<std::uint8_t>&)>;
    // Both offsets are where an entity's header starts, with its curve attribute. Four bytes of
    // that and one of pen style put the pen colour at +5; colour and width, two bytes each, put
    // the layer at +9.
    const std::size_t line = layout.entities[0].headers[0];
    const std::size_t arc = layout.definitions[1].entities[0].headers[0];
    const struct {
        const char* what;
        Change change;
        const char* reported;
    } cases[] = {
        {"curve attribute", [&](auto& b) { b[line] = 2; }, "curve attribute written as 2"},
        {"pen colour", [&](auto& b) { b[line + 5] = 3; }, "entity 1 of 2 (CDataSen): pen colour 1 written as 3"},
        {"layer in a definition", [&](auto& b) { b[arc + 9] = 4; }, "of block definition 2 of 2 (number 8"},
        {"coordinate", [&](auto& b) { b[line + 20] ^= 1; }, "byte 20 of its body"},
        {"filler", [&](auto& b) { b[20] = 0; }, "header byte 20 (filler)"},
        {"insertion number", [&](auto& b) { b[layout.entities[1].numberAt] = 1; }, "block number 26 written as 1"},
        {"definition name", [&](auto& b) { b[layout.definitions[1].end - 1] = 'X'; }, "block definition 2 of 2"},
        {"schema number", [&](auto& b) { b[kFileHeaderSize + 4] = 0; }, "schema number"},
        {"trailing byte", [&](auto& b) { b.push_back(0); }, "1 bytes written after the last block definition"},
        {"cut", [&](auto& b) { b.resize(b.size() - 1); }, "the result cannot be walked"},
    };
    for (const auto& c : cases) {
        // A fresh copy per case keeps earlier damage from producing the message that is looked
        // for.
        std::vector<std::uint8_t> changed = converted;
        c.change(changed);
        EXPECT_NE(ConversionDifference(source, changed).find(c.reported), std::string::npos)
            << c.what << ": " << ConversionDifference(source, changed);
    }
    // Not converted at all: the curve attributes, then the unreached definitions, are wrong.
    EXPECT_NE(ConversionDifference(source, source), "");
}

}  // namespace
}  // namespace morvane
