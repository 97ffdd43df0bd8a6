// TargetOutput starting over: whatever a producer that gave up wrote (a temporary file, a
// comparison under way) is forgotten, and the next producer's bytes alone decide what becomes of
// the target. And in a run: a large figure the stamped copy streams most of the way and then
// gives up on leaves nothing of the copy behind.
#include "run/target_output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_source.h"
#include "figures/figure_generator.h"
#include "figures/stamped_copy_check.h"
#include "jww/jws_figure.h"
#include "jww/jws_grammar.h"
#include "recording_host.h"
#include "run/conversion_run.h"
#include "support/io_status_matchers.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using namespace morvane::testing;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

bool Write(TargetOutput& out, std::string_view text) { return out.Write(text.data(), text.size()); }

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TargetOutput, StartingOverForgetsTheTemporaryFileAndTheComparison) {
    struct Case {
        const char* what;
        const char* old;        // the target's content; nullptr: no target
        bool oldThroughSource;  // the run has the target open already (the source is its own target)
        const char* given_up;   // what the producer wrote before it gave up
        const char* result;     // what the next one writes
    };
    const Case cases[] = {
        {"a new target", nullptr, false, "half a copy", "the result"},
        {"a target that differs", "old content", false, "different bytes", "the result"},
        {"a target that holds the result", "the result", false, "different bytes that are longer", "the result"},
        {"a target that holds a longer result", "the result and more", false, "the", "the result"},
        {"the source as its own target", "the result", true, "the res", "the result"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const fs::path target = dir / "a.jws";
        platform::FileFacts old;
        if (c.old != nullptr) {
            WriteText(target, c.old);
            ASSERT_THAT(platform::InspectName(target, old), Succeeds());
        }
        const std::vector<std::uint8_t> oldBytes = c.old != nullptr ? Bytes(c.old) : std::vector<std::uint8_t>();
        MemorySource oldContent(oldBytes);
        platform::Folder folder;
        ASSERT_THAT(folder.Open(dir.path()), Succeeds());
        TargetOutput out(target, old, c.oldThroughSource ? &oldContent : nullptr, folder,
                         [] { return IoStatus::Success(); });

        ASSERT_TRUE(Write(out, c.given_up));
        out.StartOver();
        EXPECT_EQ(dir.Names(), c.old != nullptr ? std::vector<std::string>{"a.jws"} : std::vector<std::string>{})
            << "no temporary file is left of what was given up";
        ASSERT_TRUE(Write(out, c.result));
        ASSERT_THAT(out.Finish(), Succeeds());

        const bool same = c.old != nullptr && std::string(c.old) == c.result;
        EXPECT_EQ(out.Unchanged(), same);
        if (!same) {
            ASSERT_THAT(out.Seal(), Succeeds());
            if (c.old == nullptr) {
                // A new target's file may have no name until it is put in place.
                ASSERT_THAT(platform::Replace(out.File(), target), Succeeds());
                EXPECT_EQ(ReadAll(target), Bytes(c.result));
            } else {
                EXPECT_EQ(ReadAll(out.File().Path()), Bytes(c.result));
            }
        } else {
            EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.jws"});
        }
        if (c.old != nullptr) {
            EXPECT_EQ(ReadAll(target), Bytes(c.old)) << "the target itself is not touched";
        }
    }
}

std::vector<std::uint8_t> WithLastByteChanged(std::vector<std::uint8_t> bytes) {
    bytes.back() ^= 0x01;
    return bytes;
}

std::vector<std::uint8_t> WithMore(std::vector<std::uint8_t> bytes) {
    bytes.resize(bytes.size() + 3, 0x2E);
    return bytes;
}

// A figure of some megabytes whose last text the reader cleans: the copy streams nearly all of it
// into the run's output and gives up at the end, and the full road writes the result. Whatever
// the target held, it ends with the full road's bytes (unchanged when it held them already), with
// nothing of the copy left: no temporary file, no comparison gone astray.
TEST(TargetOutput, ACopyGivenUpAtTheEndOfALargeFigureLeavesNothingBehind) {
    FigureRecipe recipe;
    recipe.entities = 30000;
    JwsFigure doc;
    GenerateFigure(recipe, doc);
    for (auto entry = doc.order.rbegin(); entry != doc.order.rend(); ++entry) {
        if (entry->kind == kKindText) {
            doc.texts[static_cast<std::size_t>(entry->index)].text = JwwString("a^^mmb");  // read as "a^mb"
            break;
        }
    }
    std::vector<std::uint8_t> source;
    ASSERT_THAT(doc.SaveToBytes(source, 600), Succeeds());
    JwsCopyOutcome copy;
    ASSERT_EQ(StampedCopyDifference(source, {}, {}, &copy), "");
    ASSERT_EQ(copy.refusal, JwsCopyRefusal::TextCleaned);
    std::string failure;
    const std::vector<std::uint8_t> result = FullRoadBytes(source, {}, failure);
    ASSERT_EQ(failure, "");

    struct Case {
        const char* what;
        std::optional<std::vector<std::uint8_t>> old;
        FileOutcome outcome;
    };
    const Case cases[] = {
        {"no target", std::nullopt, FileOutcome::Converted},
        {"the source as the target", source, FileOutcome::Converted},
        {"the result as the target", result, FileOutcome::Unchanged},
        // The same as the result for more than a piece of comparison, then not: what matched is
        // taken from the old file into the new one.
        {"the result with its last byte changed as the target", WithLastByteChanged(result), FileOutcome::Converted},
        {"the result and more as the target", WithMore(result), FileOutcome::Converted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        WriteAll(dir / "in" / "a.jws", source);
        fs::create_directories(dir / "out");
        if (c.old) WriteAll(dir / "out" / "a.jws", *c.old);
        RecordingHost host;
        host.entries = {dir / "in" / "a.jws"};
        ConversionRun run;
        ASSERT_TRUE(run.ConvertAll(host, {Destination::TypedFolder, dir / "out"}));
        ASSERT_EQ(run.LastSummary().files.size(), 1u);
        EXPECT_EQ(run.LastSummary().files[0].outcome, c.outcome) << run.LastSummary().files[0].reason;
        EXPECT_EQ(ReadAll(dir / "out" / "a.jws"), result);
        const std::vector<std::string> names = c.outcome == FileOutcome::Converted && c.old
                                                   ? std::vector<std::string>{"a._JWS", "a.jws"}
                                                   : std::vector<std::string>{"a.jws"};
        EXPECT_EQ(NamesIn(dir / "out"), names);
        if (names.size() == 2) {
            EXPECT_EQ(ReadAll(dir / "out" / "a._JWS"), *c.old);
        }
    }
}

}  // namespace
}  // namespace morvane
