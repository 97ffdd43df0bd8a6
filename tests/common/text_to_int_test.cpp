#include "common/text_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace morvane {
namespace {

using namespace std::string_literals;

struct IntCase {
    std::string text;
    std::int32_t expected;
};

const IntCase kCases[] = {
    {"12", 12},
    {"12\0A"s, 12},       // a zero byte ends the text
    {"34\0\0\0\0"s, 34},  // header fields padded with zeros
    {"\0"
     "12"s,
     0},
    {"  12", 12},
    {"12 ", 0},
    {"\t12", 0},  // only 0x20 counts as a blank
    {"-7", -7},
    {"+7", 7},
    {"- 7", 0},
    {"+-7", 0},
    {"007", 7},
    {"$1F", 31},
    {"0x1f", 31},
    {"0X1F", 31},
    {"x1f", 31},
    {"X1f", 31},
    {"$FFFFFFFF", -1},
    {"$80000000", -2147483647 - 1},
    {"$000000001", 1},  // leading zeros do not count against the 32 bits
    {"$100000000", 0},
    {"-$10", -16},
    {"-$FFFFFFFF", 1},
    {"$", 0},
    {"0x", 0},
    {"$x1", 0},
    {"0", 0},
    {"2147483647", 2147483647},
    {"2147483648", 0},
    {"-2147483648", -2147483647 - 1},
    {"-2147483649", 0},
    {"99999999999999999999", 0},
    {"1.5", 0},
    {"1e3", 0},
    {"", 0},
    {"   ", 0},
    {"-", 0},
    {"\x82\x50", 0},  // full-width digit
};

TEST(TextToInt, ReadsTheWholeTextOrGivesZero) {
    for (const IntCase& c : kCases) {
        EXPECT_EQ(TextToInt(c.text), c.expected) << "text \"" << c.text << "\"";
    }
}

}  // namespace
}  // namespace morvane
