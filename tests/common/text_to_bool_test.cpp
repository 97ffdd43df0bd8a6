#include "common/text_numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

TEST(TextToBool, AcceptsTheTenWordsAfterBlanksAndCase) {
    const char* const trueTexts[] = {
        "T",
        "TR",
        "TRU",
        "TRUE",
        "1",
        "\x82\x50",
        "\x81\x9B",
        "ON",
        "\x90\x5E",
        "\x90\xB3",
        " on ",
        "t r u e",
        "True",
        "\x81\x40tRu\x81\x40",  // full-width blanks around the word
        "\tON\r\n",
    };
    for (const char* text : trueTexts) {
        EXPECT_TRUE(TextToBool(text)) << text;
    }
}

TEST(TextToBool, RejectsEverythingElse) {
    const char* const falseTexts[] = {
        "",         " ", "yes", "TRUEX", "0", "OFF", "false", "F", "TRUE1",
        "\x82\x4f",  // full-width digit zero
        "\x82\x70",  // second byte 'p': upper-casing it would give the full-width one
        "\x90",      // a lone lead byte
    };
    for (const char* text : falseTexts) {
        EXPECT_FALSE(TextToBool(text)) << text;
    }
}

TEST(BoolToText, GivesOneOrZero) {
    EXPECT_EQ(BoolToText(true), "1");
    EXPECT_EQ(BoolToText(false), "0");
    EXPECT_TRUE(TextToBool(BoolToText(true)));
    EXPECT_FALSE(TextToBool(BoolToText(false)));
}

}  // namespace
}  // namespace morvane
