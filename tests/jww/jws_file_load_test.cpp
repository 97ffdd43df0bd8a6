#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/figure_difference.h"
#include "figures/figure_generator.h"
#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

using namespace morvane::testing;

void ExpectSameLoad(const ScratchFolder& dir, const std::vector<std::uint8_t>& bytes, const std::string& what) {
    SCOPED_TRACE(what);
    WriteAll(dir / "f.jws", bytes);
    JwsFigure fromBytes;
    JwsFigure fromFile;
    const IoStatus bytesRead = fromBytes.LoadFromBytes(bytes, (dir / "f.jws").string());
    EXPECT_EQ(fromFile.LoadFromFile(dir / "f.jws"), bytesRead);
    EXPECT_EQ(FigureDifference(fromBytes, fromFile), "");
}

// LoadFromFile reads through a window of 1 MiB, LoadFromBytes from memory: a figure larger
// than the window, with a text larger than the window, must load the same either way, whole or
// cut anywhere.
TEST(JwsFileLoad, FileAndBytesLoadTheSameAcrossTheReadWindow) {
    ScratchFolder dir;
    FigureRecipe recipe;
    recipe.entities = 20000;
    recipe.awkwardBlocks = true;
    JwsFigure figure;
    GenerateFigure(recipe, figure);
    figure.texts[5].text.bytes = std::string(std::size_t{1536} * 1024, 'x');
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(figure.SaveToBytes(bytes, figure.version));
    ASSERT_GT(bytes.size(), 3u << 20);

    ExpectSameLoad(dir, bytes, "whole");
    for (const std::size_t cut : {std::size_t{100}, std::size_t{460}, std::size_t{2000}, std::size_t{1} << 20,
                                  (std::size_t{1} << 20) + 777, bytes.size() / 2, bytes.size() - 3}) {
        ExpectSameLoad(dir, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)),
                       "cut at " + std::to_string(cut));
    }
}

}  // namespace
}  // namespace morvane
