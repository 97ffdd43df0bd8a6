#include <gtest/gtest.h>

#include <vector>

#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"

namespace morvane {
namespace {

using namespace morvane::testing;

// A solid's colour follows its header in the file when the header says pen colour 10. With a
// default pen colour of 10, a solid whose colour the writer cannot keep is written with 10: its
// colour must then follow too, or the reader takes the next object's bytes for it.
TEST(JwsWriter, SolidNormalisedToOwnColourPenCarriesItsColour) {
    JwsFigure doc;
    doc.signature = "JwsData";
    doc.version = 600;
    doc.layerGroups.resize(16);
    JwwSolid& solid = doc.solids.emplace_back();
    solid.header.penColor = 400;  // no pen colour a solid keeps
    solid.color = 0x123456;
    doc.lines.emplace_back().x2 = 7.5;
    doc.order = {{kKindSolid, 0}, {kKindLine, 0}};
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(doc.SaveToBytes(bytes, 600, JwsWriteOptions{.defaultPenStyle = 1, .defaultPenColor = 10}));

    JwsFigure back;
    ASSERT_THAT(back.LoadFromBytes(bytes), Succeeds());
    ASSERT_EQ(back.solids.size(), 1u);
    EXPECT_EQ(back.solids[0].header.penColor, 10);
    EXPECT_EQ(back.solids[0].color, 0x123456);
    ASSERT_EQ(back.lines.size(), 1u);
    EXPECT_EQ(back.lines[0].x2, 7.5);
}

}  // namespace
}  // namespace morvane
