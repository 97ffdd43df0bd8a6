#include "common/text_numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#if defined(__MINGW32__)
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>
#endif

#include "common/extended_float.h"
#include "common/sjis_cleaning.h"

namespace morvane {

namespace {

// Numbers in figure headers are followed by zero padding: a zero byte ends the text.
std::string_view UpToZeroByte(std::string_view text) {
    const std::size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    return pos;
}

// Upper-cases the single-byte letters a-z only; both bytes of a double-byte unit stay as they are
// (their second byte may well be in the a-z range).
std::string AnsiUpperCase(std::string_view text) {
    std::string upper(text);
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const auto b = static_cast<unsigned char>(upper[i]);
        if (IsLeadByte(b)) {
            ++i;
        } else if (b >= 'a' && b <= 'z') {
            upper[i] = static_cast<char>(b - ('a' - 'A'));
        }
    }
    return upper;
}

// The decimal number syntax: sign, digits with an optional "." among or after them, and an
// optional exponent. Locale-free on purpose: "." is the decimal mark whatever the system says.
struct DecimalNumber {
    std::string_view digits;  // from the "-" (or the first digit) to the end, as from_chars takes it
    bool negative = false;
    long long scale = 0;  // decimal exponent of the first non-zero digit (0 when all are zero)
};

constexpr long long kExponentCap = 1'000'000'000;  // far beyond any float type; avoids overflow

bool ScanDecimal(std::string_view text, DecimalNumber& out) {
    std::size_t pos = SkipBlanks(text, 0);
    std::size_t start = pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        out.negative = text[pos] == '-';
        if (text[pos] == '+') start = pos + 1;  // from_chars takes no "+"
        ++pos;
    }
    long long firstNonZero = 0;  // position of the first non-zero digit relative to the "."
    bool seenNonZero = false;
    std::size_t intDigits = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        if (!seenNonZero && text[pos] != '0') {
            seenNonZero = true;
            firstNonZero = static_cast<long long>(intDigits);
        }
        ++intDigits;
        ++pos;
    }
    std::size_t fracDigits = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            if (!seenNonZero && text[pos] != '0') {
                seenNonZero = true;
                firstNonZero = static_cast<long long>(intDigits) + static_cast<long long>(fracDigits);
            }
            ++fracDigits;
            ++pos;
        }
    }
    if (intDigits + fracDigits == 0) return false;
    long long exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        if (pos >= text.size() || !IsDigit(text[pos])) return false;
        while (pos < text.size() && IsDigit(text[pos])) {
            if (exponent < kExponentCap) exponent = exponent * 10 + (text[pos] - '0');
            ++pos;
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (pos != text.size()) return false;
    out.digits = text.substr(start);
    out.scale = seenNonZero ? exponent + static_cast<long long>(intDigits) - 1 - firstNonZero : 0;
    return true;
}

// Reads scanned digits (sign, digits, ".", exponent) as an extended value, correctly rounded.
#if defined(__MINGW32__)
// The MinGW-w64 libstdc++ reads long double through double, which loses the extended result and
// would make Windows output differ from Linux; the C library's strtold is the correct x87 one. It
// follows the C locale's decimal mark, so the "." of the scanned text is spelt that way first.
std::from_chars_result ParseExtended(std::string_view digits, Extended& value) {
    std::string text(digits);
    const char* mark = std::localeconv()->decimal_point;
    const std::size_t dot = text.find('.');
    if (dot != std::string::npos && mark != nullptr && mark[0] != '\0') text.replace(dot, 1, mark);
    errno = 0;
    char* end = nullptr;
    const Extended read = std::strtold(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return {digits.data(), std::errc::invalid_argument};
    if (errno == ERANGE) return {digits.data() + digits.size(), std::errc::result_out_of_range};
    value = read;
    return {digits.data() + digits.size(), std::errc{}};
}
#else
std::from_chars_result ParseExtended(std::string_view digits, Extended& value) {
    return std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
}
#endif

// The value in 80-bit extended precision (correctly rounded to it); 0 for malformed text;
// +-infinity for a value beyond the extended range, +-0 for one below it.
Extended TextToExtended(std::string_view text) {
    text = UpToZeroByte(text);
    DecimalNumber number;
    if (!ScanDecimal(text, number)) return 0;
    Extended value = 0;
    const auto [ptr, ec] = ParseExtended(number.digits, value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports underflow and overflow alike; the first digit's scale tells them apart.
        value = number.scale > 0 ? std::numeric_limits<Extended>::infinity() : Extended{0};
        return number.negative ? -value : value;
    }
    if (ec != std::errc{} || ptr != number.digits.data() + number.digits.size()) return 0;
    return value;
}

}  // namespace

bool TextToBool(std::string_view text) {
    static constexpr std::array<std::string_view, 10> kTrueWords = {
        "T",        "TR", "TRU", "TRUE", "1",
        "\x82\x50",  // full-width digit one
        "\x81\x9B",  // white circle
        "ON",
        "\x90\x5E",  // kanji "true"
        "\x90\xB3",  // kanji "correct"
    };
    const std::string word = AnsiUpperCase(StripBlanks(text));
    return std::ranges::any_of(kTrueWords, [&word](std::string_view candidate) { return word == candidate; });
}

std::string BoolToText(bool value) { return value ? "1" : "0"; }

std::int32_t TextToInt(std::string_view text) {
    text = UpToZeroByte(text);
    std::size_t pos = SkipBlanks(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    bool hex = false;
    if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
        hex = true;
        pos += 1;
    } else if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        hex = true;
        pos += 2;
    }
    const std::uint64_t limit = hex ? 0xFFFF'FFFFu : (negative ? 0x8000'0000u : 0x7FFF'FFFFu);
    const unsigned base = hex ? 16 : 10;
    std::uint64_t magnitude = 0;
    const std::size_t firstDigit = pos;
    for (; pos < text.size(); ++pos) {
        const int digit = hex ? HexDigitValue(text[pos]) : (IsDigit(text[pos]) ? text[pos] - '0' : -1);
        if (digit < 0) break;
        magnitude = magnitude * base + static_cast<unsigned>(digit);
        if (magnitude > limit) return 0;
    }
    if (pos == firstDigit || pos != text.size()) return 0;
    // Hex digits spell a 32-bit pattern; a sign in front negates it modulo 2^32 ("-$10" is -16).
    const auto pattern = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
}

std::optional<double> TextToFloat(std::string_view text) {
    const auto value = static_cast<double>(TextToExtended(text));
    if (std::isinf(value)) return std::nullopt;
    return value;
}

std::optional<float> TextToSingle(std::string_view text) {
    const auto value = static_cast<float>(TextToExtended(text));
    if (std::isinf(value)) return std::nullopt;
    return value;
}

}  // namespace morvane
