/*
 * Checks a windowed file cursor against files written to a scratch folder. One test runs it in
 * lockstep with an in-memory reader over the same bytes and compares the two after each operation.
 * The rest pin down its edges: a read past the end, a file cut short while open, and paths that
 * cannot be opened or hold no bytes. A cursor is opened first and read afterwards; a read that
 * fails shows in ok(), and ReadFailed() then separates a failing file from a plain end.
 */
#include "common/file_byte_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/byte_reader.h"
#include "support/io_status_matchers.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

using namespace morvane::testing;

// The bytes run 11, 48, 85 and so on. As 37 is odd, the sequence visits all 256 values before it
// repeats, so data taken from a nearby wrong offset does not compare equal.
std::string Pattern(std::size_t n) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    return bytes;
}

// The file cursor must give exactly what ByteReader gives over the same bytes, whatever the
// window: the same values, offsets and failures, also across the window's edges.
TEST(FileByteReader, AgreesWithByteReaderAcrossWindowEdges) {
    ScratchFolder dir;
    const std::string bytes = Pattern(5000);
    WriteText(dir / "f.bin", bytes);
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    for (const std::size_t window : {64u, 100u, 4096u, 1u << 20}) {
        SCOPED_TRACE("window " + std::to_string(window));
        FileByteReader file(window);
        ASSERT_THAT(file.Open(dir / "f.bin"), Succeeds());
        ByteReader memory(span);
        EXPECT_EQ(file.Size(), memory.Size());
        std::uint32_t step = 1;
        while (memory.Remaining() > 0 && file.ok()) {
            // A fixed generator picks operation and length, so each window sees the same sequence
            // and a failure can be repeated. The first step is 1103527590, which gives n = 38 and
            // case 5: Skip(38). Lengths reach 299, beyond the two smaller windows.
            step = step * 1103515245u + 12345u;
            const std::size_t n = (step >> 16) % 300;
            switch ((step >> 8) % 7) {
                case 0: EXPECT_EQ(file.U8(), memory.U8()); break;
                case 1: EXPECT_EQ(file.U16(), memory.U16()); break;
                case 2: EXPECT_EQ(file.U32(), memory.U32()); break;
                case 3: EXPECT_EQ(file.I32(), memory.I32()); break;
                case 4: {
                    // Both buffers start with the same filler, so the comparison also holds a
                    // failed read to leaving the same contents as ByteReader does.
                    std::vector<std::uint8_t> a(n, 0xAA), b(n, 0xAA);
                    EXPECT_EQ(file.ReadBytes(a.data(), n), memory.ReadBytes(b.data(), n));
                    EXPECT_EQ(a, b);
                    break;
                }
                case 5: EXPECT_EQ(file.Skip(n), memory.Skip(n)); break;
                default: {
                    // At most 63, so even the 64-byte window can hold the whole piece.
                    const std::size_t k = n % 64;
                    const auto a = file.Peek(k);
                    const auto b = memory.Peek(k);
                    // Must stop the test on a mismatch: memcmp below reads a.size() bytes from
                    // both pieces.
                    ASSERT_EQ(a.size(), b.size());
                    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size()), 0);
                }
            }
            ASSERT_EQ(file.Offset(), memory.Offset());
            ASSERT_EQ(file.ok(), memory.ok());
        }
    }
}

TEST(FileByteReader, ShortReadFailsWithoutMovingAndLongPiecesStream) {
    ScratchFolder dir;
    const std::string bytes = Pattern(1000);
    WriteText(dir / "f.bin", bytes);
    FileByteReader file(64);
    ASSERT_THAT(file.Open(dir / "f.bin"), Succeeds());
    std::string text;
    ASSERT_TRUE(file.ReadString(text, 998));  // much longer than the window
    EXPECT_EQ(text, bytes.substr(0, 998));
    EXPECT_TRUE(file.Peek(65).empty());  // never more than the window
    // Two bytes are left and four are needed: the value is 0 and the offset stays at 998.
    EXPECT_EQ(file.U32(), 0u);
    EXPECT_FALSE(file.ok());
    EXPECT_EQ(file.Offset(), 998u);
    EXPECT_EQ(file.Remaining(), 2u);
}

// Bytes the file's size promised but the file could not give are a read failure, which a
// caller must be able to tell from the plain end of the file.
TEST(FileByteReader, TellsAFailedReadFromTheEndOfTheFile) {
    ScratchFolder dir;
    WriteText(dir / "f.bin", Pattern(1000));
    FileByteReader atEnd(64);
    ASSERT_THAT(atEnd.Open(dir / "f.bin"), Succeeds());
    EXPECT_FALSE(atEnd.Skip(1001));
    EXPECT_FALSE(atEnd.ok());
    EXPECT_FALSE(atEnd.ReadFailed());

    FileByteReader shrunk(64);
    ASSERT_THAT(shrunk.Open(dir / "f.bin"), Succeeds());
    std::filesystem::resize_file(dir / "f.bin", 100);  // cut while open
    // 200 bytes lie within the 1000 present at Open but beyond the 100 left now.
    std::vector<std::uint8_t> piece(200);
    EXPECT_FALSE(shrunk.ReadBytes(piece.data(), piece.size()));
    EXPECT_FALSE(shrunk.ok());
    EXPECT_TRUE(shrunk.ReadFailed());
}

TEST(FileByteReader, OpenSaysWhyAFileCannotBeRead) {
    ScratchFolder dir;
    FileByteReader missing;
    const IoStatus status = missing.Open(dir / "missing.bin");
    EXPECT_THAT(status, FailsWith(IoError::CannotOpen));
    FileByteReader folder;
    EXPECT_EQ(folder.Open(dir.path()),
              IoStatus::Failure(IoError::IsFolder, dir.path().string(), 0, "cannot open: it is a folder"));
    WriteText(dir / "empty.bin", "");
    FileByteReader empty;
    // An empty file opens successfully; only the first read fails.
    ASSERT_THAT(empty.Open(dir / "empty.bin"), Succeeds());
    EXPECT_EQ(empty.U8(), 0u);
    EXPECT_FALSE(empty.ok());
}

}  // namespace
}  // namespace morvane
