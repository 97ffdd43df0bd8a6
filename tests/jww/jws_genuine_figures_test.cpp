// Figure files exactly as Jw_cad saved them (the shared samples' figures folder: versions 351,
// 600 and 700). The conversion must change nothing in them but the curve attributes and the
// block definitions that no insertion reaches, and converting the result again changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_bytes.h"
#include "figures/conversion_difference.h"
#include "figures/figure_difference.h"
#include "figures/round_trip_check.h"
#include "figures/round_trip_expectation.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"
#include "support/shared_samples.h"

namespace morvane {
namespace {

using namespace morvane::testing;

namespace fs = std::filesystem;

bool IsJwsName(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".jws";
}

// The .jws files of the folder (any case of the extension), in name order.
std::vector<fs::path> GenuineFigures() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(SharedFiguresFolder(), ec)) {
        if (entry.is_regular_file() && IsJwsName(entry.path())) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(JwsGenuineFigures, ConvertToTheSourceWithCurveAttributeOneAndOnlyTheReachedDefinitions) {
    const std::vector<fs::path> files = GenuineFigures();
    if (files.empty()) GTEST_SKIP() << SharedFiguresMissing("Jw_cad figure files (.jws)");
    for (const fs::path& path : files) {
        const std::string name = path.filename().string();
        std::vector<std::uint8_t> source;
        ASSERT_THAT(ReadFileBytes(path, source), Succeeds()) << name;
        JwsFigure doc;
        ASSERT_THAT(doc.LoadFromFile(path), Succeeds()) << name;
        StampCurveAttribute(doc);
        std::vector<std::uint8_t> converted;
        ASSERT_THAT(doc.SaveToBytes(converted, doc.version), Succeeds()) << name;

        // Byte for byte: the source's bytes but for curve attributes and dropped definitions.
        EXPECT_EQ(ConversionDifference(source, converted), "") << name;
        // As a figure: the stamped source without its unreached definitions, nothing normalised.
        JwsFigure back;
        ASSERT_THAT(back.LoadFromBytes(converted, name), Succeeds()) << name;
        JwsFigure expected;
        ExpectConversion(doc, expected);
        EXPECT_EQ(FigureDifference(expected, back), "") << name;
        // A second conversion of the result is the first one again.
        StampCurveAttribute(back);
        std::vector<std::uint8_t> again;
        ASSERT_THAT(back.SaveToBytes(again, back.version), Succeeds()) << name;
        EXPECT_TRUE(again == converted) << name;
        // And the fuzz targets' checks hold on the source.
        EXPECT_EQ(RoundTripFailure(source), "") << name;
    }
}

// What the folder's README says of each file, so that a reading that lost objects or took a
// trailing section for granted shows here by name.
TEST(JwsGenuineFigures, HoldWhatJwCadSaved) {
    const struct {
        const char8_t* name;
        std::int32_t version;
        std::size_t entities;
        std::size_t definitions;
        std::size_t reached;
    } files[] = {
        {u8"立面_ほぞ上.jws", 600, 9, 0, 0},   {u8"立面_A-上(3800).JWS", 600, 169, 0, 0},
        {u8"文字部品_jDE.jws", 351, 1, 23, 1}, {u8"立面_S12.jws", 700, 1, 4, 1},
        {u8"平面_1200.jws", 700, 1, 37, 1},
    };
    std::size_t found = 0;
    for (const auto& f : files) {
        const fs::path path = SharedFiguresFolder() / fs::path(f.name);
        if (!fs::exists(path)) continue;
        ++found;
        const std::string name = path.filename().string();
        JwsFigure doc;
        ASSERT_THAT(doc.LoadFromFile(path), Succeeds()) << name;
        EXPECT_EQ(doc.version, f.version) << name;
        EXPECT_EQ(doc.ElementCount(), f.entities) << name;
        EXPECT_EQ(doc.blockDefs.size(), f.definitions) << name;
        EXPECT_EQ(doc.UsedBlockCount(), f.reached) << name;
        EXPECT_EQ(doc.trailingBytes, "") << name << ": the file ends at its last block definition";
    }
    if (found == 0) GTEST_SKIP() << SharedFiguresMissing("of the five Jw_cad figure files");
}

}  // namespace
}  // namespace morvane
