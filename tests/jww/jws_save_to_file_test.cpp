/*
 * Saves a figure to disk and checks both the returned status and what is left in the folder.
 * Successful saves must give the bytes of SaveToBytes and keep the permission bits of a replaced
 * file. Failing saves, from refused targets to a write cut short, must report the right kind of
 * error and leave the old content in place. Listing the folder afterwards is how a leftover
 * temporary file would be noticed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#if defined(__unix__)
#include <sys/resource.h>
#include <csignal>
#endif

#include "common/byte_writer.h"
#include "figure_builder.h"
#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

using namespace morvane::testing;
namespace fs = std::filesystem;

// All three write bits, since a file counts as read-only by its mode and not by who runs the test.
constexpr fs::perms kWriteBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

JwsFigure SmallFigure() {
    JwsFigure doc = EmptyFigure(600);
    for (int i = 0; i < 50; ++i) AddLine(doc, i);
    AddText(doc, "text");
    return doc;
}

TEST(JwsSaveToFile, WritesTheSameBytesAsSaveToBytes) {
    ScratchFolder dir;
    JwsFigure doc = SmallFigure();
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(doc.SaveToBytes(bytes, 600));
    ASSERT_THAT(doc.SaveToFile(dir / "a.jws", 600), Succeeds());
    EXPECT_EQ(ReadText(dir / "a.jws"), std::string(bytes.begin(), bytes.end()));
    // Any other name in the list would be a file the save left behind.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.jws"}));
}

TEST(JwsSaveToFile, ReplacesATargetKeepingItsPermissionBits) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows files have a read-only attribute, not permission bits";
#endif
    ScratchFolder dir;
    WriteText(dir / "a.jws", "old content");
    // Mode 0640 is set explicitly because it differs from the usual 0644 of a new file, so bits
    // that were not carried over to the replacement would show.
    fs::permissions(dir / "a.jws", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    JwsFigure doc = SmallFigure();
    ASSERT_THAT(doc.SaveToFile(dir / "a.jws", 600), Succeeds());
    EXPECT_NE(ReadText(dir / "a.jws"), "old content");
    EXPECT_EQ(fs::status(dir / "a.jws").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.jws"}));
}

// What a folder holds: each entry's name and, for a file, its content.
std::vector<std::string> Snapshot(const ScratchFolder& dir) {
    std::vector<std::string> entries;
    // Recursive, so changes inside subfolders show too. A file appears as "a.jws=old content" and
    // a folder as "a.jws/", which keeps the two apart even under the same name.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        entries.push_back(fs::relative(entry.path(), dir.path()).string() +
                          (entry.is_regular_file() ? "=" + ReadText(entry.path()) : "/"));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Targets the writer cannot take: the save fails with the kind of failure and the folder is
// left exactly as it was. Read-only is decided by the mode bits, so it holds for root as well.
TEST(JwsSaveToFile, RefusedTargetsLeaveEverythingAsItWas) {
    const struct {
        const char* what;
        std::function<fs::path(const ScratchFolder&)> prepare;  // returns the target
        IoError code;
    } cases[] = {
        {"read-only file",
         [](const ScratchFolder& dir) {
             WriteText(dir / "a.jws", "old content");
             // Only the write bits are removed; the file stays readable, as Snapshot must still
             // read its content.
             fs::permissions(dir / "a.jws", kWriteBits, fs::perm_options::remove);
             return dir / "a.jws";
         },
         IoError::ReadOnly},
        {"folder",
         [](const ScratchFolder& dir) {
             fs::create_directory(dir / "a.jws");
             return dir / "a.jws";
         },
         IoError::IsFolder},
        {"file in place of the folder",
         [](const ScratchFolder& dir) {
             WriteText(dir / "plain", "x");
             return dir / "plain" / "a.jws";
         },
         IoError::CannotOpen},
        {"missing folder", [](const ScratchFolder& dir) { return dir / "missing" / "a.jws"; }, IoError::CannotOpen},
    };
    const JwsFigure doc = SmallFigure();
    for (const auto& c : cases) {
        // A new folder for each case, so that what one case prepares cannot affect the next.
        ScratchFolder dir;
        const fs::path target = c.prepare(dir);
        // Taken after prepare, so the comparison covers the save alone.
        const std::vector<std::string> before = Snapshot(dir);
        const IoStatus status = doc.SaveToFile(target, 600);
        EXPECT_THAT(status, FailsWith(c.code)) << c.what;
        // The status must name the target the caller asked for, not some temporary file.
        EXPECT_EQ(status.file, target.string()) << c.what;
        EXPECT_EQ(Snapshot(dir), before) << c.what;
    }
}

// The words the run shows for a read-only target.
TEST(JwsSaveToFile, ReadOnlyTargetSaysSo) {
    ScratchFolder dir;
    WriteText(dir / "a.jws", "old content");
    fs::permissions(dir / "a.jws", kWriteBits, fs::perm_options::remove);
    EXPECT_EQ(SmallFigure().SaveToFile(dir / "a.jws", 600),
              IoStatus::Failure(IoError::ReadOnly, (dir / "a.jws").string(), 0, "the file is read-only"));
}

// A folder without write permission; root writes there all the same, so that part needs a user,
// and /proc stands in for it as a folder nobody can create files in.
TEST(JwsSaveToFile, UnwritableFolderCannotTakeTheFile) {
    ScratchFolder dir;
    const JwsFigure doc = SmallFigure();
    fs::create_directory(dir / "locked");
    WriteText(dir / "locked" / "a.jws", "old content");
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // The probe finds out whether the missing write permission binds this user. If it opens, as it
    // does for root, the refusal cannot be tested, and the probe must be removed again or the
    // listing below could find it.
    if (!std::ofstream(dir / "locked" / "probe").is_open()) {
        EXPECT_THAT(doc.SaveToFile(dir / "locked" / "a.jws", 600), FailsWith(IoError::CannotOpen));
    } else {
        fs::remove(dir / "locked" / "probe");
    }
    // Given back whichever branch ran, since entries cannot be deleted from a folder without write
    // permission. The check above is an EXPECT, so its failure does not skip this line.
    fs::permissions(dir / "locked", fs::perms::owner_all);
    EXPECT_EQ(ReadText(dir / "locked" / "a.jws"), "old content");
    EXPECT_EQ(fs::directory_iterator(dir / "locked")->path().filename(), "a.jws");
#if defined(__unix__)
    if (fs::is_directory("/proc/self")) {
        EXPECT_THAT(doc.SaveToFile("/proc/self/a.jws", 600), FailsWith(IoError::CannotOpen));
    }
#endif
}

// A sink that takes only so many bytes, as a full disk does.
class ShortSink final : public ByteSink {
public:
    explicit ShortSink(std::size_t room) : room_(room) {}
    bool Write(const void* data, std::size_t n) override {
        // A write is taken whole or not at all. With room for 100, a write of 60 leaves 40; one of
        // 50 is then refused and changes neither the room nor the bytes taken.
        if (n > room_) return false;
        room_ -= n;
        taken.insert(taken.end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + n);
        return true;
    }
    std::vector<std::uint8_t> taken;

private:
    std::size_t room_;
};

TEST(JwsSaveToFile, AShortWriteIsAFailure) {
    JwsFigure doc = SmallFigure();
    // Must stay smaller than the saved figure, or the sink would never refuse a write.
    ShortSink sink(100);
    EXPECT_THAT(doc.SaveToSink(sink, 600), FailsWith(IoError::WriteFailed));
}

#if defined(__unix__)
// A real short write: the file size limit stops the write part way, like a full disk.
TEST(JwsSaveToFile, DiskFullKeepsTheOldTargetAndLeavesNoTemporaryFile) {
    ScratchFolder dir;
    WriteText(dir / "a.jws", "old content");
    JwsFigure doc = EmptyFigure(600);
    // Has to exceed the 200000-byte limit set below by a good margin, so that the write starts
    // well and fails on the way.
    for (int i = 0; i < 20000; ++i) AddLine(doc, i);  // about 1 MB

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error the
    // writer can report, so this must come before the limit is lowered.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered; an ordinary user can raise it again up to the hard limit,
    // but could not restore a lowered hard limit.
    small.rlim_cur = 200000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here and judged after the restore. An ASSERT at this point could
    // return early and leave the limit in force for later tests in the process.
    const IoStatus saved = doc.SaveToFile(dir / "a.jws", 600);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_THAT(saved, FailsWith(IoError::WriteFailed));
    // The system's text for EFBIG, which shows that the cause reached the status and that the
    // limit, not something else, stopped the write.
    EXPECT_EQ(saved.reason, "File too large");
    EXPECT_EQ(saved.file, (dir / "a.jws").string());
    EXPECT_EQ(ReadText(dir / "a.jws"), "old content");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.jws"}));
}
#endif

}  // namespace
}  // namespace morvane
