#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/unaligned.h"

namespace morvane {
namespace {

// A record laid out as in a file: a byte, then numbers at odd offsets.
struct OddRecord {
    std::uint8_t tag;
    Unaligned<double> x;
    Unaligned<std::uint16_t> word;
    Unaligned<std::int32_t> number;
};
static_assert(sizeof(OddRecord) == 15 && alignof(OddRecord) == 1);

// In a vector of 15-byte records most numbers stand at misaligned addresses. Every use a test or
// a caller makes of them (gtest's EXPECT_EQ and std::min take references) must stay defined
// behaviour, which the sanitize and fuzz builds check.
TEST(Unaligned, MembersAtOddAddressesReadAndWriteLikeNumbers) {
    std::vector<OddRecord> records(3, OddRecord{});
    EXPECT_EQ(records[1].x, 0.0);  // value-initialised to zero
    records[1].x = 2.5;
    records[1].word = 0xFFFF;
    records[1].number = -7;
    records[2].x = 1.5;
    EXPECT_EQ(records[1].x, 2.5);
    EXPECT_EQ(records[1].word, 0xFFFFu);
    EXPECT_EQ(records[1].number, -7);
    EXPECT_EQ(std::min(records[1].x, records[2].x), 1.5);
    EXPECT_EQ(std::max(+records[1].x, 0.0), 2.5);

    records[1].x += 1;
    records[1].word += 2;  // wraps as a uint16_t does
    records[1].number ^= 1;
    EXPECT_EQ(records[1].x, 3.5);
    EXPECT_EQ(records[1].word, 1u);
    EXPECT_EQ(records[1].number, -8);

    // The bytes are the number's own, little-endian, with nothing between the members.
    unsigned char bytes[sizeof(OddRecord)];
    std::memcpy(bytes, &records[1], sizeof bytes);
    EXPECT_EQ(bytes[9], 0x01);
    EXPECT_EQ(bytes[10], 0x00);
    EXPECT_EQ(bytes[11], 0xF8);
    EXPECT_EQ(bytes[14], 0xFF);
}

}  // namespace
}  // namespace morvane
