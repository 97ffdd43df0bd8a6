// The JWS route takes the stamped copy where it applies and the full road otherwise; either way
// the target ends up with the full road's bytes, and a copy that does not apply leaves the target
// as it was and no temporary file behind.
#include "run/jws_route.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "example_figures.h"
#include "figures/stamped_copy_check.h"
#include "jww/jws_figure.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::ReadAll;
using testing::ScratchFolder;
using testing::WriteAll;

std::vector<std::uint8_t> FullRoad(const std::vector<std::uint8_t>& source) {
    std::string failure;
    std::vector<std::uint8_t> bytes = FullRoadBytes(source, {}, failure);
    EXPECT_EQ(failure, "");
    return bytes;
}

struct Source {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool copied;    // the stamped copy applies
    bool readable;  // the full road reads it completely
};

std::vector<Source> Sources() {
    std::vector<std::uint8_t> trailing = examples::DoorFigureBytes(600);
    trailing.insert(trailing.end(), {0, 0, 0, 0});  // the copy learns only at the end that the writer drops them
    std::vector<std::uint8_t> cut = examples::DoorFigureBytes(600);
    cut.resize(cut.size() / 2);
    return {
        {"a figure the copy takes", examples::DoorFigureBytes(600), true, true},
        {"an old version", examples::DoorFigureBytes(300), false, true},
        {"bytes after the definitions", trailing, false, true},
        {"a figure cut short", cut, false, false},
    };
}

TEST(JwsRoute, StampedCopyReplacesTheTargetOrLeavesItAsItWas) {
    for (const Source& source : Sources()) {
        for (const bool targetExists : {false, true}) {
            SCOPED_TRACE(std::string(source.what) + (targetExists ? ", over a target" : ""));
            ScratchFolder dir;
            WriteAll(dir / "a.jws", source.bytes);
            const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
            if (targetExists) WriteAll(dir / "out.jws", old);

            EXPECT_EQ(WriteStampedCopyOf(dir / "a.jws", dir / "out.jws"), source.copied);
            if (source.copied) {
                EXPECT_EQ(ReadAll(dir / "out.jws"), FullRoad(source.bytes));
            } else if (targetExists) {
                EXPECT_EQ(ReadAll(dir / "out.jws"), old);
            } else {
                EXPECT_THAT(dir.Names(), ElementsAre("a.jws"));
            }
            if (source.copied || targetExists) {
                EXPECT_THAT(dir.Names(), ElementsAre("a.jws", "out.jws"));
            }

            JwsFigure jws;
            const FigureStep step = ConvertJwsFile(dir / "a.jws", dir / "out.jws", jws);
            EXPECT_EQ(step.outcome == FileOutcome::Converted, source.readable) << step.reason;
            if (source.readable) {
                EXPECT_EQ(ReadAll(dir / "out.jws"), FullRoad(source.bytes));
            }
        }
    }
}

}  // namespace
}  // namespace morvane
