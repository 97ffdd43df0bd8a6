#pragma once
// Cleaning of UTF-16LE texts held as bytes (two per code unit, never transcoded). The rules are
// those of the cp932 cleaners applied per code unit: units below 0x20 are control characters,
// "^m" is the two units U+005E U+006D. An odd trailing byte is no code unit and is dropped.
#include <string>
#include <string_view>

namespace morvane {

// Drops code units below 0x20.
std::string StripControlsUtf16(std::string_view units);

// Drops code units below 0x20 and the pair "^m"; a non-empty text of which nothing is kept
// becomes a single blank U+0020.
std::string CleanTextForWriteUtf16(std::string_view units);

// True when StripControlsUtf16(units) is units itself.
bool IsFreeOfControlsUtf16(std::string_view units);

// True when CleanTextForWriteUtf16(units) is units itself.
bool IsCleanForWriteUtf16(std::string_view units);

// True when neither StripControlsUtf16 nor CleanTextForWriteUtf16 changes units. As "^m" is
// made of units from 0x20 on, that is IsCleanForWriteUtf16.
bool IsUnchangedByCleaningUtf16(std::string_view units);

}  // namespace morvane
