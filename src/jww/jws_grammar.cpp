/*
 * Encodes counts and text lengths for the file, moving to wider fields behind marker values as
 * numbers grow, and tells from its leading count whether an image section holds images.
 */
#include "jww/jws_grammar.h"

#include <cstring>

namespace morvane {

namespace {

// The type of value sets how many bytes are written, so the callers' casts fix the field widths;
// the returned offset lets calls nest.
template <class T>
std::size_t Put(std::uint8_t* out, std::size_t at, T value) {
    std::memcpy(out + at, &value, sizeof value);
    return at + sizeof value;
}

}  // namespace

bool KeepsTempImageReferences(JwsLayout written, std::string_view trailingBytes) {
    // An image section that holds images names them by their "^@BM%temp%" references.
    if (!written.HasImageSection() || trailingBytes.size() < sizeof(std::uint32_t)) return false;
    std::uint32_t images = 0;
    std::memcpy(&images, trailingBytes.data(), sizeof images);
    return images > 0;
}

std::size_t PutCount(std::uint32_t n, std::span<std::uint8_t, 6> out) {
    if (n < kLongCountMarker) return Put(out.data(), 0, static_cast<std::uint16_t>(n));
    return Put(out.data(), Put(out.data(), 0, kLongCountMarker), n);
}

// The longest result fills all ten bytes: 1 + 2 for the Unicode prefix, then 1 + 2 + 4 for a
// 32-bit length.
std::size_t PutTextLength(std::uint64_t units, TextForm form, std::span<std::uint8_t, 10> out) {
    std::uint8_t* const b = out.data();
    std::size_t at = 0;
    if (form == TextForm::Unicode) at = Put(b, Put(b, at, kLongTextByte), kUnicodeTextMarker);
    if (units < kLongTextByte) return Put(b, at, static_cast<std::uint8_t>(units));
    at = Put(b, at, kLongTextByte);
    // A 16-bit length equal to the Unicode marker would read as that marker, so it takes the
    // 32-bit form.
    if (units < kUnicodeTextMarker) return Put(b, at, static_cast<std::uint16_t>(units));
    return Put(b, Put(b, at, kLongTextMarker), static_cast<std::uint32_t>(units));
}

}  // namespace morvane
