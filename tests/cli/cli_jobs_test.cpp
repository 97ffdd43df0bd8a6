// morvane-cli -j N: several files converted at once print the same report, end with the same
// status and leave the same files, byte for byte, as one file after another (-j 1), on a tree
// where files meet: two sources with one target, a source that an earlier entry writes, a file
// listed twice and under another name, and a large figure that later files overtake; and on a
// folder tree mirrored into the destination, converted, tried (-n) and checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;
using testing::ScratchFolder;

const fs::path kCli = MORVANE_CLI;
const fs::path kExamples = MORVANE_EXAMPLES;

void Copy(const char* example, const fs::path& as) {
    fs::create_directories(as.parent_path());
    fs::copy_file(kExamples / example, as, fs::copy_options::overwrite_existing);
}

// The tree in root, and the arguments naming it from there.
std::vector<std::string> MakeTree(const fs::path& root) {
    fs::create_directories(root / "in");
    fs::create_directories(root / "out");
    const auto made = RunCli(MORVANE_MAKE_JWS_FIGURE, root, {"300000", "600", (fs::path("in") / "large.jws").string()});
    EXPECT_EQ(made.exitStatus, 0) << made.err;
    for (int i = 0; i < 20; ++i) {
        Copy(i % 2 == 0 ? "door-v600.jws" : "door-v420.jws", root / "in" / ("door-" + std::to_string(i) + ".jws"));
    }
    Copy("door-v420.jws", root / "out" / "large.jws");
    Copy("door-v420.jws", root / "in" / "x.jws");
    Copy("door-v600.jws", root / "other" / "x.jws");
    Copy("door-v600.jws", root / "in" / "twice.jws");
    fs::create_hard_link(root / "in" / "twice.jws", root / "in" / "twice-link.jws");
    Copy("window.jwk", root / "in" / "window.jwk");
    Copy("door-v600.jws", root / "in" / "fresh.jws");
    return {"-d",
            "out",
            "in/large.jws",
            "out/large.jws",
            "in/door-0.jws",
            "in/x.jws",
            "in/door-1.jws",
            "other/x.jws",
            "in/twice.jws",
            "in/door-2.jws",
            "in/twice.jws",
            "in/twice-link.jws",
            "in/window.jwk",
            "in/door-3.jws",
            "in/fresh.jws",
            "out/fresh.jws",
            "in/door-4.jws",
            "in/door-5.jws",
            "in/door-6.jws",
            "in/door-7.jws",
            "in/door-8.jws",
            "in/door-9.jws",
            "in/door-10.jws",
            "in/door-11.jws",
            "in/door-12.jws",
            "in/door-13.jws",
            "in/door-14.jws",
            "in/door-15.jws",
            "in/door-16.jws",
            "in/door-17.jws",
            "in/door-18.jws",
            "in/door-19.jws"};
}

TEST(CliJobs, SeveralFilesAtOnceGiveTheReportAndFilesOfOneAfterAnother) {
    ScratchFolder dir;
    std::vector<std::string> arguments = MakeTree(dir / "one");
    arguments.insert(arguments.begin(), {"-j", "1"});
    const auto oneAtATime = RunCli(kCli, dir / "one", arguments);
    ASSERT_EQ(oneAtATime.exitStatus, 1) << oneAtATime.out << oneAtATime.err;  // some entries fail
    for (const char* jobs : {"8", "3"}) {
        const fs::path root = dir / (std::string("jobs-") + jobs);
        arguments = MakeTree(root);
        arguments.insert(arguments.begin(), {"-j", jobs});
        const auto together = RunCli(kCli, root, arguments);
        EXPECT_EQ(together.exitStatus, oneAtATime.exitStatus) << jobs;
        EXPECT_EQ(together.out, oneAtATime.out) << jobs;
        EXPECT_EQ(together.err, oneAtATime.err) << jobs;
        EXPECT_EQ(testing::Snapshot(root), testing::Snapshot(dir / "one")) << jobs;
    }
    // And without -j: one per processor.
    arguments = MakeTree(dir / "default");
    const auto byDefault = RunCli(kCli, dir / "default", arguments);
    EXPECT_EQ(byDefault.out, oneAtATime.out);
    EXPECT_EQ(testing::Snapshot(dir / "default"), testing::Snapshot(dir / "one"));
}

// A folder tree whose results mirror it under out, where subfolders are made by files converted
// at once and one target already holds its result.
void MakeFolderTree(const fs::path& root) {
    for (int i = 0; i < 12; ++i) {
        const fs::path folder = root / "drawings" / (i % 3 == 0 ? "" : i % 3 == 1 ? "a" : "b/c");
        Copy(i % 2 == 0 ? "door-v600.jws" : "door-v420.jws", folder / ("door-" + std::to_string(i) + ".jws"));
    }
    Copy("window.jwk", root / "drawings" / "a" / "window.jwk");
    Copy("door-v300.jws", root / "drawings" / "b" / "old.jws");
    fs::create_directories(root / "out");
}

TEST(CliJobs, AFolderTreeGivesTheReportAndFilesOfOneAfterAnotherInEveryMode) {
    for (const std::vector<std::string>& mode : std::vector<std::vector<std::string>>{{}, {"-n"}, {"--check"}}) {
        const std::string shown = mode.empty() ? "convert" : mode.front();
        ScratchFolder dir;
        std::vector<std::string> arguments = mode;
        arguments.insert(arguments.end(), {"-r", "-d", "out", "drawings"});
        if (mode.empty()) {  // a second conversion of a tree where one result is there already
            MakeFolderTree(dir / "before");
            ASSERT_EQ(RunCli(kCli, dir / "before", arguments).exitStatus, 0);
        }
        testing::CliResult oneAtATime;
        for (const char* jobs : {"1", "8"}) {
            const fs::path root = dir / jobs;
            MakeFolderTree(root);
            if (mode.empty()) fs::copy(dir / "before" / "out" / "a", root / "out" / "a", fs::copy_options::recursive);
            std::vector<std::string> withJobs = {"-j", jobs};
            withJobs.insert(withJobs.end(), arguments.begin(), arguments.end());
            const auto result = RunCli(kCli, root, withJobs);
            if (std::string(jobs) == "1") {
                oneAtATime = result;
                continue;
            }
            EXPECT_EQ(result.exitStatus, oneAtATime.exitStatus) << shown;
            EXPECT_EQ(result.out, oneAtATime.out) << shown;
            EXPECT_EQ(result.err, oneAtATime.err) << shown;
            EXPECT_EQ(testing::Snapshot(root), testing::Snapshot(dir / "1")) << shown;
        }
    }
}

TEST(CliJobs, AJobsCountOutsideOneTo32IsAUsageError) {
    ScratchFolder dir;
    Copy("door-v600.jws", dir / "a.jws");
    for (const char* jobs : {"0", "33", "many"}) {
        const auto result = RunCli(kCli, dir.path(), {"-j", jobs, "--beside", "a.jws"});
        EXPECT_EQ(result.exitStatus, 2) << jobs;
    }
    EXPECT_EQ(testing::Snapshot(dir.path()),
              std::vector<std::string>{"a.jws=" + testing::ReadText(kExamples / "door-v600.jws")});
}

}  // namespace
}  // namespace morvane
