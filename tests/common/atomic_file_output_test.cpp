#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/atomic_file_output.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

using namespace morvane::testing;

namespace fs = std::filesystem;

auto Writes(std::string text) {
    return [text](ByteSink& sink, IoStatus&) { return sink.Write(text.data(), text.size()); };
}

TEST(AtomicFileOutput, CreatesAndReplacesFiles) {
    ScratchFolder dir;
    ASSERT_TRUE(WriteFileAtomically(dir / "a.txt", Writes("first")).ok);
    EXPECT_EQ(ReadText(dir / "a.txt"), "first");
    ASSERT_TRUE(WriteFileAtomically(dir / "a.txt", Writes("second")).ok);
    EXPECT_EQ(ReadText(dir / "a.txt"), "second");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.txt"}));
}

TEST(AtomicFileOutput, AbandonedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    ScratchFolder dir;
    WriteText(dir / "a.txt", "old");
    const IoStatus status = WriteFileAtomically(dir / "a.txt", [](ByteSink& sink, IoStatus& s) {
        sink.Write("partial", 7);
        s = IoStatus::Failure({}, 7, "cannot write: producer gave up");
        return false;
    });
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.reason, "cannot write: producer gave up");
    EXPECT_EQ(status.offset, 7u);
    EXPECT_EQ(status.file, (dir / "a.txt").string());
    EXPECT_EQ(ReadText(dir / "a.txt"), "old");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.txt"}));
}

TEST(AtomicFileOutput, AnExceptionInTheProducerIsAFailure) {
    ScratchFolder dir;
    WriteText(dir / "a.txt", "old");
    const IoStatus status =
        WriteFileAtomically(dir / "a.txt", [](ByteSink&, IoStatus&) -> bool { throw std::runtime_error("boom"); });
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(ReadText(dir / "a.txt"), "old");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.txt"}));
}

TEST(AtomicFileOutput, ReadOnlyMeansNoWriteBitWhoeverRunsIt) {
    ScratchFolder dir;
    WriteText(dir / "a.txt", "old");
    fs::permissions(dir / "a.txt", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(IsReadOnlyFile(dir / "a.txt"));
    EXPECT_FALSE(WriteFileAtomically(dir / "a.txt", Writes("new")).ok);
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
    ASSERT_TRUE(WriteFileAtomically(dir / "a.txt", Writes("new")).ok);
#if !defined(_WIN32)  // Windows keeps a read-only attribute only
    EXPECT_EQ(fs::status(dir / "a.txt").permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_write);
#endif
}

}  // namespace
}  // namespace morvane
