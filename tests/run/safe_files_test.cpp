// What the run guarantees a user about their files, tried as a hostile or unlucky user would:
// nothing outside the destination folder is created or changed, nothing but plain files is
// opened or replaced, a file is converted once per run and no result replaces another, a second
// run changes nothing, a backup is the old file itself with its owner, mode and date, and what a
// killed run left is cleared by the next.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include "support/non_regular_files.h"
#endif

#include "figures/example_figures.h"
#include "platform/files.h"
#include "recording_host.h"
#include "run/conversion_run.h"
#include "run_figures.h"
#include "support/odd_second_time.h"
#include "support/replacement_seam.h"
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
using testing::WriteAll;
using testing::WriteText;

platform::FileFacts Facts(const fs::path& name) {
    platform::FileFacts facts;
    EXPECT_TRUE(platform::InspectName(name, facts)) << name;
    return facts;
}

const DestinationChoice kBeside{Destination::SourceFolder, {}};

std::vector<FileOutcome> Outcomes(const RunSummary& summary) {
    std::vector<FileOutcome> outcomes;
    for (const FileResult& file : summary.files) outcomes.push_back(file.outcome);
    return outcomes;
}

class SafeFiles : public ::testing::Test {
protected:
    std::string Text(const fs::path& path) const { return path.string(); }

    ScratchFolder dir;
    RecordingHost host;
    ConversionRun run;
};

// Each name where a source, result or backup goes holds something the run must not touch: the
// file is refused at once with its reason, the destination folder is left exactly as it was,
// and so is everything outside it.
TEST_F(SafeFiles, HostileNamesAreRefusedAndNothingElseChanges) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& in, const fs::path& out)> prepare;
        std::string entry;   // in "in"
        std::string reason;  // T and B stand for the target's and the backup's paths
    };
    const std::string target = "T";
    const std::string backup = "B";
    std::vector<Case> cases = {
        {"a folder as the target", [](const fs::path&, const fs::path& o) { fs::create_directory(o / "x.jws"); },
         "x.jws", "cannot write " + target + ": it is a folder; nothing written"},
        {"a folder as the backup name",
         [](const fs::path&, const fs::path& o) {
             Door(o / "x.jws", 420);
             fs::create_directory(o / "x._JWS");
         },
         "x.jws", "the backup name " + backup + " is a folder; " + target + " not replaced"},
        {"a read-only backup",
         [](const fs::path&, const fs::path& o) {
             Door(o / "x.jws", 420);
             WriteText(o / "x._JWS", "older");
             fs::permissions(o / "x._JWS", fs::perms::owner_read | fs::perms::group_read);
         },
         "x.jws", "the backup " + backup + " is read-only; " + target + " not replaced"},
        {"a read-only target",
         [](const fs::path&, const fs::path& o) {
             Door(o / "x.jws", 420);
             fs::permissions(o / "x.jws", fs::perms::owner_read | fs::perms::group_read);
         },
         "x.jws", "cannot write " + target + ": the file is read-only; the previous file is kept"},
        {"a folder as the source", [](const fs::path& i, const fs::path&) { fs::create_directory(i / "d.jws"); },
         "d.jws", "cannot open: it is a folder"},
    };
#ifndef _WIN32
    const auto pipe = [](const fs::path& name) { ASSERT_TRUE(testing::MakeNamedPipe(name)); };
    const std::vector<Case> posixCases = {
        {"a link to a file elsewhere as the backup name",
         [](const fs::path&, const fs::path& o) {
             Door(o / "x.jws", 420);
             fs::create_symlink("../elsewhere/file", o / "x._JWS");
         },
         "x.jws", "the backup name " + backup + " is a symbolic link; " + target + " not replaced"},
        {"a dangling link as the backup name",
         [](const fs::path&, const fs::path& o) {
             Door(o / "x.jws", 420);
             fs::create_symlink("../elsewhere/new", o / "x._JWS");
         },
         "x.jws", "the backup name " + backup + " is a symbolic link; " + target + " not replaced"},
        {"a link to a file elsewhere as the target",
         [](const fs::path&, const fs::path& o) { fs::create_symlink("../elsewhere/file", o / "x.jws"); }, "x.jws",
         "cannot write " + target + ": it is a symbolic link; nothing written"},
        {"a dangling link as the target",
         [](const fs::path&, const fs::path& o) { fs::create_symlink("../elsewhere/new", o / "x.jws"); }, "x.jws",
         "cannot write " + target + ": it is a symbolic link; nothing written"},
        {"a named pipe as the target", [&pipe](const fs::path&, const fs::path& o) { pipe(o / "x.jws"); }, "x.jws",
         "cannot write " + target + ": it is a named pipe (FIFO); nothing written"},
        {"a named pipe as the backup name",
         [&pipe](const fs::path&, const fs::path& o) {
             Door(o / "x.jws", 420);
             pipe(o / "x._JWS");
         },
         "x.jws", "the backup name " + backup + " is a named pipe (FIFO); " + target + " not replaced"},
        {"a socket as the target",
         [](const fs::path&, const fs::path& o) { ASSERT_TRUE(testing::MakeSocket(o / "x.jws")); }, "x.jws",
         "cannot write " + target + ": it is a socket; nothing written"},
        {"a named pipe as the source", [&pipe](const fs::path& i, const fs::path&) { pipe(i / "p.jws"); }, "p.jws",
         "cannot open: it is a named pipe (FIFO), not a file"},
        {"a link to a named pipe as the source",
         [&pipe](const fs::path& i, const fs::path&) {
             pipe(i / "pipe");
             fs::create_symlink("pipe", i / "p.jws");
         },
         "p.jws", "cannot open: it is a named pipe (FIFO), not a file"},
        {"a device as the source",
         [](const fs::path& i, const fs::path&) { fs::create_symlink("/dev/zero", i / "z.jws"); }, "z.jws",
         "cannot open: it is a device, not a file"},
    };
    cases.insert(cases.end(), posixCases.begin(), posixCases.end());
    alarm(60);  // a named pipe opened the ordinary way would hold the test forever
#endif
    for (const Case& c : cases) {
        const fs::path in = dir / c.what / "in";
        const fs::path o = dir / c.what / "out";
        Door(in / "x.jws");
        WriteText(dir / c.what / "elsewhere" / "file", "not the run's");
        fs::create_directories(o);
        c.prepare(in, o);
        const auto before = Snapshot(dir / c.what);
        host = RecordingHost{};
        host.entries = {in / c.entry};

        ASSERT_TRUE(run.ConvertAll(host, Into(o))) << c.what;

        const FileResult& result = run.LastSummary().files.at(0);
        EXPECT_EQ(result.outcome, FileOutcome::Failed) << c.what;
        std::string reason = c.reason;
        for (const auto& [name, path] : {std::pair{target, o / "x.jws"}, std::pair{backup, o / "x._JWS"}}) {
            for (auto at = reason.find(" " + name); at != std::string::npos; at = reason.find(" " + name))
                reason.replace(at + 1, name.size(), Text(path));
        }
        EXPECT_EQ(result.reason, reason) << c.what;
        EXPECT_EQ(Snapshot(dir / c.what), before) << c.what;
        EXPECT_TRUE(result.backup.empty()) << c.what;
    }
#ifndef _WIN32
    alarm(0);
#endif
}

// Names and folders that lead to one file: the file is converted once, and no entry replaces a
// result that an earlier entry of the run produced, or the backup of what stood there before.
TEST_F(SafeFiles, AFileIsConvertedOnceAndNoResultIsReplacedInTheSameRun) {
    const fs::path a = Door(dir / "beside" / "a.jws");
    const auto aBefore = ReadAll(a);
    fs::create_hard_link(a, dir / "beside" / "same.jws");
    host.entries = {a, dir / "beside" / "." / "a.jws", dir / "beside" / "same.jws"};
    ASSERT_TRUE(run.ConvertAll(host, kBeside));
    EXPECT_THAT(Outcomes(run.LastSummary()),
                ::testing::ElementsAre(FileOutcome::Converted, FileOutcome::ListedTwice, FileOutcome::ListedTwice));
    EXPECT_EQ(run.LastSummary().files.at(1).reason, "the same file as entry 1 (" + Text(a) + "); not converted twice");
    EXPECT_EQ(ReadAll(a), Stamped(dir / "beside" / "a._JWS"));
    EXPECT_EQ(ReadAll(dir / "beside" / "a._JWS"), aBefore);
    EXPECT_TRUE(run.LastSummary().AllConverted()) << "a file named twice counts once";

    // -d B A/x.jws B/x.jws: the second entry names the first one's result by then.
    const fs::path first = Door(dir / "A" / "x.jws", 420);
    const fs::path second = Door(dir / "B" / "x.jws", 600);
    host = RecordingHost{};
    host.entries = {first, second};
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "B")));
    EXPECT_THAT(Outcomes(run.LastSummary()), ::testing::ElementsAre(FileOutcome::Converted, FileOutcome::Failed));
    EXPECT_EQ(run.LastSummary().files.at(1).reason,
              "it is this run's result for entry 1 (" + Text(first) + "); not converted again");
    EXPECT_EQ(ReadAll(dir / "B" / "x._JWS"), examples::DoorFigureBytes(600))
        << "the figure as it was stays as the backup";

    // Two sources of one name into one folder: the second would replace the first result and the
    // backup of what stood there before the run.
    Door(dir / "out" / "x.jws", 300);
    const auto before = ReadAll(dir / "out" / "x.jws");
    host = RecordingHost{};
    host.entries = {first, Door(dir / "C" / "x.jws", 600)};
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    EXPECT_THAT(Outcomes(run.LastSummary()), ::testing::ElementsAre(FileOutcome::Converted, FileOutcome::Failed));
    EXPECT_EQ(run.LastSummary().files.at(1).reason,
              Text(dir / "out" / "x.jws") + " holds this run's result for entry 1 (" + Text(first) + "); not replaced");
    EXPECT_EQ(ReadAll(dir / "out" / "x.jws"), Stamped(first));
    EXPECT_EQ(ReadAll(dir / "out" / "x._JWS"), before);

    // Again: the first entry's result stands there already (unchanged); still not replaced.
    host.entries = {first, dir / "C" / "x.jws"};
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    EXPECT_THAT(Outcomes(run.LastSummary()), ::testing::ElementsAre(FileOutcome::Unchanged, FileOutcome::Failed));
    EXPECT_EQ(ReadAll(dir / "out" / "x._JWS"), before);

    // a.jws and a.jwk share the backup name a._JWS (a.jws and a.JWS are one name on Windows):
    // the backup of the first is not given up for the second.
    const fs::path pair = dir / "pair";
    const auto door = Door(pair / "a.jws");
    WriteAll(pair / "a.jwk", examples::WindowJwkBytes());
    if (!fs::exists(pair / "a.JWS")) Door(pair / "a.JWS", 420);
    host = RecordingHost{};
    host.entries = {pair / "a.jws", pair / "a.jwk"};
    ASSERT_TRUE(run.ConvertAll(host, kBeside));
    EXPECT_THAT(Outcomes(run.LastSummary()), ::testing::ElementsAre(FileOutcome::Converted, FileOutcome::Failed));
    EXPECT_EQ(ReadAll(pair / "a._JWS"), examples::DoorFigureBytes(600));
}

// A converted folder converted again: nothing is written at all, not a byte, not a date, not a
// backup, not even a temporary file in the folder.
TEST_F(SafeFiles, ConvertingAConvertedFolderAgainChangesNothing) {
    const fs::path folder = dir / "figures";
    host.entries = {Door(folder / "a.jws"), Door(folder / "c.jws", 300)};
    WriteAll(folder / "b.jwk", examples::WindowJwkBytes());
    host.entries.push_back(folder / "b.jwk");
    ASSERT_TRUE(run.ConvertAll(host, kBeside));
    ASSERT_TRUE(run.LastSummary().AllConverted());
    for (const auto& entry : fs::directory_iterator(folder))
        fs::last_write_time(entry.path(), testing::OddSecondTime());
    const auto snapshot = Snapshot(folder);
    std::vector<std::pair<fs::file_time_type, platform::FileIdentity>> kept;
    for (const auto& entry : fs::directory_iterator(folder))
        kept.emplace_back(fs::last_write_time(entry.path()), Facts(entry.path()).identity);
    std::sort(kept.begin(), kept.end());
    const auto folderTime = fs::last_write_time(folder);

    const auto entries = host.entries;
    host = RecordingHost{};
    host.entries = entries;
    ASSERT_TRUE(run.ConvertAll(host, kBeside));

    EXPECT_THAT(Outcomes(run.LastSummary()), ::testing::Each(FileOutcome::Unchanged));
    EXPECT_EQ(host.Statuses().back(), "変換完了(0) 変更なし(3)");
    for (const auto& text : host.Statuses()) EXPECT_EQ(text.find("バックアップ中"), std::string::npos) << text;
    EXPECT_EQ(Snapshot(folder), snapshot);
    std::vector<std::pair<fs::file_time_type, platform::FileIdentity>> now;
    for (const auto& entry : fs::directory_iterator(folder))
        now.emplace_back(fs::last_write_time(entry.path()), Facts(entry.path()).identity);
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, kept);
    EXPECT_EQ(fs::last_write_time(folder), folderTime) << "no file was even created there";
    for (const FileResult& file : run.LastSummary().files) EXPECT_TRUE(file.backup.empty());
}

TEST_F(SafeFiles, TheBackupIsTheOldFileItselfWithItsDateAndMode) {
    const fs::path target = Door(dir / "out" / "a.jws", 420);
#ifndef _WIN32
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    fs::last_write_time(target, testing::OddSecondTime());
    const platform::FileFacts old = Facts(target);
    const auto oldTime = fs::last_write_time(target);
    host.entries = {Door(dir / "a.jws")};
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));

    const platform::FileFacts backup = Facts(dir / "out" / "a._JWS");
    EXPECT_EQ(backup.identity, old.identity) << "the old file itself, no copy of it";
    EXPECT_EQ(fs::last_write_time(dir / "out" / "a._JWS"), oldTime);
    EXPECT_EQ(ReadAll(dir / "out" / "a._JWS"), examples::DoorFigureBytes(420));
    EXPECT_NE(Facts(target).identity, old.identity);
#ifndef _WIN32
    for (const char* name : {"a.jws", "a._JWS"}) {
        EXPECT_EQ(fs::status(dir / "out" / name).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << name;
    }
#endif
}

#ifndef _WIN32
// Run as root, a replaced file used to become root's: it keeps its owner, group and mode, and
// so does its backup, in place and into a folder.
TEST_F(SafeFiles, AReplacedFileKeepsItsOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    const auto give = [](const fs::path& file) {
        ASSERT_EQ(chown(file.c_str(), 1234, 5678), 0);
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    };
    give(Door(dir / "out" / "a.jws", 420));
    give(Door(dir / "own" / "b.jws", 600));
    host.entries = {Door(dir / "a.jws"), dir / "own" / "b.jws"};
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    host = RecordingHost{};
    host.entries = {dir / "own" / "b.jws"};
    ASSERT_TRUE(run.ConvertAll(host, kBeside));
    ASSERT_EQ(run.LastSummary().files.at(0).outcome, FileOutcome::Converted);
    for (const fs::path& file :
         {dir / "out" / "a.jws", dir / "out" / "a._JWS", dir / "own" / "b.jws", dir / "own" / "b._JWS"}) {
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_uid, 1234u) << file;
        EXPECT_EQ(info.st_gid, 5678u) << file;
        EXPECT_EQ(info.st_mode & 07777, 0640u) << file;
    }
}
#endif

// A subfolder of the destination swapped for a link to another folder while the run works (after
// the run looked at it, before it writes there): the result goes into the folder the run opened,
// never through the link. On Windows the folder cannot even be renamed while the run holds it.
TEST_F(SafeFiles, ASubfolderSwappedForALinkDuringTheRunLeadsNowhereElse) {
    const fs::path out = dir / "out";
    fs::create_directories(out / "doors");
    fs::create_directories(dir / "elsewhere");
    host.entries = {Door(dir / "lib" / "doors" / "a.jws")};
    host.subfolders = {"doors"};
    bool swapped = false;
    {
        const testing::ReplacementSeam seam([&](platform::ReplacementStep step, const fs::path&) {
            if (step != platform::ReplacementStep::BeforeCreate || swapped) return;
            std::error_code refused;
            fs::rename(out / "doors", out / "doors-moved", refused);
            swapped = !refused;
#ifndef _WIN32
            if (swapped) fs::create_directory_symlink(dir / "elsewhere", out / "doors");
#endif
        });
        ASSERT_TRUE(run.ConvertAll(host, Into(out)));
    }
    EXPECT_EQ(run.LastSummary().files.at(0).outcome, FileOutcome::Converted);
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere")) << "nothing written through the link";
    EXPECT_EQ(ReadAll((swapped ? out / "doors-moved" : out / "doors") / "a.jws"), Stamped(host.entries[0]));
#ifndef _WIN32
    EXPECT_TRUE(swapped);
#endif
}

// A target that another program writes while it is converted (here as the run is about to write
// the result) is left as it is, and so is its backup: the run says that it changed, or, when it
// now holds exactly the result (another run converted it meanwhile), that it is unchanged.
TEST_F(SafeFiles, ATargetWrittenDuringItsConversionIsLeftAsItIs) {
    struct Case {
        const char* what;
        bool theResult;  // what is written there is the result itself
        FileOutcome outcome;
    };
    const Case cases[] = {{"another figure", false, FileOutcome::Failed}, {"the result", true, FileOutcome::Unchanged}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder here;
        const fs::path source = Door(here / "in" / "a.jws");
        const fs::path target = Door(here / "out" / "a.jws", 420);
        WriteText(here / "out" / "a._JWS", "older backup");
        const std::vector<std::uint8_t> written = c.theResult ? Stamped(source) : examples::DoorFigureBytes(300);
        host = RecordingHost{};
        host.entries = {source};
        {
            bool once = false;
            const testing::ReplacementSeam seam([&](platform::ReplacementStep step, const fs::path&) {
                if (step == platform::ReplacementStep::BeforeCreate && !std::exchange(once, true))
                    WriteAll(target, written);
            });
            ASSERT_TRUE(run.ConvertAll(host, Into(here / "out")));
        }
        const FileResult& result = run.LastSummary().files.at(0);
        EXPECT_EQ(result.outcome, c.outcome);
        if (!c.theResult) {
            EXPECT_EQ(result.reason, Text(target) + " changed while it was converted; it was left as it is");
        }
        EXPECT_TRUE(result.backup.empty());
        EXPECT_EQ(ReadAll(target), written);
        EXPECT_EQ(testing::ReadText(here / "out" / "a._JWS"), "older backup");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(here / "out"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"a._JWS", "a.jws"}));
    }
}

// After kill -9 or a power loss: the temporary files whose process is gone are removed from a
// folder the moment a later run writes into it; other folders are not its business.
TEST_F(SafeFiles, WhatAKilledRunLeftIsRemovedWhenTheNextRunWritesThere) {
    WriteText(dir / "out" / ".morvane-2000000000-7.tmp", "half a figure");
    WriteText(dir / "other" / ".morvane-2000000000-8.tmp", "half a figure");
    host.entries = {Door(dir / "a.jws")};
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    EXPECT_EQ(Snapshot(dir / "out"), (std::vector<std::string>{"a.jws=" + testing::ReadText(dir / "out" / "a.jws")}));
    EXPECT_TRUE(fs::exists(dir / "other" / ".morvane-2000000000-8.tmp"));
}

}  // namespace
}  // namespace morvane
