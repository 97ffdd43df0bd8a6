#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_bytes.h"
#include "figures/round_trip_check.h"
#include "support/io_status_matchers.h"
#include "support/shared_samples.h"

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

// whenNone: why the test skips when the folder holds no figure.
void ExpectEveryFigureRoundTrips(const fs::path& dir, const std::string& whenNone) {
    const std::vector<fs::path> files = FiguresIn(dir);
    if (files.empty()) GTEST_SKIP() << whenNone;
    for (const fs::path& file : files) {
        std::vector<std::uint8_t> bytes;
        ASSERT_THAT(ReadFileBytes(file, bytes), Succeeds()) << file;
        EXPECT_EQ(RoundTripFailure(bytes), "") << file.filename();
    }
}

// Inputs on which fuzzing once found a fault: each must load without breaking the model and
// round-trip like any other file, forever.
TEST(JwsRegressions, EveryFixtureLoadsAndRoundTrips) {
    const fs::path dir = fs::path(MORVANE_TEST_DATA) / "jws_regressions";
    ExpectEveryFigureRoundTrips(dir, "no fixtures in " + dir.string() + " yet");
}

// The seeds run in the ordinary test build too, so a reader or writer change that breaks them
// shows before a fuzz run.
TEST(JwsFuzzSeeds, EverySeedRoundTrips) {
    const fs::path dir = fs::path(MORVANE_FUZZ_CORPUS) / "fuzz_jws_load";
    ExpectEveryFigureRoundTrips(dir, "no seeds in " + dir.string());
}

TEST(JwsRealFiles, EveryRealFileRoundTrips) {
    ExpectEveryFigureRoundTrips(SharedSamplesFolder(), SharedSamplesMissing(".jws samples"));
}

}  // namespace
}  // namespace morvane
