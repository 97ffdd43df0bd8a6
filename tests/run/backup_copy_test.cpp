/*
 * Exercises CopyFileKeepDate on real files in a scratch folder, checking the returned status
 * together with what is then on disk: bytes, date and write permission. The sources are named like
 * a target of the conversion run and the copies like its backup. The failure cases fix what may
 * remain: a copy broken off halfway is removed, while a read-only file or a folder in the way
 * stays. A short write and a read error are provoked through the operating system, so those two
 * tests do their work only outside Windows.
 */
#include "run/backup_copy.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>

#include "platform/platform.h"
#include "support/odd_second_time.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::OddSecondTime;
using testing::OddSecondTimeRounded;
using testing::ReadAll;
using testing::ScratchFolder;
using testing::WriteAll;

// The i / 256 term makes neighbouring 256-byte blocks differ: byte 0 is 0, byte 256 is 1792 + 1,
// which the cast turns into 1. With i * 7 alone, a repeated or swapped block would go unnoticed.
std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return bytes;
}

// Looks at the owner's bit only. The file has to exist, because the library reports unknown
// permissions for a missing one, and those have this bit set.
bool WritePermission(const fs::path& file) {
    return (fs::status(file).permissions() & fs::perms::owner_write) != fs::perms::none;
}

TEST(CopyFileKeepDate, CopiesEveryByteAndTakesTheDateRoundedDownToAnEvenSecond) {
    // Covers an empty file, a single byte, a power of two and a length between powers (5000 = 2 *
    // 2048 + 904), so block-wise copying meets full and partial last blocks.
    for (const std::size_t size : {std::size_t{5000}, std::size_t{2048}, std::size_t{0}, std::size_t{1}}) {
        ScratchFolder dir;
        WriteAll(dir / "a.jws", Pattern(size));
        fs::last_write_time(dir / "a.jws", OddSecondTime());
        // As the file system keeps it: the MinGW library sets whole seconds only.
        const fs::file_time_type sourceTime = fs::last_write_time(dir / "a.jws");
        ASSERT_TRUE(CopyFileKeepDate(dir / "a.jws", dir / "a._JWS")) << size;
        EXPECT_EQ(ReadAll(dir / "a._JWS"), Pattern(size)) << size;
        EXPECT_EQ(fs::last_write_time(dir / "a._JWS"), OddSecondTimeRounded()) << size;
        EXPECT_EQ(fs::last_write_time(dir / "a.jws"), sourceTime) << "the source keeps its date";
    }
}

// Without truncation, 8990 old bytes would remain behind the 10 new ones.
TEST(CopyFileKeepDate, ReplacesALongerDestinationCompletely) {
    ScratchFolder dir;
    WriteAll(dir / "a.jws", Pattern(10));
    WriteAll(dir / "a._JWS", Pattern(9000));
    ASSERT_TRUE(CopyFileKeepDate(dir / "a.jws", dir / "a._JWS"));
    EXPECT_EQ(ReadAll(dir / "a._JWS"), Pattern(10));
}

// If the copy took over the source's permissions, the next copy onto it would fail as in the
// read-only destination test below.
TEST(CopyFileKeepDate, ReadOnlySourceIsCopiedAndTheCopyIsNotReadOnly) {
    ScratchFolder dir;
    WriteAll(dir / "a.jws", Pattern(300));
    fs::permissions(dir / "a.jws", fs::perms::owner_read | fs::perms::group_read);
    ASSERT_TRUE(CopyFileKeepDate(dir / "a.jws", dir / "a._JWS"));
    EXPECT_EQ(ReadAll(dir / "a._JWS"), Pattern(300));
    EXPECT_TRUE(WritePermission(dir / "a._JWS"));
}

// The first call fails yet still has effects: it clears read-only and sets the date. A matching
// date therefore does not prove that the bytes were copied.
TEST(CopyFileKeepDate, ReadOnlyDestinationKeepsItsBytesButLosesReadOnlyAndTakesTheDate) {
    ScratchFolder dir;
    WriteAll(dir / "a.jws", Pattern(100));
    fs::last_write_time(dir / "a.jws", OddSecondTime());
    WriteAll(dir / "a._JWS", Pattern(7));
    fs::permissions(dir / "a._JWS", fs::perms::owner_read);

    const IoStatus status = CopyFileKeepDate(dir / "a.jws", dir / "a._JWS");
    EXPECT_FALSE(status);
    EXPECT_NE(status.reason.find("read-only"), std::string::npos) << status.reason;
    EXPECT_EQ(ReadAll(dir / "a._JWS"), Pattern(7));
    EXPECT_TRUE(WritePermission(dir / "a._JWS"));
    EXPECT_EQ(fs::last_write_time(dir / "a._JWS"), OddSecondTimeRounded());
    // So the next attempt can replace it.
    EXPECT_TRUE(CopyFileKeepDate(dir / "a.jws", dir / "a._JWS"));
    EXPECT_EQ(ReadAll(dir / "a._JWS"), Pattern(100));
}

// The source has to be opened before the destination is created, or an empty copy would appear
// here.
TEST(CopyFileKeepDate, MissingSourceCreatesNothing) {
    ScratchFolder dir;
    const IoStatus status = CopyFileKeepDate(dir / "none.jws", dir / "none._JWS");
    EXPECT_FALSE(status);
    EXPECT_FALSE(fs::exists(dir / "none._JWS"));
}

// The folder is empty on purpose: fs::remove also deletes empty folders, so a careless cleanup
// after the failure would take it away.
TEST(CopyFileKeepDate, FolderAsDestinationIsAFailureAndStays) {
    ScratchFolder dir;
    WriteAll(dir / "a.jws", Pattern(10));
    fs::create_directory(dir / "a._JWS");
    EXPECT_FALSE(CopyFileKeepDate(dir / "a.jws", dir / "a._JWS"));
    EXPECT_TRUE(fs::is_directory(dir / "a._JWS"));
}

#ifndef _WIN32
// Run in a child process: a file-size limit makes the system store fewer bytes than asked for,
// a real short write. Exits 0 when the copy failed and left nothing behind.
[[noreturn]] void CopyUnderFileSizeLimit(const fs::path& source, const fs::path& destination) {
    // By default this signal ends the process; once it is ignored, the write past the limit
    // reports an error that the copy can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{3000, 3000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const IoStatus status = CopyFileKeepDate(source, destination);
    std::exit(!status && !fs::exists(destination) ? 0 : 1);
}

TEST(CopyFileKeepDateDeathTest, ShortWriteIsAFailureAndLeavesNoPartialCopy) {
    ScratchFolder dir;
    WriteAll(dir / "a.jws", Pattern(50000));
    // The limit and the ignored signal apply to a whole process, so they are set in the child and
    // the other tests keep normal conditions. The 50000 bytes lie well above the limit of 3000.
    EXPECT_EXIT(CopyUnderFileSizeLimit(dir / "a.jws", dir / "a._JWS"), ::testing::ExitedWithCode(0), "");
}

// Reading this process's own memory from offset 0 opens fine and then fails with an I/O error:
// a real read error, as a failing disk gives.
TEST(CopyFileKeepDate, ReadErrorIsAFailureAndLeavesNoPartialCopy) {
    const fs::path unreadable = "/proc/self/mem";
    if (!fs::exists(unreadable)) GTEST_SKIP() << "needs /proc/self/mem";
    ScratchFolder dir;
    // The older copy is lost as well when reading fails, unlike the read-only destination, which
    // keeps its bytes.
    WriteAll(dir / "a._JWS", Pattern(100));
    // Starts as success, so that the check below can pass only if the call returned and assigned a
    // failure.
    IoStatus status = IoStatus::Success("");
    EXPECT_NO_THROW(status = CopyFileKeepDate(unreadable, dir / "a._JWS"));
    EXPECT_FALSE(status);
    EXPECT_FALSE(fs::exists(dir / "a._JWS"));
}
#else
TEST(CopyFileKeepDateDeathTest, ShortWriteIsAFailureAndLeavesNoPartialCopy) {
    GTEST_SKIP() << "needs a file-size limit (setrlimit) to make a real short write; Windows has none";
}
#endif

}  // namespace
}  // namespace morvane
