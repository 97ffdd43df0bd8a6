/*
 * Pins the text GeneralNumberText makes of an extended value: up to fifteen significant digits
 * without trailing zeros, in fixed or E notation. A table of values and texts covers rounding and
 * the switch between notations. Separate tests cover infinities and NaN, and a locale with a
 * decimal comma, which is set for the whole process and put back afterwards.
 */
#include "jwk/general_number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace morvane {
namespace {

struct FormatCase {
    Extended value;
    const char* expected;
};

TEST(GeneralNumberText, FifteenSignificantDigitsInFixedOrScientificForm) {
    // The notation follows from the rounded value: 999999999999999.5 needs sixteen digits, rounds
    // to 1E15 and so leaves fixed form. Exponents have no plus sign and no padding. The L suffix
    // keeps literals from being rounded to double first. The last row needs an 80-bit Extended.
    const FormatCase cases[] = {
        {0, "0"},
        {-0.0L, "0"},
        {50, "50"},
        {0.5L, "0.5"},
        {12.345L, "12.345"},
        {-2.5L, "-2.5"},
        {0.1L, "0.1"},
        {1.0L / 3, "0.333333333333333"},
        {2.0L / 3, "0.666666666666667"},
        {100.0L / 3, "33.3333333333333"},
        {0.0001L, "0.0001"},
        {0.00012345L, "0.00012345"},
        {0.000099999L, "9.9999E-5"},
        {0.00009999999999999999L, "0.0001"},  // rounds up into fixed notation
        {1.5e-5L, "1.5E-5"},
        {-1.5e-5L, "-1.5E-5"},
        {2e20L, "2E20"},
        {1e15L, "1E15"},
        {999999999999999.0L, "999999999999999"},
        {999999999999999.5L, "1E15"},  // rounds up out of fixed notation
        {123456789012345678.0L, "1.23456789012346E17"},
        {61728394506172.5L, "61728394506172.5"},
        {617283945061725.5L, "617283945061726"},  // an exact half goes away from zero
        {-617283945061725.5L, "-617283945061726"},
        {0.125L, "0.125"},
        {1e300L, "1E300"},
        {1.7976931348623157e308L * 1e14L, "1.79769313486232E322"},
        {4.9406564584124654e-324L, "4.94065645841247E-324"},
        {std::numeric_limits<Extended>::max(), "1.18973149535723E4932"},
        {std::numeric_limits<Extended>::denorm_min(), "3.64519953188247E-4951"},
    };
    // The cast only labels a failure; the comparison uses the full value.
    for (const auto& c : cases) EXPECT_EQ(GeneralNumberText(c.value), c.expected) << static_cast<double>(c.value);
}

TEST(GeneralNumberText, NotFiniteValuesHaveWords) {
    EXPECT_EQ(GeneralNumberText(std::numeric_limits<Extended>::infinity()), "INF");
    EXPECT_EQ(GeneralNumberText(-std::numeric_limits<Extended>::infinity()), "-INF");
    EXPECT_EQ(GeneralNumberText(std::numeric_limits<Extended>::quiet_NaN()), "NAN");
}

TEST(GeneralNumberText, DecimalMarkIgnoresTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the text behind the pointer.
    const std::string saved = previous != nullptr ? previous : "C";
    // A failed setlocale changes nothing, so skipping needs no restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "German_Germany.1252") == nullptr) {  // the last: Windows' name
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    const std::string text = GeneralNumberText(12.5L);
    // Restored before the check, so the outcome cannot leave the comma locale to later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "12.5");
}

}  // namespace
}  // namespace morvane
