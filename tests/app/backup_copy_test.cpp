/*
 * Checks CopyFileKeepDate on files in a scratch folder: the bytes, date and write permission of
 * the copy, and what is left behind when copying fails. Pattern supplies content that can be built
 * again for the comparison, and OddSecondTime a date that has to change when it is rounded. Each
 * test makes its own folder, so none depends on what another left there.
 */
#include "app/backup_copy.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <ctime>

#include "app/platform.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::ScratchFolder;
using testing::WriteAll;

// The i / 256 term shifts each block of 256 bytes by one, so a repeated or misplaced block shows:
// byte 0 is 0, while byte 256 is 1 (1792 + 1, cut to 8 bits).
std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return bytes;
}

// A local time with an odd second, so the 2-second rounding shows.
fs::file_time_type OddSecondTime() {
    std::tm local{};
    local.tm_year = 2019 - 1900;
    local.tm_mon = 6;
    local.tm_mday = 14;
    local.tm_hour = 9;
    local.tm_min = 26;
    local.tm_sec = 53;
    // A negative value lets mktime work out whether summer time applies in the local zone.
    local.tm_isdst = -1;
    const auto seconds = std::chrono::system_clock::from_time_t(std::mktime(&local));
    return std::chrono::file_clock::from_sys(seconds + std::chrono::milliseconds(700));
}

// Looks at the owner's permission bit instead of trying to write, so the answer also holds for
// root, who may write regardless.
bool WritePermission(const fs::path& file) {
    return (fs::status(file).permissions() & fs::perms::owner_write) != fs::perms::none;
}

TEST(CopyFileKeepDate, CopiesEveryByteAndTakesTheDateRoundedDownToAnEvenSecond) {
    for (const std::size_t size : {std::size_t{5000}, std::size_t{2048}, std::size_t{0}, std::size_t{1}}) {
        // A fresh folder for each size, so no copy replaces the one before it.
        ScratchFolder dir;
        WriteAll(dir / "a.jws", Pattern(size));
        fs::last_write_time(dir / "a.jws", OddSecondTime());
        ASSERT_TRUE(CopyFileKeepDate(dir / "a.jws", dir / "a._JWS")) << size;
        EXPECT_EQ(ReadAll(dir / "a._JWS"), Pattern(size)) << size;
        // The source's 53.7 s becomes 52 s, which is 1.7 s or 1700 ms earlier.
        EXPECT_EQ(fs::last_write_time(dir / "a._JWS"), OddSecondTime() - std::chrono::milliseconds(1700)) << size;
        EXPECT_EQ(fs::last_write_time(dir / "a.jws"), OddSecondTime()) << "the source keeps its date";
    }
}

TEST(CopyFileKeepDate, ReplacesALongerDestinationCompletely) {
    ScratchFolder dir;
    WriteAll(dir / "a.jws", Pattern(10));
    // A copy that only wrote over the start would leave 8990 of these bytes behind the new ten.
    WriteAll(dir / "a._JWS", Pattern(9000));
    ASSERT_TRUE(CopyFileKeepDate(dir / "a.jws", dir / "a._JWS"));
    EXPECT_EQ(ReadAll(dir / "a._JWS"), Pattern(10));
}

TEST(CopyFileKeepDate, ReadOnlySourceIsCopiedAndTheCopyIsNotReadOnly) {
    ScratchFolder dir;
    WriteAll(dir / "a.jws", Pattern(300));
    fs::permissions(dir / "a.jws", fs::perms::owner_read | fs::perms::group_read);
    ASSERT_TRUE(CopyFileKeepDate(dir / "a.jws", dir / "a._JWS"));
    EXPECT_EQ(ReadAll(dir / "a._JWS"), Pattern(300));
    EXPECT_TRUE(WritePermission(dir / "a._JWS"));
}

TEST(CopyFileKeepDate, ReadOnlyDestinationKeepsItsBytesButLosesReadOnlyAndTakesTheDate) {
    ScratchFolder dir;
    WriteAll(dir / "a.jws", Pattern(100));
    fs::last_write_time(dir / "a.jws", OddSecondTime());
    WriteAll(dir / "a._JWS", Pattern(7));
    fs::permissions(dir / "a._JWS", fs::perms::owner_read);

    const IoStatus status = CopyFileKeepDate(dir / "a.jws", dir / "a._JWS");
    // This attempt fails but is not without effect: the checks below expect the old bytes with the
    // new date and write permission.
    EXPECT_FALSE(status);
    EXPECT_NE(status.reason.find("read-only"), std::string::npos) << status.reason;
    EXPECT_EQ(ReadAll(dir / "a._JWS"), Pattern(7));
    EXPECT_TRUE(WritePermission(dir / "a._JWS"));
    EXPECT_EQ(fs::last_write_time(dir / "a._JWS"), OddSecondTime() - std::chrono::milliseconds(1700));
    // So the next attempt can replace it.
    EXPECT_TRUE(CopyFileKeepDate(dir / "a.jws", dir / "a._JWS"));
    EXPECT_EQ(ReadAll(dir / "a._JWS"), Pattern(100));
}

TEST(CopyFileKeepDate, MissingSourceCreatesNothing) {
    ScratchFolder dir;
    const IoStatus status = CopyFileKeepDate(dir / "none.jws", dir / "none._JWS");
    EXPECT_FALSE(status);
    EXPECT_FALSE(fs::exists(dir / "none._JWS"));
}

TEST(CopyFileKeepDate, FolderAsDestinationIsAFailureAndStays) {
    ScratchFolder dir;
    WriteAll(dir / "a.jws", Pattern(10));
    fs::create_directory(dir / "a._JWS");
    EXPECT_FALSE(CopyFileKeepDate(dir / "a.jws", dir / "a._JWS"));
    EXPECT_TRUE(fs::is_directory(dir / "a._JWS"));
}

// Run in a child process: a file-size limit makes the system store fewer bytes than asked for,
// a real short write. Exits 0 when the copy failed and left nothing behind.
[[noreturn]] void CopyUnderFileSizeLimit(const fs::path& source, const fs::path& destination) {
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit return an
    // error that the copy can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are both 3000 bytes, so the 50000-byte source of the test below cannot
    // be stored whole.
    const rlimit limit{3000, 3000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const IoStatus status = CopyFileKeepDate(source, destination);
    std::exit(!status && !fs::exists(destination) ? 0 : 1);
}

TEST(CopyFileKeepDateDeathTest, ShortWriteIsAFailureAndLeavesNoPartialCopy) {
    ScratchFolder dir;
    WriteAll(dir / "a.jws", Pattern(50000));
    // EXPECT_EXIT runs the call in a child process, so the lowered limit and the ignored signal do
    // not reach the other tests.
    EXPECT_EXIT(CopyUnderFileSizeLimit(dir / "a.jws", dir / "a._JWS"), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace morvane
