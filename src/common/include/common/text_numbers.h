#pragma once
// Text to number and boolean conversions with fixed edge rules: "." is the only decimal mark
// whatever the locale, a zero byte ends a number, and bad numbers give 0.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// True for T, TR, TRU, TRUE, 1, full-width 1, the white circle, ON, and the two kanji for
// "true" and "correct" (after blanks are removed and ASCII letters upper-cased); else false.
bool TextToBool(std::string_view text);

// "1" or "0".
std::string BoolToText(bool value);

// Decimal or hexadecimal ($, x, X, 0x, 0X) signed 32-bit integer after leading 0x20 blanks and
// an optional sign; a zero byte ends the text; 0 for anything malformed or out of range. Hex
// digits spell a 32-bit pattern ("$FFFFFFFF" is -1); a sign negates it modulo 2^32 ("-$10" is -16).
std::int32_t TextToInt(std::string_view text);

// Decimal number computed in 80-bit extended precision and rounded once to double; 0 for
// malformed text; no value for a well-formed number beyond double's range.
std::optional<double> TextToFloat(std::string_view text);

// As TextToFloat, rounded once to single precision; no value beyond single's range.
std::optional<float> TextToSingle(std::string_view text);

}  // namespace morvane
