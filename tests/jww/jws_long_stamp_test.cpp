#include <gtest/gtest.h>

#include <vector>

#include "figures/figure_generator.h"
#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"

namespace morvane {
namespace {

using namespace morvane::testing;

// The top bit of a definition's stamp announces eight more stamp bytes, which the writer never
// writes. A stamp that had it (no reader leaves one, a figure built in memory may) was written as
// it stood, and the reader then took the definition's name for those bytes.
TEST(JwsWriter, DefinitionStampIsWrittenWithoutTheLongFormBit) {
    FigureRecipe recipe;
    recipe.entities = 50;
    JwsFigure figure;
    GenerateFigure(recipe, figure);
    figure.blockDefs[0].stamp = 0x80000005u;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(figure.SaveToBytes(bytes, 600));
    JwsFigure back;
    ASSERT_THAT(back.LoadFromBytes(bytes), Succeeds());
    EXPECT_EQ(back.blockDefs[0].stamp, 5u);
    EXPECT_EQ(back.blockDefs[0].name, figure.blockDefs[0].name);
}

}  // namespace
}  // namespace morvane
