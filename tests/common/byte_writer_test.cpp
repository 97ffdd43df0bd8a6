/*
 * Drives ByteWriter into two sinks: a MemorySink to compare the exact bytes, and a counting one to
 * see how many pieces arrive and what a refusal does. The writer holds bytes back, so a test must
 * call Flush before it looks at the complete output.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/byte_writer.h"

namespace morvane {
namespace {

// Counts the pieces it is handed and can be told to refuse from some byte on.
class CountingSink final : public ByteSink {
public:
    bool Write(const void* data, std::size_t n) override {
        // A piece that would pass the limit is refused whole, so bytes never grows beyond limit
        // and calls counts accepted pieces only.
        if (bytes.size() + n > limit) return false;
        ++calls;
        bytes.insert(bytes.end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + n);
        return true;
    }
    std::vector<std::uint8_t> bytes;
    std::size_t calls = 0;
    std::size_t limit = SIZE_MAX;
};

TEST(ByteWriter, WritesLittleEndianValuesInOrder) {
    std::vector<std::uint8_t> out;
    MemorySink sink(out);
    ByteWriter w(sink);
    w.U8(0x01);
    w.U16(0x0302);
    w.U32(0x07060504);
    w.I32(-2);
    w.F64(1.0);
    w.Bytes(std::string_view("ab"));
    w.Fill(0x2E, 3);
    // 1 + 2 + 4 + 4 + 8 + 2 + 3 = 24: the offset includes bytes that have not been flushed yet.
    EXPECT_EQ(w.Offset(), 24u);
    ASSERT_TRUE(w.Flush());
    const std::vector<std::uint8_t> expected = {1, 2, 3, 4, 5, 6,    7,    0xFE, 0xFF, 0xFF, 0xFF, 0,
                                                0, 0, 0, 0, 0, 0xF0, 0x3F, 'a',  'b',  0x2E, 0x2E, 0x2E};
    EXPECT_EQ(out, expected);
}

// Many small fields reach the sink in few large pieces.
TEST(ByteWriter, SmallFieldsAreGatheredIntoLargePieces) {
    CountingSink sink;
    ByteWriter w(sink, 4096);
    for (int i = 0; i < 100000; ++i) w.U32(static_cast<std::uint32_t>(i));
    std::vector<std::uint8_t> big(10000, 7);
    w.Bytes(big);
    ASSERT_TRUE(w.Flush());
    EXPECT_EQ(sink.bytes.size(), 410000u);
    // 410000 / 4096 is 100 in whole numbers, so at most 103 calls may carry the 100001 writes; the
    // 3 spare ones allow for partly filled pieces.
    EXPECT_LE(sink.calls, 410000u / 4096 + 3);
    std::uint32_t last = 0;
    std::memcpy(&last, sink.bytes.data() + std::size_t{4} * 99999, 4);
    EXPECT_EQ(last, 99999u);
    EXPECT_EQ(sink.bytes.back(), 7);
}

TEST(ByteWriter, AFailedSinkWriteIsStickyAndReported) {
    CountingSink sink;
    sink.limit = 5000;
    ByteWriter w(sink, 1024);
    // This offers 8000 bytes, 3000 beyond the limit and more than the 1024-byte buffer can hold
    // back, so the failure must show before Flush is called.
    for (int i = 0; i < 2000; ++i) w.U32(1);
    EXPECT_FALSE(w.ok());
    EXPECT_FALSE(w.Flush());
    EXPECT_LE(sink.bytes.size(), 5000u);
    w.U8(1);  // dropped, no crash
    EXPECT_FALSE(w.ok());
}

}  // namespace
}  // namespace morvane
