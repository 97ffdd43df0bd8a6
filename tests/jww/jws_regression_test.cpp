#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/file_bytes.h"
#include "figures/round_trip_check.h"
#include "support/io_status_matchers.h"

namespace morvane {
namespace {

using namespace morvane::testing;

namespace fs = std::filesystem;

// The .jws files of a folder, in name order.
std::vector<fs::path> FiguresIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".jws") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void ExpectEveryFigureRoundTrips(const fs::path& dir) {
    const std::vector<fs::path> files = FiguresIn(dir);
    if (files.empty()) GTEST_SKIP() << "no figures in " << dir;
    for (const fs::path& file : files) {
        std::vector<std::uint8_t> bytes;
        ASSERT_THAT(ReadFileBytes(file, bytes), Succeeds()) << file;
        EXPECT_EQ(RoundTripFailure(bytes), "") << file.filename();
    }
}

// Inputs on which fuzzing once found a fault: each must load without breaking the model and
// round-trip like any other file, forever.
TEST(JwsRegressions, EveryFixtureLoadsAndRoundTrips) {
    ExpectEveryFigureRoundTrips(fs::path(MORVANE_TEST_DATA) / "jws_regressions");
}

// The seeds run in the ordinary test build too, so a reader or writer change that breaks them
// shows before a fuzz run.
TEST(JwsFuzzSeeds, EverySeedRoundTrips) {
    ExpectEveryFigureRoundTrips(fs::path(MORVANE_FUZZ_CORPUS) / "fuzz_jws_load");
}

TEST(JwsRealFiles, EveryRealFileRoundTrips) { ExpectEveryFigureRoundTrips(fs::path(MORVANE_SHARED_SAMPLES)); }

}  // namespace
}  // namespace morvane
