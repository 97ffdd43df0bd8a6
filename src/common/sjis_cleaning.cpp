#include "common/sjis_cleaning.h"

namespace morvane {

namespace {

constexpr unsigned char kFullWidthBlankLead = 0x81;
constexpr unsigned char kFullWidthBlankTrail = 0x40;

unsigned char ByteAt(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

// Length of the unit that starts at i: 2 for a lead byte with a byte after it, else 1.
std::size_t UnitLength(std::string_view text, std::size_t i) {
    return (IsLeadByte(ByteAt(text, i)) && i + 1 < text.size()) ? 2 : 1;
}

// Cuts text into units and keeps those for which drop(unit) is false, in order.
template <typename DropUnit>
std::string KeepUnits(std::string_view text, DropUnit drop) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view unit = text.substr(i, UnitLength(text, i));
        if (!drop(unit)) {
            kept.append(unit);
        }
        i += unit.size();
    }
    return kept;
}

}  // namespace

std::string StripBlanks(std::string_view text) {
    return KeepUnits(text, [](std::string_view unit) {
        const unsigned char b = ByteAt(unit, 0);
        if (unit.size() == 2) {
            return b == kFullWidthBlankLead && ByteAt(unit, 1) == kFullWidthBlankTrail;
        }
        return b <= 0x20;  // a lone lead byte at the end is kept
    });
}

std::string CleanTextForWrite(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = ByteAt(text, i);
        if (IsLeadByte(b)) {
            const std::size_t len = UnitLength(text, i);
            kept.append(text.substr(i, len));
            i += len;
        } else if (b == '^' && i + 1 < text.size() && text[i + 1] == 'm') {
            i += 2;  // the pair "^m" is not carried into written texts
        } else {
            if (b >= 0x20) {
                kept.push_back(text[i]);
            }
            ++i;
        }
    }
    // A text that had bytes but nothing printable stays a text: one blank, not nothing.
    return kept.empty() ? std::string(" ") : kept;
}

std::string StripControls(std::string_view text) {
    return KeepUnits(text, [](std::string_view unit) {
        const unsigned char b = ByteAt(unit, 0);
        return unit.size() == 1 && (b < 0x20 || IsLeadByte(b));  // a lead byte alone can only be last
    });
}

namespace {

// True when no byte of text is below 0x20 (or, with caret, is "^"): no unit can then be a
// control byte (or begin "^m"), whatever the units are. One branch-free pass over the bytes,
// which spares most texts the unit-by-unit walk.
bool HasNoByteBelowSpace(std::string_view text, bool caret) {
    unsigned found = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        found |= static_cast<unsigned>(b < 0x20) | (static_cast<unsigned>(b == '^') & static_cast<unsigned>(caret));
    }
    return found == 0;
}

// True when the last byte of text is a lead byte that begins a unit of its own. Units begin right
// after any byte outside the lead range, so that is the case when the run of lead-range bytes at
// the end is of odd length.
bool EndsInLoneLeadByte(std::string_view text) {
    std::size_t run = 0;
    while (run < text.size() && IsLeadByte(ByteAt(text, text.size() - 1 - run))) ++run;
    return run % 2 == 1;
}

}  // namespace

bool IsCleanForWrite(std::string_view text) {
    if (HasNoByteBelowSpace(text, true)) return true;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = ByteAt(text, i);
        if (IsLeadByte(b)) {
            i += UnitLength(text, i);
        } else if (b < 0x20 || (b == '^' && i + 1 < text.size() && text[i + 1] == 'm')) {
            return false;
        } else {
            ++i;
        }
    }
    return true;  // nothing dropped, so a non-empty text keeps something
}

bool IsFreeOfControls(std::string_view text) {
    if (HasNoByteBelowSpace(text, false)) return !EndsInLoneLeadByte(text);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = UnitLength(text, i);
        const unsigned char b = ByteAt(text, i);
        if (len == 1 && (b < 0x20 || IsLeadByte(b))) return false;
        i += len;
    }
    return true;
}

bool IsUnchangedByCleaning(std::string_view text) {
    if (HasNoByteBelowSpace(text, true)) return !EndsInLoneLeadByte(text);
    return IsFreeOfControls(text) && IsCleanForWrite(text);
}

}  // namespace morvane
