/*
 * Writes into 8-byte fields prefilled with dots, so a byte that was touched by mistake, or padding
 * and terminators nobody asked for, shows up in the comparison with the whole array.
 */
#include "common/fixed_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <span>

namespace morvane {
namespace {

using Field = std::array<std::uint8_t, 8>;

Field Dots() {
    Field f;
    f.fill('.');
    return f;
}

TEST(PutFixedText, NegativeCountCopiesItsMagnitude) {
    Field f = Dots();
    PutFixedText(f, "ABCDE", -3);
    EXPECT_EQ(f, (Field{'A', 'B', 'C', '.', '.', '.', '.', '.'}));
}

TEST(PutFixedText, ShortTextLeavesTheRestUntouchedWithoutTerminator) {
    Field f = Dots();
    PutFixedText(f, "AB", 7);
    EXPECT_EQ(f, (Field{'A', 'B', '.', '.', '.', '.', '.', '.'}));
}

TEST(PutFixedText, NeverWritesPastTheField) {
    Field f = Dots();
    // The field is only the first 4 bytes; the dots behind it act as guards.
    PutFixedText(std::span(f).first(4), "ABCDEFGH", 8);
    EXPECT_EQ(f, (Field{'A', 'B', 'C', 'D', '.', '.', '.', '.'}));
    // The magnitude of this count, 2147483648, does not fit in an int32. The 2-byte field must
    // still bound the copy, leaving C and D from the call before.
    PutFixedText(std::span(f).first(2), "XYZ", std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(f, (Field{'X', 'Y', 'C', 'D', '.', '.', '.', '.'}));
}

TEST(FillBytes, WritesOnlyPositiveCountsWithinTheField) {
    Field f = Dots();
    FillBytes(f, 0, 0);
    FillBytes(f, 0, -5);
    EXPECT_EQ(f, Dots());
    FillBytes(f, 0, 3);
    EXPECT_EQ(f, (Field{0, 0, 0, '.', '.', '.', '.', '.'}));
    FillBytes(std::span(f).first(5), 'z', 100);
    EXPECT_EQ(f, (Field{'z', 'z', 'z', 'z', 'z', '.', '.', '.'}));
}

}  // namespace
}  // namespace morvane
