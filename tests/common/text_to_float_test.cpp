#include "common/text_numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <string>

namespace morvane {
namespace {

using namespace std::string_literals;

struct FloatCase {
    std::string text;
    double expected;
};

const FloatCase kCases[] = {
    {"1.5", 1.5},
    {"-2.5e3", -2500},
    {"1,5", 0},
    {" 3", 3},
    {"3 ", 0},
    {"1e", 0},
    {"1e+", 0},
    {"1e-2", 0.01},
    {"1E2", 100},
    {".5", 0.5},
    {"5.", 5},
    {"+.5e1", 5},
    {".", 0},
    {"-", 0},
    {"e5", 0},
    {"1.2.3", 0},
    {"1..2", 0},
    {"0x10", 0},
    {"inf", 0},
    {"nan", 0},
    {"\t1", 0},
    {"2.25\0junk"s, 2.25},
    {"", 0},
    {"0.1", 0.1},
    {"123456789012345678901234567890", 123456789012345678901234567890.0},
    {"1e-400", 0},
    {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
    {"1.7976931348623157e308", std::numeric_limits<double>::max()},
    {"0e99999999999999999999", 0},
    {"1e-99999999999999999999", 0},
};

TEST(TextToFloat, ReadsTheWholeTextOrGivesZero) {
    for (const FloatCase& c : kCases) {
        EXPECT_EQ(TextToFloat(c.text), c.expected) << "text \"" << c.text << "\"";
    }
}

TEST(TextToFloat, TinyNegativeValuesKeepTheirSign) {
    EXPECT_TRUE(std::signbit(TextToFloat("-1e-400").value()));
    EXPECT_TRUE(std::signbit(TextToFloat("-0").value()));
    EXPECT_TRUE(std::signbit(TextToSingle("-1e-50").value()));
}

TEST(TextToFloat, ValuesBeyondTheRangeHaveNoValue) {
    EXPECT_EQ(TextToFloat("1e309"), std::nullopt);
    EXPECT_EQ(TextToFloat("-1e309"), std::nullopt);
    EXPECT_EQ(TextToFloat("1e5000"), std::nullopt);  // beyond the extended range too
    EXPECT_EQ(TextToFloat("1e99999999999999999999"), std::nullopt);
    EXPECT_EQ(TextToFloat("0.00001e314"), std::nullopt);
    EXPECT_EQ(TextToSingle("3.5e38"), std::nullopt);
    EXPECT_EQ(TextToSingle("-1e39"), std::nullopt);
    EXPECT_EQ(TextToSingle("1e38"), 1e38f);
    // Still within range once rounded: just below half an ulp above the largest double.
    EXPECT_EQ(TextToFloat("1.7976931348623158e308"), std::numeric_limits<double>::max());
    // Nearer to the halfway point above the largest double than to any other extended value: the
    // extended value is that halfway point, which rounds to even, beyond the range.
    EXPECT_EQ(TextToFloat("1.79769313486231580793e308"), std::nullopt);
}

TEST(TextToFloat, MalformedTextGivesZeroEvenWhenHuge) {
    EXPECT_EQ(TextToFloat("1e400 "), 0);
    EXPECT_EQ(TextToSingle("1e40x"), 0);
}

TEST(TextToSingle, RoundsOnceToSinglePrecision) {
    EXPECT_EQ(TextToSingle("56.78"), 56.78f);
    EXPECT_EQ(TextToFloat("56.78"), 56.78);
    // The single result is not the double result narrowed again after the fact.
    EXPECT_NE(static_cast<double>(TextToSingle("56.78").value()), TextToFloat("56.78").value());
    EXPECT_EQ(TextToSingle("0.1"), 0.1f);
    EXPECT_EQ(TextToSingle("1e-45"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(TextToSingle("1e-50"), 0.0f);
    EXPECT_EQ(TextToSingle("12\0"s), 12.0f);
    EXPECT_EQ(TextToSingle("1,5"), 0.0f);
}

TEST(TextToFloat, RoundsTheExtendedValueNotTheDecimalText) {
    // Just above 1 + 2^-53, the halfway point between 1 and the next double. The nearest extended
    // value is that halfway point itself, which then rounds to even: 1, where a direct decimal
    // to double conversion would give 1 + 2^-52.
    EXPECT_EQ(TextToFloat("1.000000000000000111022302462515654042363166809082031250001"), 1.0);
}

// Decimal mark "," for C++ streams, available whatever C locales are installed.
struct CommaNumpunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(TextToFloat, PointIsTheDecimalMarkUnderACommaStreamLocale) {
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
    std::ostringstream probe;
    probe << 1.5;
    EXPECT_EQ(probe.str(), "1,5");  // the locale really is in effect
    EXPECT_EQ(TextToFloat("1.5"), 1.5);
    EXPECT_EQ(TextToFloat("1,5"), 0);
    EXPECT_EQ(TextToSingle("-2.5e3"), -2500.0f);
    std::locale::global(previous);
}

TEST(TextToFloat, PointIsTheDecimalMarkUnderACommaCLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    bool found = false;
    for (const char* name :
         {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8", "nl_NL.UTF-8", "German_Germany.1252"}) {
        if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
            found = true;
            break;
        }
    }
    if (!found) {
        std::setlocale(LC_ALL, previous.c_str());
        GTEST_SKIP() << "no C locale with \",\" as decimal mark is installed";
    }
    EXPECT_EQ(TextToFloat("1.5"), 1.5);
    EXPECT_EQ(TextToFloat("1,5"), 0);
    EXPECT_EQ(TextToFloat("-0.25e-1"), -0.025);
    EXPECT_EQ(TextToSingle("56.78"), 56.78f);
    EXPECT_EQ(TextToSingle("2,5"), 0.0f);
    std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
}  // namespace morvane
