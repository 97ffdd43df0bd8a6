#pragma once
// A text field of a figure file, kept as the bytes it was read as. Ansi texts are cp932 bytes;
// Unicode texts (the form newer Jw_cad versions write) are UTF-16LE code units. Neither is ever
// transcoded: the writer puts each text back in its own form.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

enum class TextForm : std::uint8_t { Ansi, Unicode };

struct JwwString {
    std::string bytes;  // cp932 bytes, or UTF-16LE code units two bytes each
    TextForm form = TextForm::Ansi;

    JwwString() = default;
    // Implicit on purpose: a text in the Ansi form is the usual case.
    JwwString(std::string ansiBytes) : bytes(std::move(ansiBytes)) {}  // NOLINT(google-explicit-constructor)
    JwwString(const char* ansiBytes) : bytes(ansiBytes) {}             // NOLINT(google-explicit-constructor)
    JwwString(std::string raw, TextForm textForm) : bytes(std::move(raw)), form(textForm) {}

    bool empty() const { return bytes.empty(); }
    bool operator==(const JwwString&) const = default;
};

}  // namespace morvane
