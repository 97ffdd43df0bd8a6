// Reading and replacing files (platform/files.h) on the system the tests run on: names looked at
// without following links, plain files opened without waiting, new content that takes a
// target's place whole or not at all, backups that are the old file itself, and temporary files
// that vanish however the program ends.
#include "platform/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "support/non_regular_files.h"
#endif

#include "support/io_status_matchers.h"
#include "support/odd_second_time.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using platform::FileFacts;
using platform::FileKind;
using testing::ReadText;
using testing::ScratchFolder;
using testing::Snapshot;
using testing::WriteText;

FileFacts Inspect(const fs::path& name) {
    FileFacts facts;
    EXPECT_THAT(platform::InspectName(name, facts), testing::Succeeds()) << name;
    return facts;
}

// The names of the folder that are temporary files of this program.
std::vector<std::string> Temporaries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".morvane-")) names.push_back(name);
    }
    return names;
}

// A new file of content beside target, ready to take its place.
void Prepare(platform::TemporaryFile& file, const fs::path& target, const std::string& content) {
    ASSERT_THAT(file.Create(target), testing::Succeeds());
    ASSERT_TRUE(file.Write(content.data(), content.size()));
    ASSERT_THAT(file.MakeDurable(), testing::Succeeds());
}

TEST(FileNames, AreLookedAtWithoutFollowingLinks) {
    ScratchFolder dir;
    WriteText(dir / "plain.jws", "figure");
    fs::create_directory(dir / "folder.jws");
    WriteText(dir / "locked.jws", "figure");
    fs::permissions(dir / "locked.jws", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    struct Case {
        const char* name;
        FileKind kind;
        bool readOnly;
    };
    std::vector<Case> cases = {
        {"plain.jws", FileKind::Regular, false},           {"folder.jws", FileKind::Folder, false},
        {"locked.jws", FileKind::Regular, true},           {"missing.jws", FileKind::Missing, false},
        {"plain.jws/below.jws", FileKind::Missing, false},  // a file on the way
    };
#ifndef _WIN32
    fs::create_symlink("plain.jws", dir / "link.jws");
    fs::create_symlink("nowhere.jws", dir / "dangling.jws");
    ASSERT_TRUE(testing::MakeNamedPipe(dir / "pipe.jws"));
    fs::create_symlink("/dev/null", dir / "device.jws");
    cases.push_back({"link.jws", FileKind::Link, false});
    cases.push_back({"dangling.jws", FileKind::Link, false});
    cases.push_back({"pipe.jws", FileKind::Special, false});
#endif
    for (const Case& c : cases) {
        const FileFacts facts = Inspect(dir / c.name);
        EXPECT_EQ(facts.kind, c.kind) << c.name;
        EXPECT_EQ(facts.readOnly, c.readOnly) << c.name;
    }
    EXPECT_EQ(Inspect(dir / "plain.jws").size, 6u);
    EXPECT_EQ(platform::KindText(Inspect(dir / "folder.jws")), "a folder");
#ifndef _WIN32
    EXPECT_EQ(platform::KindText(Inspect(dir / "pipe.jws")), "a named pipe (FIFO)");
    EXPECT_EQ(platform::KindText(Inspect(dir / "link.jws")), "a symbolic link");
    EXPECT_EQ(platform::KindText(Inspect("/dev/null")), "a device");
#endif
}

TEST(FileNames, TwoNamesOfOneFileHaveOneIdentity) {
    ScratchFolder dir;
    WriteText(dir / "a.jws", "figure");
    WriteText(dir / "b.jws", "figure");
    fs::create_hard_link(dir / "a.jws", dir / "same.jws");
    const auto a = Inspect(dir / "a.jws").identity;
    EXPECT_EQ(Inspect(dir / "same.jws").identity, a);
    EXPECT_EQ(Inspect(dir / "." / "a.jws").identity, a);
    EXPECT_NE(Inspect(dir / "b.jws").identity, a);
    platform::InputFile opened;
    ASSERT_THAT(opened.Open(dir / "same.jws"), testing::Succeeds());
    EXPECT_EQ(opened.Facts().identity, a);
}

TEST(InputFiles, OnlyPlainFilesAreOpened) {
    ScratchFolder dir;
    WriteText(dir / "a.jws", "figure bytes");
    fs::create_directory(dir / "folder.jws");
    platform::InputFile file;
    ASSERT_THAT(file.Open(dir / "a.jws"), testing::Succeeds());
    std::string bytes(64, '\0');
    std::size_t got = 0;
    ASSERT_THAT(file.ReadAt(7, bytes.data(), bytes.size(), got), testing::Succeeds());
    EXPECT_EQ(bytes.substr(0, got), "bytes");
    EXPECT_EQ(file.Open(dir / "folder.jws"),
              IoStatus::Failure(IoError::IsFolder, (dir / "folder.jws").string(), 0, "cannot open: it is a folder"));
    EXPECT_THAT(file.Open(dir / "missing.jws"), testing::FailsWith(IoError::CannotOpen));
    EXPECT_FALSE(file.IsOpen());
}

#ifndef _WIN32
// In a child with an alarm: a named pipe nobody writes to would hold an ordinary open forever.
TEST(InputFilesDeathTest, NamedPipesDevicesAndSocketsAreRefusedWithoutWaiting) {
    ScratchFolder dir;
    ASSERT_TRUE(testing::MakeNamedPipe(dir / "pipe.jws"));
    fs::create_symlink(dir / "pipe.jws", dir / "to-pipe.jws");
    fs::create_symlink("/dev/zero", dir / "device.jws");
    ASSERT_TRUE(testing::MakeSocket(dir / "socket.jws"));
    const auto refuseAll = [&dir] {
        alarm(10);
        platform::InputFile file;
        for (const char* name : {"pipe.jws", "to-pipe.jws", "device.jws", "socket.jws"}) {
            const IoStatus opened = file.Open(dir / name);
            if (opened.code != IoError::NotRegularFile) _exit(1);
        }
        _exit(file.Open(dir / "pipe.jws").reason == "cannot open: it is a named pipe (FIFO), not a file" ? 0 : 2);
    };
    EXPECT_EXIT(refuseAll(), ::testing::ExitedWithCode(0), "");
}
#endif

TEST(TemporaryFiles, VanishUnlessTheyTakeATargetsPlace) {
    ScratchFolder dir;
    {
        platform::TemporaryFile file;
        ASSERT_THAT(file.Create(dir / "a.jws"), testing::Succeeds());
        EXPECT_EQ(file.Path().parent_path(), dir.path());
        EXPECT_THAT(Temporaries(dir.path()), ::testing::SizeIs(1));
        ASSERT_TRUE(file.Write("abc", 3));
    }
    EXPECT_TRUE(dir.Names().empty()) << "removed when dropped";
    platform::TemporaryFile file;
    Prepare(file, dir / "a.jws", "abc");
    file.Discard();
    EXPECT_TRUE(dir.Names().empty()) << "removed when discarded, also once on the disk";
    EXPECT_THAT(file.Create(dir / "missing" / "a.jws"), testing::FailsWith(IoError::CannotOpen));
}

TEST(TemporaryFiles, ReplaceWhateverHasTheTargetsName) {
    ScratchFolder dir;
    platform::TemporaryFile first;
    Prepare(first, dir / "a.jws", "first");
    const platform::FileIdentity written = first.Identity();
    ASSERT_THAT(platform::Replace(first, dir / "a.jws"), testing::Succeeds());
    EXPECT_EQ(ReadText(dir / "a.jws"), "first");
    EXPECT_EQ(Inspect(dir / "a.jws").identity, written);
    platform::TemporaryFile second;
    Prepare(second, dir / "a.jws", "second");
    ASSERT_THAT(platform::Replace(second, dir / "a.jws"), testing::Succeeds());
    EXPECT_EQ(ReadText(dir / "a.jws"), "second");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.jws"}));
#ifndef _WIN32
    // A link under the name is replaced itself; the file it points to stays as it was.
    WriteText(dir / "elsewhere", "precious");
    fs::create_symlink("elsewhere", dir / "b.jws");
    platform::TemporaryFile third;
    Prepare(third, dir / "b.jws", "third");
    ASSERT_THAT(platform::Replace(third, dir / "b.jws"), testing::Succeeds());
    EXPECT_EQ(ReadText(dir / "elsewhere"), "precious");
    EXPECT_EQ(Inspect(dir / "b.jws").kind, FileKind::Regular);
#endif
}

// On every platform a file made for a name seen free never takes the place of a file that took
// the name meanwhile, and leaves nothing beside it.
TEST(TemporaryFiles, AFileForAFreeNameNeverReplacesOneThatTookTheName) {
    ScratchFolder dir;
    platform::TemporaryFile late;
    ASSERT_THAT(late.Create(dir / "b.jws", platform::TargetName::SeenFree), testing::Succeeds());
    ASSERT_TRUE(late.Write("result", 6));
    ASSERT_THAT(late.MakeDurable(), testing::Succeeds());
    WriteText(dir / "b.jws", "appeared meanwhile");
    const IoStatus refused = platform::Replace(late, dir / "b.jws");
    EXPECT_THAT(refused, testing::FailsWith(IoError::CannotReplace));
    EXPECT_EQ(refused.why.id, MessageId::NameTakenMeanwhile);
    EXPECT_EQ(ReadText(dir / "b.jws"), "appeared meanwhile");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"b.jws"}));
}

#ifdef __linux__
// A target whose name was free: the file made for it (unnamed where the file system can, named
// where it cannot) gets the name with its content, the mode a new file gets and the identity it
// had while written, and never takes the place of a file or a link that took the name meanwhile.
TEST(TemporaryFiles, AFreeNameIsTakenOnlyWhileItIsStillFree) {
    const mode_t mask = umask(0);
    umask(mask);
    for (const platform::TargetName made : {platform::TargetName::SeenFree, platform::TargetName::SeenFreeNamedFile}) {
        const bool unnamed = made == platform::TargetName::SeenFree;
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        ScratchFolder dir;
        platform::TemporaryFile file;
        ASSERT_THAT(file.Create(dir / "a.jws", made), testing::Succeeds());
        EXPECT_EQ(file.IsUnnamed(), unnamed);
        EXPECT_THAT(Temporaries(dir.path()), ::testing::SizeIs(unnamed ? 0 : 1));
        ASSERT_TRUE(file.Write("content", 7));
        ASSERT_THAT(file.MakeDurable(), testing::Succeeds());
        const platform::FileIdentity written = file.Identity();
        ASSERT_THAT(platform::Replace(file, dir / "a.jws"), testing::Succeeds());
        EXPECT_EQ(ReadText(dir / "a.jws"), "content");
        const FileFacts placed = Inspect(dir / "a.jws");
        EXPECT_EQ(placed.identity, written);
        EXPECT_EQ(placed.mode & 07777, 0666u & ~mask);
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.jws"}));

        // Something takes the name between the look and the link: a file, or a link to nothing.
        WriteText(dir / "b.jws", "appeared meanwhile");
        fs::create_symlink("nowhere", dir / "c.jws");
        for (const char* name : {"b.jws", "c.jws"}) {
            platform::TemporaryFile late;
            ASSERT_THAT(late.Create(dir / name, made), testing::Succeeds());
            ASSERT_TRUE(late.Write("result", 6));
            ASSERT_THAT(late.MakeDurable(), testing::Succeeds());
            const IoStatus refused = platform::Replace(late, dir / name);
            EXPECT_THAT(refused, testing::FailsWith(IoError::CannotReplace)) << name;
            EXPECT_EQ(refused.why.id, MessageId::NameTakenMeanwhile) << name;
        }
        EXPECT_EQ(ReadText(dir / "b.jws"), "appeared meanwhile");
        EXPECT_EQ(fs::read_symlink(dir / "c.jws"), "nowhere");
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.jws", "b.jws", "c.jws"})) << "nothing left beside them";

        platform::TemporaryFile dropped;
        ASSERT_THAT(dropped.Create(dir / "d.jws", made), testing::Succeeds());
        ASSERT_TRUE(dropped.Write("half", 4));
        dropped.Discard();
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.jws", "b.jws", "c.jws"})) << "discarded";
    }
}
#endif

class Backups : public ::testing::TestWithParam<platform::BackupMethod> {
protected:
    // dir/a.jws with "old" from a time with a fraction of a second (and mode 0640 on POSIX), and
    // an older backup dir/a._JWS.
    void SetUp() override {
        WriteText(dir / "a.jws", "old content");
        fs::permissions(dir / "a.jws", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        fs::last_write_time(dir / "a.jws", testing::OddSecondTime());
        WriteText(dir / "a._JWS", "older backup");
        old = Inspect(dir / "a.jws");
        oldTime = fs::last_write_time(dir / "a.jws");  // as the file system keeps it
    }
    fs::path Target() const { return dir / "a.jws"; }
    fs::path Backup() const { return dir / "a._JWS"; }

    ScratchFolder dir;
    FileFacts old;
    fs::file_time_type oldTime;
};

TEST_P(Backups, TheBackupIsTheOldFileWithItsDateAndModeAndTheTargetTheNewOne) {
    platform::TemporaryFile file;
    Prepare(file, Target(), "new content");
    ASSERT_THAT(platform::ReplaceKeepingBackup(file, Target(), old, Backup(), GetParam()), testing::Succeeds());
    EXPECT_EQ(ReadText(Target()), "new content");
    EXPECT_EQ(ReadText(Backup()), "old content");
    EXPECT_EQ(fs::last_write_time(Backup()), oldTime) << "to the last fraction the file system keeps";
#ifndef _WIN32
    EXPECT_EQ(fs::status(Backup()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    if (GetParam() == platform::BackupMethod::LinkOrCopy) {
        EXPECT_EQ(Inspect(Backup()).identity, old.identity) << "the old file itself, not a copy";
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a._JWS", "a.jws"}));
}

TEST_P(Backups, ABackupThatCannotBeMadeChangesNothing) {
    // A folder takes the backup's name: neither the link nor the copy can be renamed over it.
    fs::remove(Backup());
    fs::create_directory(Backup());
    WriteText(Backup() / "inside", "x");
    const auto before = Snapshot(dir.path());
    platform::TemporaryFile file;
    Prepare(file, Target(), "new content");
    EXPECT_THAT(platform::ReplaceKeepingBackup(file, Target(), old, Backup(), GetParam()),
                testing::FailsWith(IoError::CannotKeepBackup));
    EXPECT_EQ(Snapshot(dir.path()), before);
    EXPECT_EQ(fs::last_write_time(Target()), oldTime);
}

INSTANTIATE_TEST_SUITE_P(Methods, Backups,
                         ::testing::Values(platform::BackupMethod::LinkOrCopy, platform::BackupMethod::CopyOnly),
                         [](const ::testing::TestParamInfo<platform::BackupMethod>& method) {
                             return method.param == platform::BackupMethod::LinkOrCopy ? "HardLink" : "Copy";
                         });

#ifndef _WIN32
// In a child: the file size limit stops the copy part way, as a full disk does.
TEST(BackupsDeathTest, ACopyCutShortLeavesThePreviousBackupExactlyAsItWas) {
    ScratchFolder dir;
    WriteText(dir / "a.jws", std::string(200000, 'n'));
    WriteText(dir / "a._JWS", "older backup");
    fs::last_write_time(dir / "a._JWS", testing::OddSecondTime());
    const auto before = Snapshot(dir.path());
    const auto beforeTime = fs::last_write_time(dir / "a._JWS");
    const auto copyUnderLimit = [&dir] {
        std::signal(SIGXFSZ, SIG_IGN);
        platform::TemporaryFile file;
        if (!file.Create(dir / "a.jws") || !file.Write("new", 3) || !file.MakeDurable()) _exit(3);
        const rlimit limit{100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        FileFacts old;
        platform::InspectName(dir / "a.jws", old);
        const IoStatus kept =
            platform::ReplaceKeepingBackup(file, dir / "a.jws", old, dir / "a._JWS", platform::BackupMethod::CopyOnly);
        _exit(kept.code == IoError::CannotKeepBackup ? 0 : 1);
    };
    EXPECT_EXIT(copyUnderLimit(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Snapshot(dir.path()), before);
    EXPECT_EQ(fs::last_write_time(dir / "a._JWS"), beforeTime);
}

// Root can give files away: a replaced file and its backup keep the owner, group and mode of the
// file they stand for, however the program runs.
TEST(Backups, OwnerGroupAndModeAreKept) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    for (const platform::BackupMethod method : {platform::BackupMethod::LinkOrCopy, platform::BackupMethod::CopyOnly}) {
        ScratchFolder dir;
        WriteText(dir / "a.jws", "old content");
        ASSERT_EQ(chown((dir / "a.jws").c_str(), 1234, 5678), 0);
        ASSERT_EQ(chmod((dir / "a.jws").c_str(), 0640), 0);
        const FileFacts old = Inspect(dir / "a.jws");
        platform::TemporaryFile file;
        ASSERT_THAT(file.Create(dir / "a.jws"), testing::Succeeds());
        ASSERT_TRUE(file.Write("new", 3));
        ASSERT_THAT(file.TakeOver(old, false), testing::Succeeds());
        ASSERT_THAT(file.MakeDurable(), testing::Succeeds());
        ASSERT_THAT(platform::ReplaceKeepingBackup(file, dir / "a.jws", old, dir / "a._JWS", method),
                    testing::Succeeds());
        for (const char* name : {"a.jws", "a._JWS"}) {
            struct stat info {};
            ASSERT_EQ(stat((dir / name).c_str(), &info), 0);
            EXPECT_EQ(info.st_uid, 1234u) << name;
            EXPECT_EQ(info.st_gid, 5678u) << name;
            EXPECT_EQ(info.st_mode & 07777, 0640u) << name;
        }
    }
}
#endif

TEST(TemporaryFiles, WhatAGoneProcessLeftIsRemovedAndNothingElse) {
    ScratchFolder dir;
    const std::string gone = ".morvane-2000000000-3.tmp";  // no such process
    WriteText(dir / gone, "left by a killed run");
    WriteText(dir / "a.jws", "figure");
    WriteText(dir / ".morvane-x-1.tmp", "not a name of ours");
    fs::create_directory(dir / ".morvane-2000000001-1.tmp");
    platform::TemporaryFile mine;
    ASSERT_THAT(mine.Create(dir / "a.jws"), testing::Succeeds());
    const std::string own = mine.Path().filename().string();
    platform::RemoveAbandonedTemporaries(dir.path());
    std::vector<std::string> kept{".morvane-2000000001-1.tmp", ".morvane-x-1.tmp", own, "a.jws"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(dir.Names(), kept);
}

// What the stop handlers do before the program ends: the files under way go.
TEST(TemporaryFilesDeathTest, AbandoningRemovesTheFilesUnderWayAndEndsWithTheStatus) {
    ScratchFolder dir;
    const auto abandon = [&dir] {
        platform::TemporaryFile file;
        if (!file.Create(dir / "a.jws") || !file.Write("half", 4)) _exit(1);
        platform::AbandonTemporariesAndExit(143);
    };
    EXPECT_EXIT(abandon(), ::testing::ExitedWithCode(143), "");
    EXPECT_TRUE(dir.Names().empty());
}

#ifndef _WIN32
// Real signals to this process (in a child): the first SIGINT only asks to stop; a second one,
// SIGTERM and SIGHUP end it at once with the file under way removed.
TEST(StopHandlersDeathTest, SignalsEndTheProgramWithoutLeavingTemporaryFiles) {
    struct Case {
        std::vector<int> signals;
        int status;
    };
    const Case cases[] = {{{SIGINT, SIGINT}, 130}, {{SIGTERM}, 143}, {{SIGHUP}, 129}, {{SIGINT, SIGTERM}, 143}};
    for (const Case& c : cases) {
        ScratchFolder dir;
        const auto signalled = [&dir, &c] {
            platform::InstallStopHandlers(platform::FirstInterrupt::RequestsStop);
            platform::TemporaryFile file;
            if (!file.Create(dir / "a.jws") || !file.Write("half", 4)) _exit(1);
            // A new target's file, unnamed on Linux: nothing to remove, nothing left.
            platform::TemporaryFile fresh;
            if (!fresh.Create(dir / "b.jws", platform::TargetName::SeenFree) || !fresh.Write("half", 4)) _exit(1);
            for (const int signal : c.signals) {
                raise(signal);
                if (signal == SIGINT && !platform::StopRequested()) _exit(2);
            }
            _exit(3);
        };
        EXPECT_EXIT(signalled(), ::testing::ExitedWithCode(c.status), "") << c.status;
        EXPECT_TRUE(dir.Names().empty()) << c.status;
    }
}
#endif

}  // namespace
}  // namespace morvane
