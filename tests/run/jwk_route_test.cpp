// The JWK road of a run from a DOS figure's bytes to the Jww figure it writes: version 420,
// every entity stamped, the translation's numbers and texts kept through the file; and a DOS
// figure larger than the first piece a run reads of a file.
#include "run/jwk_route.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/byte_writer.h"
#include "jwk/jwk_figure.h"
#include "jwk/jwk_sample_figures.h"
#include "jwk/jwk_translator.h"
#include "jww/figure_matchers.h"
#include "jww/jws_figure.h"
#include "recording_host.h"
#include "run/conversion_run.h"
#include "support/io_status_matchers.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

using namespace morvane::testing;

TEST(JwkRoute, ADosFigureBecomesAStampedVersion420FigureThatReadsBackCompletely) {
    const std::vector<std::uint8_t> source = MixedFigure().Bytes();
    JwkFigure jwk;
    JwkTranslator translator;
    JwsFigure jws;
    std::vector<std::uint8_t> written;
    MemorySink sink(written);

    const FigureStep step = ProduceJwkResult(source, "b.jwk", jwk, translator, jws, sink);

    ASSERT_EQ(step.outcome, FileOutcome::Converted) << Text(Language::English, step.why);
    JwsFigure back;
    ASSERT_THAT(back.LoadFromBytes(written), Succeeds());
    EXPECT_EQ(back.signature, "JwsData");
    EXPECT_EQ(back.version, 420);
    // The extents are the DOS figure's own.
    JwkFigure dos;
    ASSERT_THAT(dos.LoadFromBytes(source), Succeeds());
    dos.ComputeExtents();
    EXPECT_EQ(back.extentMinX, dos.minX);
    EXPECT_EQ(back.extentMinY, dos.minY);
    EXPECT_EQ(back.extentMaxX, dos.maxX);
    EXPECT_EQ(back.extentMaxY, dos.maxY);
    ASSERT_EQ(back.layerGroups.size(), 16u);
    EXPECT_EQ(back.layerGroups[15].scale, 100.0);

    EXPECT_EQ(back.lines.size(), 3u);
    EXPECT_EQ(back.arcs.size(), 2u);
    EXPECT_EQ(back.texts.size(), 4u);
    EXPECT_EQ(back.points.size(), 2u);
    for (const JwwLine& line : back.lines) EXPECT_EQ(+line.header.curveAttr, 1u);
    for (const JwwArc& arc : back.arcs) EXPECT_EQ(+arc.header.curveAttr, 1u);
    for (const JwwText& text : back.texts) EXPECT_EQ(+text.header.curveAttr, 1u);
    for (const JwwPoint& point : back.points) EXPECT_EQ(+point.header.curveAttr, 1u);
    // Record for record, byte for byte, the translation the route wrote (the run empties the
    // document only afterwards): negative zeros and the narrowed singles survive the file.
    EXPECT_THAT(back, IsSameFigureAs(jws));
    EXPECT_EQ(back.texts[0].text.bytes, "\x90\x7D\x8C\x60 figure");
    EXPECT_EQ(+back.texts[1].angle, 270.0);
    EXPECT_EQ(back.texts[2].text.bytes, "^@BMpic.bmp,2,1,0");
    EXPECT_EQ(back.texts[3].text.bytes, "^@BMlogo.bmp,0.4");
    EXPECT_EQ(+back.points[1].y, 56.779999);
    EXPECT_TRUE(std::signbit(+back.points[0].x));

    // Saved again at version 420, the same bytes.
    std::vector<std::uint8_t> again;
    ASSERT_THAT(back.SaveToBytes(again, 420), Succeeds());
    EXPECT_EQ(again, written);
}

// A run reads the first 64 KiB of a file to tell its kind and the rest only for a .jwk: a figure
// of some hundred kilobytes must convert and check as its bytes do in memory.
TEST(JwkRoute, ADosFigureLargerThanTheFirstPieceIsReadWhole) {
    JwkFixtureBuilder figure;
    for (int i = 0; i < 6000; ++i) figure.Add(LineRecord{0, static_cast<float>(i), 1000, static_cast<float>(i)});
    figure.Scale("1");
    const std::vector<std::uint8_t> source = figure.Bytes();
    ASSERT_GT(source.size(), std::size_t{2} * 64 * 1024);
    std::vector<std::uint8_t> expected;
    {
        JwkFigure jwk;
        JwkTranslator translator;
        JwsFigure jws;
        MemorySink sink(expected);
        ASSERT_EQ(ProduceJwkResult(source, "big.jwk", jwk, translator, jws, sink).outcome, FileOutcome::Converted);
    }

    ScratchFolder dir;
    WriteAll(dir / "big.jwk", source);
    std::filesystem::create_directory(dir / "out");
    for (const RunMode mode : {RunMode::Convert, RunMode::Check}) {
        RecordingHost host;
        host.entries = {dir / "big.jwk"};
        ConversionRun run;
        ASSERT_TRUE(run.ConvertAll(host, {Destination::TypedFolder, dir / "out"}, mode));
        ASSERT_EQ(run.LastSummary().files.size(), 1u);
        const FileResult& result = run.LastSummary().files[0];
        EXPECT_EQ(result.outcome, mode == RunMode::Convert ? FileOutcome::Converted : FileOutcome::NotStamped)
            << result.reason;
    }
    EXPECT_EQ(ReadAll(dir / "out" / "big.JWS"), expected);
}

// A file of 113 KB whose texts all name one 65 535-byte text would write 131 MB: refused before
// anything is read into the documents, and nothing is written.
TEST(JwkRoute, AFigureOverItsMemoryBudgetWritesNothing) {
    const std::vector<std::uint8_t> source = TextsNamingOnePooledText(2000, std::string(65535, 'A')).Bytes();
    JwkFigure jwk;
    JwkTranslator translator;
    JwsFigure jws;
    std::vector<std::uint8_t> written;
    MemorySink sink(written);

    const FigureStep step = ProduceJwkResult(source, "many.jwk", jwk, translator, jws, sink);

    EXPECT_EQ(step.outcome, FileOutcome::Failed);
    EXPECT_NE(Text(Language::English, step.why).find("2000 texts"), std::string::npos)
        << Text(Language::English, step.why);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(jws.ElementCount(), 0u);
}

}  // namespace
}  // namespace morvane
