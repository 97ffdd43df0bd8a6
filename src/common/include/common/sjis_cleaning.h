#pragma once
// Cleaning of cp932 byte strings. Texts are cut into units: a lead byte (0x80-0x9F, 0xE0-0xFD)
// forms a unit with the byte after it (or a unit of its own at the very end); any other byte is
// a unit by itself. A double-byte character is never split.
#include <string>
#include <string_view>

namespace morvane {

// True for the lead bytes of the unit rule above.
constexpr bool IsLeadByte(unsigned char b) { return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFD); }

// Drops full-width blanks (81 40), half-width blanks and control bytes.
std::string StripBlanks(std::string_view text);

// Drops control bytes and the pair "^m"; a non-empty text of which nothing is kept becomes " ".
std::string CleanTextForWrite(std::string_view text);

// Drops control bytes and a lone lead byte at the very end.
std::string StripControls(std::string_view text);

// True when CleanTextForWrite(text) is text itself, so a writer can use text without a copy.
bool IsCleanForWrite(std::string_view text);

// True when StripControls(text) is text itself, so a reader can keep text without a copy.
bool IsFreeOfControls(std::string_view text);

// True when neither StripControls nor CleanTextForWrite changes text: a text that is read and
// written as it stands. Most texts take one pass over their bytes.
bool IsUnchangedByCleaning(std::string_view text);

}  // namespace morvane
