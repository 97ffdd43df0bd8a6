#pragma once
// UTF-8 and UTF-16, the two forms the program's texts take: UTF-8 inside the program (the stored
// text of platform.h), UTF-16 at the edge of the Windows API. Windows allows a lone surrogate in a
// file name, which UTF-8 cannot say, so the UTF-8 side is its superset WTF-8: a lone surrogate is
// kept as its own three-byte form, and every UTF-16 text round-trips. Portable code, tested on
// every system.
#include <optional>
#include <string>
#include <string_view>

namespace morvane::platform {

// UTF-16 to UTF-8; a lone surrogate becomes its three-byte form. Never fails.
std::string Utf16ToUtf8(std::u16string_view units);

// UTF-8 (with lone surrogates allowed, as Utf16ToUtf8 writes them) to UTF-16; nothing for any
// other byte sequence: malformed or overlong forms, values beyond U+10FFFF, and a surrogate pair
// spelt as two three-byte sequences.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

#ifdef _WIN32
// The same for the Windows API's wide strings, whose wchar_t is one UTF-16 unit there.
inline std::string WideToUtf8(std::wstring_view wide) {
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}
inline std::optional<std::wstring> Utf8ToWide(std::string_view text) {
    const std::optional<std::u16string> units = Utf8ToUtf16(text);
    if (!units) return std::nullopt;
    return std::wstring(reinterpret_cast<const wchar_t*>(units->data()), units->size());
}
#endif

}  // namespace morvane::platform
