// Files converted several at once give what the run in list order gives: the same files, byte
// for byte, and the same outcomes, reasons and backups in the same order, on a tree where files
// meet (two sources with one target, a source that an earlier entry writes, a file listed
// twice and under another name, a .jwk and a .jws sharing a backup name, a large file that later
// files overtake), and the host hears of every file on its own thread, in list order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "figures/example_figures.h"
#include "figures/figure_file.h"
#include "figures/figure_generator.h"
#include "jww/jws_figure.h"
#include "recording_host.h"
#include "run/conversion_run.h"
#include "run_figures.h"
#include "support/io_status_matchers.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using namespace morvane::testing;

// A tree under root, and the list a user would give for it.
std::vector<fs::path> MakeTree(const fs::path& root) {
    fs::create_directories(root / "in");
    fs::create_directories(root / "out");
    FigureRecipe recipe;
    recipe.entities = 40000;  // some megabytes: still under way while later entries are done
    JwsFigure large;
    GenerateFigure(recipe, large);
    EXPECT_THAT(SaveFigureFile(large, root / "in" / "large.jws", 600), Succeeds());
    for (int i = 0; i < 12; ++i) Door(root / "in" / ("door-" + std::to_string(i) + ".jws"), i % 2 == 0 ? 600 : 420);
    Door(root / "in" / "x.jws", 420);
    Door(root / "other" / "x.jws", 600);  // the same target as in/x.jws
    Door(root / "in" / "twice.jws", 600);
    fs::create_hard_link(root / "in" / "twice.jws", root / "in" / "twice-link.jws");
    Door(root / "in" / "pair.jws", 600);
    WriteAll(root / "in" / "pair.jwk", examples::WindowJwkBytes());  // pair.JWS, backup pair._JWS as pair.jws's
    Door(root / "out" / "pair.JWS", 420);
    Door(root / "out" / "pair.jws", 300);
    Door(root / "out" / "kept.jws", 300);  // replaced, kept as its backup
    Door(root / "in" / "kept.jws", 600);
    WriteText(root / "out" / "large._JWS", "an older backup");
    Door(root / "out" / "large.jws", 420);
    WriteText(root / "in" / "bad.jws", "not a figure");
    WriteText(root / "in" / "notes.txt", "not a figure name");
    Door(root / "in" / "fresh.jws", 600);
    return {
        root / "in" / "large.jws",
        root / "out" / "large.jws",  // the result of the entry before, still under way
        root / "in" / "door-0.jws",     root / "in" / "x.jws",       root / "in" / "door-1.jws",
        root / "other" / "x.jws",  // the same target as an earlier entry
        root / "in" / "twice.jws",      root / "in" / "door-2.jws",
        root / "in" / "twice.jws",       // listed twice
        root / "in" / "twice-link.jws",  // and under another name
        root / "in" / "pair.jws",       root / "in" / "pair.jwk",    root / "in" / "door-3.jws",
        root / "in" / "kept.jws",       root / "in" / "bad.jws",     root / "in" / "notes.txt",
        root / "in" / "missing.jws",    root / "in" / "fresh.jws",
        root / "out" / "fresh.jws",   // made by the entry before
        root / "out" / "door-4.jws",  // not there, and no entry makes it
        root / "in" / "door-4.jws",     root / "in" / "door-5.jws",  root / "in" / "door-6.jws",
        root / "in" / "door-7.jws",     root / "in" / "door-8.jws",
        root / "out" / "door-8.jws",  // converted in place just after its making
        root / "in" / "door-9.jws",     root / "in" / "door-10.jws", root / "in" / "door-11.jws",
        root / "in" / "gone.txt",  // no figure's name, and nothing has it
    };
}

struct RunRecord {
    std::vector<std::string> results;  // each file's outcome, reason, target and backup
    std::vector<std::string> events;   // the host's notices of files, in order
    std::vector<std::string> tree;
    bool allConverted = false;
    std::size_t entries = 0;
};

RunRecord ConvertTree(const fs::path& root, const DestinationChoice& destination, std::size_t jobs) {
    std::error_code ec;
    fs::remove_all(root, ec);
    RecordingHost host;
    host.entries = MakeTree(root);
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    host.onStatus = [&](const std::string&) { elsewhere = elsewhere || std::this_thread::get_id() != caller; };
    ConversionRun run;
    EXPECT_TRUE(run.ConvertAll(host, destination, RunOptions{.jobs = jobs}));
    EXPECT_FALSE(elsewhere) << "a notice came on another thread";
    RunRecord record;
    for (const FileResult& file : run.LastSummary().files) {
        record.results.push_back(std::to_string(file.position) + " " + std::to_string(static_cast<int>(file.outcome)) +
                                 " " + file.entry.string() + " -> " + file.target.string() + " [" +
                                 file.backup.string() + "] " + file.reason);
    }
    for (const std::string& event : host.events) {
        if (event.rfind("line ", 0) == 0 || event.rfind("status 変換中", 0) == 0) record.events.push_back(event);
    }
    record.tree = Snapshot(root);
    record.allConverted = run.LastSummary().AllConverted();
    record.entries = host.entries.size();
    return record;
}

TEST(ParallelRun, GivesTheFilesAndTheReportOfTheRunInListOrder) {
    ScratchFolder dir;
    const fs::path root = dir / "tree";
    for (const DestinationChoice& destination : {DestinationChoice{Destination::TypedFolder, root / "out"},
                                                 DestinationChoice{Destination::SourceFolder, {}}}) {
        SCOPED_TRACE(destination.kind == Destination::TypedFolder ? "into out" : "beside the sources");
        const RunRecord inOrder = ConvertTree(root, destination, 1);
        ASSERT_EQ(inOrder.results.size(), inOrder.entries);
        for (int attempt = 0; attempt < 4; ++attempt) {
            const RunRecord together = ConvertTree(root, destination, 8);
            EXPECT_EQ(together.results, inOrder.results) << "attempt " << attempt;
            EXPECT_EQ(together.events, inOrder.events) << "attempt " << attempt;
            EXPECT_EQ(together.tree, inOrder.tree) << "attempt " << attempt;
            EXPECT_EQ(together.allConverted, inOrder.allConverted);
        }
    }
}

// The tree holds what makes the comparison worth something: every kind of meeting is refused or
// passed over in list order.
TEST(ParallelRun, TheTreeMeetsItselfInEveryWay) {
    ScratchFolder dir;
    const RunRecord record = ConvertTree(dir / "tree", {Destination::TypedFolder, dir / "tree" / "out"}, 8);
    const auto has = [&](std::size_t position, const std::string& text) {
        return record.results.at(position - 1).find(text) != std::string::npos;
    };
    EXPECT_TRUE(has(2, "is this run's result for entry 1")) << record.results.at(1);
    EXPECT_TRUE(has(6, "holds this run's result for entry 4")) << record.results.at(5);
    EXPECT_TRUE(has(9, "the same file as entry 7")) << record.results.at(8);
    EXPECT_TRUE(has(10, "the same file as entry 7")) << record.results.at(9);
    // The backup pair.jws's conversion made; on Windows pair.JWS is pair.jws, that conversion's result.
    EXPECT_TRUE(has(12, "this run") && has(12, "for entry 11")) << record.results.at(11);
    EXPECT_TRUE(has(19, "is this run's result for entry 18")) << record.results.at(18);
    EXPECT_TRUE(has(20, "not found")) << record.results.at(19);
    EXPECT_TRUE(has(30, "not found")) << record.results.at(29);
}

// The reason of each entry of a run into the folder out.
std::vector<std::string> ReasonsOfRun(std::vector<fs::path> entries, const fs::path& out, std::size_t jobs) {
    RecordingHost host;
    host.entries = std::move(entries);
    ConversionRun run;
    EXPECT_TRUE(run.ConvertAll(host, {Destination::TypedFolder, out}, RunOptions{.jobs = jobs}));
    std::vector<std::string> said;
    for (const FileResult& file : run.LastSummary().files) said.push_back(file.reason);
    return said;
}

// The target folder's names are read once, when the first file goes there: a later entry whose
// target an earlier one made after that reading still finds that result, however long after.
TEST(ParallelRun, AnEntryFindsTheResultAnEarlierOneMadeAfterTheFolderWasRead) {
    ScratchFolder dir;
    const auto outcomes = [&](std::size_t jobs) {
        std::error_code ec;
        fs::remove_all(dir / "t", ec);
        fs::create_directories(dir / "t" / "out");
        std::vector<fs::path> entries{Door(dir / "t" / "in" / "x.jws")};
        for (int i = 0; i < 60; ++i) entries.push_back(Door(dir / "t" / "in" / ("d" + std::to_string(i) + ".jws")));
        entries.push_back(Door(dir / "t" / "other" / "x.jws"));
        return ReasonsOfRun(std::move(entries), dir / "t" / "out", jobs);
    };
    const std::vector<std::string> inOrder = outcomes(1);
    ASSERT_THAT(inOrder.back(), ::testing::HasSubstr("holds this run's result for entry 1"));
    for (int attempt = 0; attempt < 4; ++attempt) EXPECT_EQ(outcomes(2), inOrder) << "attempt " << attempt;
}

// A name that nothing has when it is taken, but that a file under way makes (its backup), is
// judged in its turn, after that file: passed over as no figure file's name, not "not found".
TEST(ParallelRun, ANameAFileUnderWayMakesIsJudgedAfterIt) {
    ScratchFolder dir;
    const auto outcomes = [&](std::size_t jobs) {
        std::error_code ec;
        fs::remove_all(dir / "t", ec);
        fs::create_directories(dir / "t" / "in");
        FigureRecipe recipe;
        recipe.entities = 40000;  // still under way when the second entry is taken
        JwsFigure large;
        GenerateFigure(recipe, large);
        EXPECT_THAT(SaveFigureFile(large, dir / "t" / "in" / "large.jws", 600), Succeeds());
        Door(dir / "t" / "out" / "large.jws", 420);
        return ReasonsOfRun({dir / "t" / "in" / "large.jws", dir / "t" / "out" / "large._JWS"}, dir / "t" / "out",
                            jobs);
    };
    const std::vector<std::string> inOrder = outcomes(1);
    ASSERT_EQ(inOrder.back(), "not a figure file (its extension is neither .jws nor .jwk)");
    for (int attempt = 0; attempt < 4; ++attempt) EXPECT_EQ(outcomes(2), inOrder) << "attempt " << attempt;
}

// A file that something else puts under a target's name while the run goes on is never lost: it
// is either kept as the backup or left as it is, the conversion then failing.
TEST(ParallelRun, AFileMadeUnderATargetsNameDuringTheRunIsNeverLost) {
    ScratchFolder dir;
    RecordingHost host;
    for (int i = 0; i < 400; ++i) host.entries.push_back(Door(dir / "in" / ("door-" + std::to_string(i) + ".jws")));
    fs::create_directories(dir / "out");
    const fs::path late = dir / "out" / "door-399.jws";
    bool made = false;
    host.onStatus = [&](const std::string&) {
        if (!made) WriteText(late, "made meanwhile");
        made = true;
    };
    ConversionRun run;
    ASSERT_TRUE(run.ConvertAll(host, {Destination::TypedFolder, dir / "out"}, RunOptions{.jobs = 2}));
    // Kept as the backup when it came before the entry's look at the name; left as it is when it
    // came after that look (the entry then fails) or after the entry was converted.
    const fs::path backup = dir / "out" / "door-399._JWS";
    const bool kept = fs::exists(backup) && ReadText(backup) == "made meanwhile";
    EXPECT_TRUE(kept || ReadText(late) == "made meanwhile");
    const FileResult& last = run.LastSummary().files.back();
    if (last.outcome != FileOutcome::Converted) {
        EXPECT_THAT(last.reason, ::testing::HasSubstr("a file took the name while the figure was converted"));
    }
}

// A stop while files are under way: the files taken are finished and reported, in list order,
// none after them is started, and nothing is left half-written.
TEST(ParallelRun, AStopFinishesAndReportsTheFilesUnderWayAndStartsNoMore) {
    ScratchFolder dir;
    RecordingHost host;
    for (int i = 0; i < 600; ++i) host.entries.push_back(Door(dir / "in" / ("door-" + std::to_string(i) + ".jws")));
    fs::create_directories(dir / "out");
    host.abortKey = [](int sample) { return sample >= 2; };  // after the first look at the results
    ConversionRun run;
    ASSERT_TRUE(run.ConvertAll(host, {Destination::TypedFolder, dir / "out"}, RunOptions{.jobs = 4}));
    const RunSummary& summary = run.LastSummary();
    EXPECT_TRUE(summary.aborted);
    EXPECT_LT(summary.files.size(), host.entries.size()) << "600 files take longer than the first look";
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < summary.files.size(); ++i) {
        const FileResult& file = summary.files[i];
        EXPECT_EQ(file.position, i + 1);
        EXPECT_EQ(file.outcome, FileOutcome::Converted) << file.reason;
        const std::vector<std::uint8_t> stamped = Stamped(file.entry);
        expected.push_back(file.target.filename().string() + "=" + std::string(stamped.begin(), stamped.end()));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Snapshot(dir / "out"), expected) << "every file written is reported, and only those";
}

}  // namespace
}  // namespace morvane
