/*
 * Passes small producer callbacks to WriteFileAtomically in a scratch folder and judges the
 * outcome from outside: the returned IoStatus, the text of a.txt and the names left in the folder.
 * A producer writes to the ByteSink and returns true to keep the result, or gives up by returning
 * false or throwing. The name lists matter as much as the text, since a leftover temporary would
 * show only there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/atomic_file_output.h"
#include "support/io_status_matchers.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

using namespace morvane::testing;

namespace fs = std::filesystem;

// The text is captured by value, so the producer stays valid after this call returns. It passes on
// the result of sink.Write, so a refused write makes the producer itself give up.
auto Writes(std::string text) {
    return [text](ByteSink& sink, IoStatus&) { return sink.Write(text.data(), text.size()); };
}

TEST(AtomicFileOutput, CreatesAndReplacesFiles) {
    ScratchFolder dir;
    ASSERT_THAT(WriteFileAtomically(dir / "a.txt", Writes("first")), Succeeds());
    EXPECT_EQ(ReadText(dir / "a.txt"), "first");
    ASSERT_THAT(WriteFileAtomically(dir / "a.txt", Writes("second")), Succeeds());
    EXPECT_EQ(ReadText(dir / "a.txt"), "second");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.txt"}));
}

TEST(AtomicFileOutput, AbandonedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    ScratchFolder dir;
    WriteText(dir / "a.txt", "old");
    // Seven bytes go out before the producer gives up, so there is real partial output to discard.
    // The producer leaves the path empty; the status that comes back names the target, while the
    // error, the offset 7 and the reason stay as the producer set them.
    const IoStatus status = WriteFileAtomically(dir / "a.txt", [](ByteSink& sink, IoStatus& s) {
        sink.Write("partial", 7);
        s = IoStatus::Failure(IoError::TextTooLong, {}, 7, "producer gave up");
        return false;
    });
    EXPECT_EQ(status, IoStatus::Failure(IoError::TextTooLong, (dir / "a.txt").string(), 7, "producer gave up"));
    EXPECT_EQ(ReadText(dir / "a.txt"), "old");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.txt"}));
}

TEST(AtomicFileOutput, AnExceptionInTheProducerIsAFailure) {
    ScratchFolder dir;
    WriteText(dir / "a.txt", "old");
    // The return type must be spelled out: a body that only throws would otherwise be deduced as
    // void. The exception's text becomes the reason, with offset 0.
    const IoStatus status =
        WriteFileAtomically(dir / "a.txt", [](ByteSink&, IoStatus&) -> bool { throw std::runtime_error("boom"); });
    EXPECT_EQ(status, IoStatus::Failure(IoError::Unexpected, (dir / "a.txt").string(), 0, "boom"));
    EXPECT_EQ(ReadText(dir / "a.txt"), "old");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.txt"}));
}

// A producer that gives up without saying why still fails the write.
TEST(AtomicFileOutput, AProducerThatGivesUpSilentlyIsAWriteFailure) {
    ScratchFolder dir;
    const IoStatus status = WriteFileAtomically(dir / "a.txt", [](ByteSink&, IoStatus&) { return false; });
    EXPECT_EQ(status, IoStatus::Failure(IoError::WriteFailed, (dir / "a.txt").string(), 0, "write failed"));
    // There was no old file here, so the folder must end empty: neither a.txt nor a temporary.
    EXPECT_TRUE(dir.Names().empty());
}

TEST(AtomicFileOutput, ReadOnlyMeansNoWriteBitWhoeverRunsIt) {
    ScratchFolder dir;
    WriteText(dir / "a.txt", "old");
    // Without an option, fs::permissions replaces all the bits, so no write bit is left for
    // anyone.
    fs::permissions(dir / "a.txt", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(IsReadOnlyFile(dir / "a.txt"));
    EXPECT_EQ(WriteFileAtomically(dir / "a.txt", Writes("new")),
              IoStatus::Failure(IoError::ReadOnly, (dir / "a.txt").string(), 0, "the file is read-only"));
    EXPECT_EQ(ReadText(dir / "a.txt"), "old");
#if defined(_WIN32)
    // Windows has one read-only attribute, which only the owner's write bit changes.
    fs::permissions(dir / "a.txt", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_FALSE(IsReadOnlyFile(dir / "a.txt"));
#else
    fs::permissions(dir / "a.txt", fs::perms::others_write, fs::perm_options::add);
    EXPECT_FALSE(IsReadOnlyFile(dir / "a.txt"));  // any write bit makes it writable
#endif
    EXPECT_FALSE(IsReadOnlyFile(dir / "missing.txt"));
    // The same write that was refused above now passes, and on POSIX the replaced file must keep
    // mode 0442 rather than take the defaults of a new file.
    ASSERT_THAT(WriteFileAtomically(dir / "a.txt", Writes("new")), Succeeds());
#if !defined(_WIN32)  // Windows keeps a read-only attribute only
    EXPECT_EQ(fs::status(dir / "a.txt").permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_write);
#endif
}

}  // namespace
}  // namespace morvane
