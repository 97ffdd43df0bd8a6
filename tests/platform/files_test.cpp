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

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <sddl.h>
#else
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "support/non_regular_files.h"
#endif
#ifdef __linux__
#include <linux/fs.h>
#include <sched.h>
#endif

#include "support/io_status_matchers.h"
#include "support/odd_second_time.h"
#include "support/replacement_seam.h"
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

// A new file of content beside target, ready to take its place.
void Prepare(platform::TemporaryFile& file, const fs::path& target, const std::string& content) {
    ASSERT_THAT(file.Create(target), testing::Succeeds());
    ASSERT_TRUE(file.Write(content.data(), content.size()));
    ASSERT_THAT(file.MakeDurable(), testing::Succeeds());
}

std::uint64_t OwnProcessId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<std::uint64_t>(getpid());
#endif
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
        EXPECT_THAT(testing::TemporaryNames(dir.path()), ::testing::SizeIs(1));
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
// the name meanwhile; it stays for a comparison, readable, and leaves nothing once discarded.
TEST(TemporaryFiles, AFileForAFreeNameNeverReplacesOneThatTookTheName) {
    ScratchFolder dir;
    platform::TemporaryFile late;
    ASSERT_THAT(late.Create(dir / "b.jws", platform::TargetName::SeenFree), testing::Succeeds());
    ASSERT_TRUE(late.Write("result", 6));
    ASSERT_THAT(late.MakeDurable(), testing::Succeeds());
    WriteText(dir / "b.jws", "appeared meanwhile");
    const IoStatus refused = platform::Replace(late, dir / "b.jws");
    EXPECT_THAT(refused, testing::FailsWith(IoError::ChangedMeanwhile));
    EXPECT_EQ(refused.why.id, MessageId::NameTakenMeanwhile);
    char back[6]{};
    std::size_t got = 0;
    ASSERT_THAT(late.ReadAt(0, back, sizeof back, got), testing::Succeeds());
    EXPECT_EQ(std::string(back, got), "result");
    EXPECT_THAT(late.Discard(), testing::Succeeds());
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
        EXPECT_THAT(testing::TemporaryNames(dir.path()), ::testing::SizeIs(unnamed ? 0 : 1));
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
            EXPECT_THAT(refused, testing::FailsWith(IoError::ChangedMeanwhile)) << name;
            EXPECT_EQ(refused.why.id, MessageId::NameTakenMeanwhile) << name;
            late.Discard();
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

// However the last step fails once the backup stands (here the new file removed by another
// program), the target and the older backup are exactly as they were, and nothing is left.
TEST_P(Backups, AReplacementThatFailsAfterTheBackupStepChangesNothing) {
    const auto before = Snapshot(dir.path());
    platform::TemporaryFile file;
    Prepare(file, Target(), "new content");
    const fs::path made = file.Path();
    IoStatus replaced;
    {
        const testing::ReplacementSeam seam([&made](platform::ReplacementStep step, const fs::path&) {
            if (step == platform::ReplacementStep::BackupKept) fs::remove(made);
        });
        replaced = platform::ReplaceKeepingBackup(file, Target(), old, Backup(), GetParam());
    }
    EXPECT_THAT(replaced, testing::FailsWith(IoError::CannotReplace));
    EXPECT_EQ(Snapshot(dir.path()), before);
    EXPECT_EQ(Inspect(Target()).identity, old.identity);
    EXPECT_EQ(fs::last_write_time(Target()), oldTime);
}

// The backup is the very file that was looked at: a target that another program replaced
// (mv new.jws a.jws), rewrote or removed since is left as it is, and so is the older backup; the
// new file stays for a comparison with what is there now.
TEST_P(Backups, ATargetThatChangedSinceItWasLookedAtIsLeftAsItIs) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& target)> change;
    };
    const Case cases[] = {
        {"another file moved over it",
         [](const fs::path& target) {
             WriteText(target.parent_path() / "new.jws", "another figure");
             fs::rename(target.parent_path() / "new.jws", target);
         }},
        {"rewritten", [](const fs::path& target) { WriteText(target, "rewritten, longer"); }},
        {"removed", [](const fs::path& target) { fs::remove(target); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder here;
        WriteText(here / "a.jws", "old content");
        WriteText(here / "a._JWS", "older backup");
        const FileFacts seen = Inspect(here / "a.jws");
        c.change(here / "a.jws");
        const auto changed = Snapshot(here.path());
        platform::TemporaryFile file;
        Prepare(file, here / "a.jws", "new content");
        const IoStatus replaced =
            platform::ReplaceKeepingBackup(file, here / "a.jws", seen, here / "a._JWS", GetParam());
        EXPECT_THAT(replaced, testing::FailsWith(IoError::ChangedMeanwhile));
        EXPECT_EQ(replaced.why.id, MessageId::FileChangedWhileConverted);
        EXPECT_TRUE(file.IsCreated()) << "kept for a comparison";
        file.Discard();
        EXPECT_EQ(Snapshot(here.path()), changed);
    }
}

// A backup name that is another name of the target already holds the backup (the old file
// itself, where it is not always a copy), and nothing is left beside the two names.
TEST_P(Backups, ABackupNameThatIsAnotherNameOfTheTargetIsTheBackupAlready) {
    fs::remove(Backup());
    fs::create_hard_link(Target(), Backup());
    platform::TemporaryFile file;
    Prepare(file, Target(), "new content");
    ASSERT_THAT(platform::ReplaceKeepingBackup(file, Target(), Inspect(Target()), Backup(), GetParam()),
                testing::Succeeds());
    EXPECT_EQ(ReadText(Target()), "new content");
    EXPECT_EQ(ReadText(Backup()), "old content");
    if (GetParam() == platform::BackupMethod::LinkOrCopy) {
        EXPECT_EQ(Inspect(Backup()).identity, old.identity);
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a._JWS", "a.jws"}));
}

#ifdef _WIN32
// A target another program holds open without letting it be deleted cannot be replaced: that
// is found before anything is made, so nothing is left that could not be removed again.
TEST_P(Backups, ATargetAnotherProgramHoldsIsRefusedBeforeAnythingIsMade) {
    const auto before = Snapshot(dir.path());
    const HANDLE held =
        CreateFileW(Target().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    platform::TemporaryFile file;
    Prepare(file, Target(), "new content");
    const IoStatus replaced = platform::ReplaceKeepingBackup(file, Target(), old, Backup(), GetParam());
    CloseHandle(held);
    EXPECT_THAT(replaced, testing::FailsWith(IoError::CannotReplace));
    EXPECT_EQ(replaced.why.id, MessageId::SystemInUse);
    EXPECT_EQ(Snapshot(dir.path()), before);
}
#endif

#ifdef _WIN32
// The file's access list in the system's words; empty when it cannot be read.
std::wstring AccessList(const fs::path& file) {
    DWORD size = 0;
    GetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<std::uint8_t> descriptor(size);
    LPWSTR text = nullptr;
    if (size == 0 || !GetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size, &size) ||
        !ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor.data(), SDDL_REVISION_1,
                                                              DACL_SECURITY_INFORMATION, &text, nullptr)) {
        return {};
    }
    std::wstring list = text;
    LocalFree(text);
    return list;
}

bool HasStream(const fs::path& file, std::wstring_view stream) {
    WIN32_FIND_STREAM_DATA data{};
    const HANDLE search = FindFirstStreamW(file.c_str(), FindStreamInfoStandard, &data, 0);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool found = false;
    do {
        found = found || std::wstring_view(data.cStreamName) == stream;
    } while (FindNextStreamW(search, &data));
    FindClose(search);
    return found;
}

// A replaced file keeps the entries of its security descriptor and its alternate data streams,
// as ReplaceFileW carries them over. A system that keeps neither on its files (Wine, whose file
// rights are the Unix mode bits and where a name with a colon is a file of its own) cannot show it.
TEST_P(Backups, AReplacedFileKeepsItsSecurityDescriptorAndStreams) {
    PSECURITY_DESCRIPTOR entries = nullptr;
    const bool made = ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;FR;;;BU)(A;;FA;;;WD)",
                                                                           SDDL_REVISION_1, &entries, nullptr) != 0;
    const bool set = made && SetFileSecurityW(Target().c_str(), DACL_SECURITY_INFORMATION, entries) != 0;
    if (made) LocalFree(entries);
    const bool keepsEntries = set && AccessList(Target()).find(L"(A;;FR;;;BU)") != std::wstring::npos;
    WriteText(Target().native() + L":note", "kept");
    const bool keepsStreams = HasStream(Target(), L":note:$DATA");
    if (!keepsEntries && !keepsStreams) {
        GTEST_SKIP() << "this system keeps neither access entries of their own nor alternate data streams on files";
    }
    const FileFacts before = Inspect(Target());
    platform::TemporaryFile file;
    Prepare(file, Target(), "new content");
    ASSERT_THAT(platform::ReplaceKeepingBackup(file, Target(), before, Backup(), GetParam()), testing::Succeeds());
    EXPECT_EQ(ReadText(Target()), "new content");
    if (keepsEntries) {
        EXPECT_NE(AccessList(Target()).find(L"(A;;FR;;;BU)"), std::wstring::npos);
    }
    if (keepsStreams) {
        EXPECT_EQ(ReadText(Target().native() + L":note"), "kept");
    }
}
#endif

#ifdef __linux__
// The standard output of a shell command; empty when it fails.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char piece[512];
    for (std::size_t got = 0; (got = std::fread(piece, 1, sizeof piece, pipe)) > 0;) out.append(piece, got);
    return pclose(pipe) == 0 ? out : std::string();
}

std::string Acl(const fs::path& file) {
    return Output("getfacl --omit-header --absolute-names '" + file.string() + "'");
}

// A replaced file keeps its ACL and extended attributes as cp --preserve=all does: every entry
// (its group gains no right the mask held back), and user.note; the backup is the old file with
// them. What the folder's default ACL gives a new file is not added to one that had no ACL.
TEST_P(Backups, AReplacedFileKeepsItsAclAndExtendedAttributes) {
    if (std::system("command -v setfacl >/dev/null && command -v setfattr >/dev/null") != 0) {
        GTEST_SKIP() << "setfacl and setfattr are missing (Debian packages acl and attr: tools/install-deps.sh build)";
    }
    const std::string target = Target().string();
    if (std::system(("setfattr -n user.note -v kept '" + target + "' 2>/dev/null").c_str()) != 0 ||
        std::system(("setfacl -m u:1234:rw '" + target + "' 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "the test folder's file system keeps no extended attributes or ACLs";
    }
    const std::string acl = Acl(Target());
    ASSERT_THAT(acl, ::testing::HasSubstr("user:1234:rw-"));
    ASSERT_THAT(acl, ::testing::HasSubstr("group::r--"));
    // A default ACL that a new file in the folder takes, added after the target was made.
    ASSERT_EQ(std::system(("setfacl -d -m u:4321:rwx '" + dir.path().string() + "'").c_str()), 0);
    WriteText(dir / "b.jws", "old b");
    ASSERT_EQ(std::system(("setfacl -b '" + (dir / "b.jws").string() + "'").c_str()), 0);
    const std::string plain = Acl(dir / "b.jws");
    for (const char* name : {"a.jws", "b.jws"}) {
        SCOPED_TRACE(name);
        const FileFacts before = Inspect(dir / name);
        platform::TemporaryFile file;
        ASSERT_THAT(file.Create(dir / name), testing::Succeeds());
        ASSERT_TRUE(file.Write("new", 3));
        ASSERT_THAT(file.TakeOver(before, false), testing::Succeeds());
        ASSERT_THAT(file.MakeDurable(), testing::Succeeds());
        const fs::path backup = dir / fs::path(name).replace_extension("._JWS");
        ASSERT_THAT(platform::ReplaceKeepingBackup(file, dir / name, before, backup, GetParam()), testing::Succeeds());
        EXPECT_EQ(Acl(dir / name), name == std::string("a.jws") ? acl : plain);
        EXPECT_EQ(Acl(backup), name == std::string("a.jws") ? acl : plain);
    }
    EXPECT_EQ(Output("getfattr --only-values -n user.note '" + target + "'"), "kept");
    EXPECT_EQ(Output("getfattr --only-values -n user.note '" + Backup().string() + "'"), "kept");
}
#endif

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

// Runs work in a child process (its mounts and its user its own) and gives its exit status, -1
// when it did not end normally. The child ends with _exit: nothing of the test runs twice.
int InChild(const std::function<int()>& work) {
    const pid_t child = fork();
    if (child == 0) _exit(work());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

constexpr int kCannotTry = 77;  // the child could not set up what it tries

// In a child, without the test's checks: a durable new file for target, which is looked at.
bool NewFileFor(platform::TemporaryFile& file, const fs::path& target, FileFacts& old) {
    return platform::InspectName(target, old) && file.Create(target) && file.Write("new", 3) && file.MakeDurable();
}

// The target a mount point (the last rename fails with EBUSY once the backup stands), in a mount
// namespace of the child's own: target and older backup are exactly as they were.
TEST(Backups, AMountPointAsTheTargetLeavesTargetAndOlderBackupAsTheyWere) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    ScratchFolder dir;
    WriteText(dir / "a.jws", "under the mount");
    WriteText(dir / "mounted", "old content");
    WriteText(dir / "a._JWS", "older backup");
    const int status = InChild([&dir] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount((dir / "mounted").c_str(), (dir / "a.jws").c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return kCannotTry;
        }
        FileFacts old;
        platform::TemporaryFile file;
        if (!NewFileFor(file, dir / "a.jws", old)) return 2;
        const IoStatus replaced = platform::ReplaceKeepingBackup(file, dir / "a.jws", old, dir / "a._JWS");
        if (replaced.code != IoError::CannotReplace) return 3;
        if (ReadText(dir / "a._JWS") != "older backup" || ReadText(dir / "a.jws") != "old content") return 4;
        return dir.Names() == std::vector<std::string>{"a._JWS", "a.jws", "mounted"} ? 0 : 5;
    });
    if (status == kCannotTry) GTEST_SKIP() << "no mount namespace of its own here";
    EXPECT_EQ(status, 0);
}

// An immutable target (chattr +i) cannot be replaced: that is found before anything is made.
TEST(Backups, AnImmutableTargetIsRefusedBeforeAnythingIsMade) {
    if (geteuid() != 0) GTEST_SKIP() << "making a file immutable needs root";
    ScratchFolder dir;
    WriteText(dir / "a.jws", "old content");
    WriteText(dir / "a._JWS", "older backup");
    const int fd = open((dir / "a.jws").c_str(), O_RDONLY);
    int flags = 0;
    if (fd < 0 || ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
        (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)) {
        if (fd >= 0) close(fd);
        GTEST_SKIP() << "the test folder's file system has no immutable files";
    }
    const auto before = Snapshot(dir.path());
    platform::TemporaryFile file;
    Prepare(file, dir / "a.jws", "new content");
    const IoStatus replaced =
        platform::ReplaceKeepingBackup(file, dir / "a.jws", Inspect(dir / "a.jws"), dir / "a._JWS");
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
    close(fd);
    EXPECT_THAT(replaced, testing::FailsWith(IoError::CannotReplace));
    EXPECT_EQ(replaced.why.id, MessageId::SystemNotPermitted);
    EXPECT_EQ(Snapshot(dir.path()), before);
}

// In a shared folder with the sticky bit (as /tmp) only a file's owner may replace it: another
// user's file is refused before anything is made, so no link of it is left that this user could
// not remove again.
TEST(Backups, AnotherUsersFileInAStickyFolderIsRefusedBeforeAnythingIsMade) {
    if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    ScratchFolder dir;
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    for (const char* name : {"a.jws", "a._JWS"}) {
        WriteText(shared / name, name);
        ASSERT_EQ(chown((shared / name).c_str(), 1234, 1234), 0);
        ASSERT_EQ(chmod((shared / name).c_str(), 0666), 0);
    }
    const auto before = Snapshot(shared);
    const int status = InChild([&shared] {
        if (setgid(65534) != 0 || setuid(65534) != 0) return kCannotTry;
        FileFacts old;
        platform::TemporaryFile file;
        if (!NewFileFor(file, shared / "a.jws", old)) return 2;
        const IoStatus replaced = platform::ReplaceKeepingBackup(file, shared / "a.jws", old, shared / "a._JWS");
        return replaced.code == IoError::CannotReplace && replaced.why.id == MessageId::SystemNotPermitted ? 0 : 3;
    });
    if (status == kCannotTry) GTEST_SKIP() << "cannot act as another user here";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Snapshot(shared), before);
}
#endif

// What a killed run left is told by the lock its process holds on it, never by the process number
// in its name: a file that a live process still holds stays whatever its number says (a process in
// another container or on another machine), and one that no process holds goes even when its
// number is that of a running process (this one).
TEST(TemporaryFiles, ALeftoverGoesOnlyWhenNoProcessHoldsIt) {
    ScratchFolder dir;
    const std::string gone = ".morvane-2000000000-3.tmp";  // no such process
    const std::string reused = ".morvane-" + std::to_string(OwnProcessId()) + "-999999.tmp";
    WriteText(dir / gone, "left by a killed run");
    WriteText(dir / reused, "left by a killed run whose number another process has now");
    WriteText(dir / "a.jws", "figure");
    WriteText(dir / ".morvane-x-1.tmp", "not a name of ours");
    fs::create_directory(dir / ".morvane-2000000001-1.tmp");
    platform::TemporaryFile mine;
    ASSERT_THAT(mine.Create(dir / "a.jws"), testing::Succeeds());
    const std::string own = mine.Path().filename().string();
    // A file under way in a process whose number means nothing here.
    const std::string held = ".morvane-2000000002-1.tmp";
    platform::TemporaryFile elsewhere;
    ASSERT_THAT(elsewhere.Create(dir / "b.jws"), testing::Succeeds());
    ASSERT_TRUE(elsewhere.Write("half", 4));
    fs::rename(elsewhere.Path(), dir / held);
    platform::RemoveAbandonedTemporaries(dir.path());
    std::vector<std::string> kept{".morvane-2000000001-1.tmp", ".morvane-x-1.tmp", held, own, "a.jws"};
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
