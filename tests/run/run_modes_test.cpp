// The run's two ways of only looking, and results mirrored into subfolders: a dry run takes every
// step of a conversion but writes, creates and removes nothing, and reports what the conversion
// then does; a check reads each figure and counts what is not stamped; a subfolder under the
// destination is made only there, never through a link.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "recording_host.h"
#include "run/conversion_run.h"
#include "run_figures.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::Door;
using testing::Into;
using testing::ReadAll;
using testing::RecordingHost;
using testing::ScratchFolder;
using testing::Snapshot;
using testing::Stamped;
using testing::WriteText;

// What each entry came to: its outcome, target, backup and reason.
struct Seen {
    FileOutcome outcome;
    fs::path target;
    fs::path backup;
    std::string reason;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> SeenIn(const RunSummary& summary) {
    std::vector<Seen> seen;
    for (const FileResult& f : summary.files) seen.push_back({f.outcome, f.target, f.backup, f.reason});
    return seen;
}

class RunModes : public ::testing::Test {
protected:
    ScratchFolder dir;
    RecordingHost host;
    ConversionRun run;
};

TEST_F(RunModes, ADryRunWritesNothingAndSaysWhatTheConversionThenDoes) {
    // A new target in a subfolder still to be made, an older target, a result already there, a
    // second source of one target, and what a killed run left in the destination.
    host.entries = {Door(dir / "in" / "new.jws"), Door(dir / "in" / "old.jws"), Door(dir / "in" / "same.jws"),
                    Door(dir / "A" / "x.jws", 420), Door(dir / "B" / "x.jws", 300)};
    host.subfolders = {"deep/er", "", "", "s", "s"};
    Door(dir / "out" / "old.jws", 420);
    testing::WriteAll(dir / "out" / "same.jws", Stamped(dir / "in" / "same.jws"));
    WriteText(dir / "out" / ".morvane-2000000000-7.tmp", "half a figure");
    const auto before = Snapshot(dir.path());

    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out"), RunMode::DryRun));
    EXPECT_EQ(Snapshot(dir.path()), before);
    const std::vector<Seen> dry = SeenIn(run.LastSummary());
    EXPECT_EQ(run.LastSummary().mode, RunMode::DryRun);

    host.events.clear();
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    EXPECT_EQ(SeenIn(run.LastSummary()), dry);
    EXPECT_THAT(
        dry, ::testing::ElementsAre(Seen{FileOutcome::Converted, dir / "out" / "deep/er" / "new.jws", {}, {}},
                                    Seen{FileOutcome::Converted, dir / "out" / "old.jws", dir / "out" / "old._JWS", {}},
                                    Seen{FileOutcome::Unchanged, dir / "out" / "same.jws", {}, {}},
                                    Seen{FileOutcome::Converted, dir / "out" / "s" / "x.jws", {}, {}},
                                    ::testing::Field(&Seen::outcome, FileOutcome::Failed)));
    EXPECT_EQ(ReadAll(dir / "out" / "deep" / "er" / "new.jws"), Stamped(dir / "in" / "new.jws"));
    EXPECT_FALSE(fs::exists(dir / "out" / ".morvane-2000000000-7.tmp")) << "the real run clears what was left";
}

#ifndef _WIN32
// a.jws and a.JWS are two files here but share the backup name a._JWS: the first keeps its old
// target there, so the second is refused rather than replacing that backup; the dry run, which
// makes no backup, must refuse it too.
TEST_F(RunModes, ADryRunRefusesABackupNameAnEarlierEntryWouldTake) {
    host.entries = {Door(dir / "in" / "a.jws"), Door(dir / "in" / "a.JWS", 420)};
    Door(dir / "out" / "a.jws", 300);
    Door(dir / "out" / "a.JWS", 351);
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out"), RunMode::DryRun));
    const std::vector<Seen> dry = SeenIn(run.LastSummary());

    host.events.clear();
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    EXPECT_EQ(SeenIn(run.LastSummary()), dry);
    ASSERT_EQ(dry.size(), 2u);
    EXPECT_EQ(dry[0], (Seen{FileOutcome::Converted, dir / "out" / "a.jws", dir / "out" / "a._JWS", {}}));
    EXPECT_EQ(dry[1].outcome, FileOutcome::Failed);
    EXPECT_THAT(dry[1].reason, ::testing::HasSubstr("a._JWS"));
    EXPECT_EQ(ReadAll(dir / "out" / "a._JWS"), examples::DoorFigureBytes(300));
    EXPECT_EQ(ReadAll(dir / "out" / "a.JWS"), examples::DoorFigureBytes(351));
}
#endif

#ifdef __linux__
// What work tells, run in a child process (its user and its mounts its own); nullopt when the
// child could not set up what it tries.
std::optional<std::string> ToldByChild(const std::function<std::optional<std::string>()>& work) {
    int pipe_[2];
    if (pipe(pipe_) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_[0]);
        const std::optional<std::string> told = work();
        if (!told) _exit(77);
        for (std::size_t at = 0; at < told->size();) {
            const ssize_t put = write(pipe_[1], told->data() + at, told->size() - at);
            if (put <= 0) _exit(1);
            at += static_cast<std::size_t>(put);
        }
        _exit(0);
    }
    close(pipe_[1]);
    std::string told;
    char piece[4096];
    for (ssize_t got = 0; (got = read(pipe_[0], piece, sizeof piece)) > 0;)
        told.append(piece, static_cast<std::size_t>(got));
    close(pipe_[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return told;
}

std::string Said(const RunSummary& summary) {
    std::string said;
    for (const FileResult& f : summary.files)
        said += std::to_string(static_cast<int>(f.outcome)) + " " + f.reason + "\n";
    return said;
}

// A dry run checks what the conversion needs of the folder, as far as that can be told without
// writing: the right to add files there, and a file system mounted for writing. It says what the
// conversion then says, for a new target, one to be replaced and one in a folder still to be
// made: in a folder the user may not write (another user, in a child) and on a read-only mount
// (in a mount namespace of a child's own).
TEST_F(RunModes, ADryRunSaysSoWhenTheFolderTakesNoNewFiles) {
    if (geteuid() != 0) GTEST_SKIP() << "acting as another user and mounting need root";
    const fs::path out = dir / "out";
    Door(out / "old.jws", 420);
    host.entries = {Door(dir / "in" / "new.jws"), Door(dir / "in" / "old.jws"), Door(dir / "in" / "deep.jws")};
    host.subfolders = {"", "", "deep"};
    struct Case {
        const char* what;
        std::function<bool()> setUp;
        std::string why;
    };
    const Case cases[] = {
        {"a folder the user may not write", [] { return setgid(65534) == 0 && setuid(65534) == 0; },
         "permission denied"},
        {"a read-only file system",
         [&out] {
             return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    mount(out.c_str(), out.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                    mount(nullptr, out.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
         },
         "read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Snapshot(dir.path());
        const std::optional<std::string> told = ToldByChild([&]() -> std::optional<std::string> {
            if (!c.setUp()) return std::nullopt;
            run.ConvertAll(host, Into(out), RunMode::DryRun);
            const std::string dry = Said(run.LastSummary());
            run.ConvertAll(host, Into(out));
            return dry + "then\n" + Said(run.LastSummary());
        });
        if (!told) GTEST_SKIP() << "cannot set up " << c.what << " here";
        const std::string failed = std::to_string(static_cast<int>(FileOutcome::Failed));
        const std::string expected = failed + " cannot write " + (out / "new.jws").string() + ": " + c.why +
                                     "; nothing written\n" + failed + " cannot write " + (out / "old.jws").string() +
                                     ": " + c.why + "; the previous file is kept\n" + failed + " cannot write " +
                                     (out / "deep" / "deep.jws").string() + ": cannot make the folder " +
                                     (out / "deep").string() + ": " + c.why + "; nothing written\n";
        EXPECT_EQ(*told, expected + "then\n" + expected);
        EXPECT_EQ(Snapshot(dir.path()), before);
    }
}
#endif

TEST_F(RunModes, ASubfolderIsMadeOnlyInsideTheDestination) {
    host.entries = {Door(dir / "in" / "a.jws"), Door(dir / "in" / "b.jws"), Door(dir / "in" / "c.jws")};
    host.subfolders = {"made/here", "file/below", "made/here"};
    WriteText(dir / "out" / "file", "a file where a folder would be");
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    const auto& files = run.LastSummary().files;
    EXPECT_EQ(files.at(0).outcome, FileOutcome::Converted);
    EXPECT_EQ(files.at(1).outcome, FileOutcome::Failed);
    EXPECT_EQ(files.at(1).reason, "cannot write " + (dir / "out" / "file/below" / "b.jws").string() +
                                      ": the folder name " + (dir / "out" / "file").string() +
                                      " is a file; nothing written");
    EXPECT_EQ(files.at(2).outcome, FileOutcome::Converted) << "a folder the run made is used again";
    EXPECT_EQ(testing::ReadText(dir / "out" / "file"), "a file where a folder would be");

    // Results beside their sources take no subfolder.
    host.events.clear();
    host.entries = {dir / "in" / "a.jws"};
    ASSERT_TRUE(run.ConvertAll(host, {Destination::SourceFolder, {}}));
    EXPECT_EQ(run.LastSummary().files.at(0).target, dir / "in" / "a.jws");
}

#ifndef _WIN32
TEST_F(RunModes, ASubfolderThatIsALinkIsNeverWrittenThrough) {
    fs::create_directories(dir / "elsewhere");
    fs::create_directories(dir / "out");
    fs::create_directory_symlink(dir / "elsewhere", dir / "out" / "link");
    host.entries = {Door(dir / "in" / "a.jws"), Door(dir / "in" / "b.jws")};
    host.subfolders = {"link", "link/deeper"};
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    for (const FileResult& file : run.LastSummary().files) {
        EXPECT_EQ(file.outcome, FileOutcome::Failed);
        EXPECT_THAT(file.reason, ::testing::HasSubstr(": the folder name " + (dir / "out" / "link").string() +
                                                      " is a symbolic link; nothing written"));
    }
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}
#endif

TEST_F(RunModes, ACheckReadsEveryFigureAndCountsWhatIsNotStamped) {
    testing::WriteAll(dir / "lib" / "done.jws", Stamped(Door(dir / "raw.jws")));
    Door(dir / "lib" / "raw.jws", 420);
    auto cut = ReadAll(dir / "raw.jws");
    cut.resize(1000);
    testing::WriteAll(dir / "lib" / "cut.jws", cut);
    WriteText(dir / "lib" / "text.jws", "not a figure");
    // A DOS figure is never stamped, and one that cannot be read fails as a .jws does.
    auto dos = examples::WindowJwkBytes();
    testing::WriteAll(dir / "lib" / "dos.jwk", dos);
    dos.resize(dos.size() / 2);
    testing::WriteAll(dir / "lib" / "cut.jwk", dos);
    host.entries = {dir / "lib" / "done.jws", dir / "lib" / "raw.jws",  dir / "lib" / "cut.jws",
                    dir / "lib" / "text.jws", dir / "lib" / "done.jws", dir / "lib" / "dos.jwk",
                    dir / "lib" / "cut.jwk"};
    const auto before = Snapshot(dir.path());
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "nowhere"), RunMode::Check));
    EXPECT_EQ(Snapshot(dir.path()), before);
    const RunSummary& summary = run.LastSummary();
    EXPECT_THAT(
        SeenIn(summary),
        ::testing::ElementsAre(Seen{FileOutcome::Stamped, {}, {}, {}},
                               Seen{FileOutcome::NotStamped, {}, {}, "23 of 23 entities without curve attribute 1"},
                               ::testing::Field(&Seen::outcome, FileOutcome::Failed),
                               ::testing::Field(&Seen::outcome, FileOutcome::NotAFigureFile),
                               ::testing::Field(&Seen::outcome, FileOutcome::ListedTwice),
                               ::testing::Field(&Seen::outcome, FileOutcome::NotStamped),
                               ::testing::Field(&Seen::outcome, FileOutcome::Failed)));
    EXPECT_THAT(summary.files.at(2).reason, ::testing::StartsWith("the file ends inside"));
    EXPECT_THAT(summary.files.at(6).reason, ::testing::StartsWith("the file ends inside"));
    EXPECT_FALSE(summary.AllConverted());

    host.events.clear();
    host.entries = {dir / "lib" / "done.jws"};
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "nowhere"), RunMode::Check));
    EXPECT_TRUE(run.LastSummary().AllConverted()) << "every figure stamped";
}

}  // namespace
}  // namespace morvane
