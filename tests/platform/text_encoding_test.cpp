// UTF-8 and UTF-16 on every system: what the Windows window and the platform layer rely on when
// a text crosses the edge of the Windows API.
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace morvane::platform {
namespace {

struct RoundTrip {
    const char* what;
    std::u16string units;
    std::string utf8;
};

TEST(TextEncoding, Utf16AndUtf8RoundTrip) {
    const RoundTrip cases[] = {
        {"empty", u"", ""},
        {"ascii", u"C:\\out\\a.jws", "C:\\out\\a.jws"},
        {"japanese", u"図形\\扉.jws", "\xE5\x9B\xB3\xE5\xBD\xA2\\\xE6\x89\x89.jws"},
        {"outside the basic plane", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone high surrogate", std::u16string{u'a', char16_t(0xD800), u'b'},
         "a\xED\xA0\x80"
         "b"},
        {"lone low surrogate last", std::u16string{u'a', char16_t(0xDC01)}, "a\xED\xB0\x81"},
    };
    for (const RoundTrip& c : cases) {
        EXPECT_EQ(Utf16ToUtf8(c.units), c.utf8) << c.what;
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.units) << c.what;
    }
}

TEST(TextEncoding, MalformedUtf8HasNoUtf16Form) {
    const char* const malformed[] = {
        "\xC0\x80",                  // overlong zero
        "\xE0\x80\xAF",              // overlong slash
        "\xF4\x90\x80\x80",          // beyond U+10FFFF
        "\xE3\x81",                  // cut inside a character
        "\xE3\x41\x81",              // a continuation byte missing
        "\x80",                      // a continuation byte alone
        "\xED\xA0\x80\xED\xB0\x80",  // a surrogate pair spelt as two sequences
        "\x82\xA0",                  // Shift-JIS, not UTF-8
    };
    for (const char* text : malformed) EXPECT_FALSE(Utf8ToUtf16(text).has_value()) << text;
}

}  // namespace
}  // namespace morvane::platform
