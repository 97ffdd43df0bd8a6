// The JWS route takes the stamped copy where it applies and the full road otherwise. Either way
// out ends with exactly the full road's bytes: a copy that gives up after it has streamed most of
// a file into out has out start over, since the run compares out with the target and creates a
// temporary file as bytes arrive.
#include "run/jws_route.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/byte_source.h"
#include "figures/example_figures.h"
#include "figures/figure_generator.h"
#include "figures/stamped_copy_check.h"
#include "jww/jws_figure.h"
#include "run/result_sink.h"
#include "support/io_status_matchers.h"

namespace morvane {
namespace {

using namespace morvane::testing;

std::vector<std::uint8_t> FullRoad(const std::vector<std::uint8_t>& source) {
    std::string failure;
    std::vector<std::uint8_t> bytes = FullRoadBytes(source, {}, failure);
    EXPECT_EQ(failure, "");
    return bytes;
}

// A figure of some megabytes, far more than the copy's chunks.
std::vector<std::uint8_t> LargeFigure(const std::function<void(JwsFigure&)>& change = {}) {
    FigureRecipe recipe;
    recipe.entities = 30000;
    JwsFigure doc;
    GenerateFigure(recipe, doc);
    if (change) change(doc);
    std::vector<std::uint8_t> bytes;
    EXPECT_THAT(doc.SaveToBytes(bytes, 600), Succeeds());
    return bytes;
}

struct Source {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool copied;    // the stamped copy applies
    bool readable;  // the full road reads it completely
};

std::vector<Source> Sources() {
    // "^^mm" is written as it stands and read as "^m": the copy finds it at the last text.
    std::vector<std::uint8_t> lateText = LargeFigure([](JwsFigure& doc) {
        for (auto entry = doc.order.rbegin(); entry != doc.order.rend(); ++entry) {
            if (entry->kind != kKindText) continue;
            doc.texts[static_cast<std::size_t>(entry->index)].text = JwwString("a^^mmb");
            break;
        }
    });
    std::vector<std::uint8_t> cut = LargeFigure();
    cut.resize(cut.size() * 9 / 10);
    return {
        {"a figure the copy takes", examples::DoorFigureBytes(600), true, true},
        {"a large figure the copy takes", LargeFigure(), true, true},
        {"an old version", examples::DoorFigureBytes(300), false, true},
        {"a text the reader cleans, at the end of a large figure", lateText, false, true},
        {"a large figure cut short", cut, false, false},
    };
}

// Keeps what it is given, and what it held when it was told to start over.
class RecordingResult final : public ResultSink {
public:
    bool Write(const void* data, std::size_t n) override {
        if (refuse) return false;
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        written.insert(written.end(), bytes, bytes + n);
        return true;
    }
    void StartOver() override {
        forgotten += written.size();
        written.clear();
    }
    bool refuse = false;
    std::vector<std::uint8_t> written;
    std::size_t forgotten = 0;  // bytes written before a start over
};

TEST(JwsRoute, OutEndsWithTheFullRoadsBytesAndNothingOfARefusedCopy) {
    for (const Source& source : Sources()) {
        JwsCopyOutcome copy;
        EXPECT_EQ(StampedCopyDifference(source.bytes, {}, {}, &copy), "") << source.what;
        EXPECT_EQ(copy.Copied(), source.copied)
            << source.what << ": " << Message(Language::English, RefusalMessage(copy.refusal));
        for (const bool streamed : {false, true}) {
            SCOPED_TRACE(std::string(source.what) + (streamed ? ", streamed" : ", held in memory"));
            MemorySource held(source.bytes);
            StreamedSource stream(source.bytes);
            ByteSource& from = streamed ? static_cast<ByteSource&>(stream) : held;
            JwsFigure jws;
            RecordingResult out;
            const FigureStep step = ProduceJwsResult(from, "a.jws", jws, out);
            EXPECT_EQ(step.outcome == FileOutcome::Converted, source.readable) << Text(Language::English, step.why);
            if (source.readable) {
                EXPECT_EQ(out.written, FullRoad(source.bytes));
            } else {
                EXPECT_TRUE(out.written.empty());
                EXPECT_FALSE(step.writeFailed);
            }
            // A large file the copy gives up on at its end was streamed into out most of the way.
            if (streamed && !source.copied && source.bytes.size() > 1000000) {
                EXPECT_GT(out.forgotten, 1000000u);
            }
        }
    }
}

TEST(JwsRoute, AFailedWriteIsTheWritersFailure) {
    for (const Source& source : Sources()) {
        if (!source.readable) continue;
        SCOPED_TRACE(source.what);
        StreamedSource stream(source.bytes);
        JwsFigure jws;
        RecordingResult out;
        out.refuse = true;
        const FigureStep step = ProduceJwsResult(stream, "a.jws", jws, out);
        EXPECT_EQ(step.outcome, FileOutcome::Failed);
        EXPECT_TRUE(step.writeFailed);
    }
}

}  // namespace
}  // namespace morvane
