/*
 * Removes control units, and for written texts the pair "^m", from UTF-16 little-endian text held
 * as raw bytes, and tests whether that removal would change a text. The rewriting functions work
 * on whole units and so drop an odd last byte, which is why the tests answer false for an odd
 * size.
 */
#include "common/utf16_cleaning.h"

#include <cstddef>
#include <cstdint>

namespace morvane {

namespace {

std::uint16_t UnitAt(std::string_view units, std::size_t i) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(units[2 * i]) |
                                      (static_cast<unsigned char>(units[2 * i + 1]) << 8));
}

constexpr std::uint16_t kCaret = 0x005E;
constexpr std::uint16_t kSmallM = 0x006D;
constexpr std::uint16_t kFirstVisible = 0x0020;

}  // namespace

std::string StripControlsUtf16(std::string_view units) {
    const std::size_t n = units.size() / 2;
    std::string kept;
    kept.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        // The whole unit is compared, not its bytes: 00 30 is 0x3000 and stays, though its first
        // byte is zero.
        if (UnitAt(units, i) >= kFirstVisible) kept.append(units.substr(2 * i, 2));
    }
    return kept;
}

std::string CleanTextForWriteUtf16(std::string_view units) {
    const std::size_t n = units.size() / 2;
    if (n == 0) return {};
    std::string kept;
    kept.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint16_t unit = UnitAt(units, i);
        // A "^" before anything but "m", or at the end, is kept: "^^m" leaves "^".
        if (unit == kCaret && i + 1 < n && UnitAt(units, i + 1) == kSmallM) {
            ++i;
            continue;
        }
        if (unit >= kFirstVisible) kept.append(units.substr(2 * i, 2));
    }
    // The length is given because the blank's second byte is zero and would end a C string.
    if (kept.empty()) return std::string("\x20\x00", 2);
    return kept;
}

bool IsFreeOfControlsUtf16(std::string_view units) {
    if (units.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < units.size() / 2; ++i) {
        if (UnitAt(units, i) < kFirstVisible) return false;
    }
    return true;
}

bool IsCleanForWriteUtf16(std::string_view units) {
    if (units.size() % 2 != 0) return false;
    const std::size_t n = units.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint16_t unit = UnitAt(units, i);
        if (unit < kFirstVisible || (unit == kCaret && i + 1 < n && UnitAt(units, i + 1) == kSmallM)) return false;
    }
    return true;  // nothing dropped, so a non-empty text keeps something
}

// The write test already rejects odd sizes and units below 0x20, so it covers
// IsFreeOfControlsUtf16 too.
bool IsUnchangedByCleaningUtf16(std::string_view units) { return IsCleanForWriteUtf16(units); }

}  // namespace morvane
