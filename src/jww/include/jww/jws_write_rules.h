#pragma once
// The writer's decisions that do not depend on the rest of the figure, shared by the writer
// (jws_writer.cpp) and the path that writes a file by patching a copy of it (jws_stamped_copy.h),
// so that both write the same bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "jww/jws_figure.h"
#include "jww/jws_format.h"
#include "jww/jww_records.h"
#include "jww/jww_string.h"

namespace morvane {

// The version written for a requested one: 230 and below become 230, 300 becomes 351.
std::int32_t AdjustedVersion(std::int32_t requested);

namespace write_rules {

// Pen styles 31..45 and pen colours 101..116 as targets below 420 know them.
inline constexpr std::array<std::uint8_t, 15> kOldPenStyleFrom31 = {1, 4, 3, 6, 8, 8, 2, 5, 7, 6, 6, 8, 8, 17, 17};
inline constexpr std::array<std::uint16_t, 16> kOldPenColorFrom101 = {2, 8, 3, 6, 4, 5, 1, 2, 5, 8, 4, 3, 6, 5, 2, 2};

constexpr bool InRange(unsigned v, unsigned low, unsigned high) { return v >= low && v <= high; }

// True when any of the tests holds. Every test is evaluated: on values that vary from one entity
// to the next, branches the processor cannot guess cost more than the comparisons.
constexpr bool AnyOf(bool a, bool b, bool c = false) {
    return (static_cast<unsigned>(a) | static_cast<unsigned>(b) | static_cast<unsigned>(c)) != 0;
}

}  // namespace write_rules

// The attributes of an entity header that the writer brings to values the written version and the
// entity's kind know, as plain numbers (curveAttr and flags are written as they are). The writer
// takes them from its records, a copy of a file from where they lie in it.
struct HeaderAttributes {
    std::uint16_t penColor;
    std::uint16_t penWidth;
    std::uint16_t layer;
    std::uint16_t layerGroup;
    std::uint8_t penStyle;
};

// The attributes as the writer writes them for an entity of kind (1..7, or kKindBlockDef) in a
// file of the given version: pen styles, pen colours, layers, layer groups and pen widths brought
// to values that version and kind know. Inline: it runs for every entity header.
inline HeaderAttributes NormalizedAttributes(std::int32_t kind, HeaderAttributes h, std::int32_t version,
                                             const JwsWriteOptions& options) {
    const std::uint8_t defaultStyle = options.defaultPenStyle;
    const std::uint16_t defaultColor = options.defaultPenColor;
    const bool lineOrArc = kind == kKindLine || kind == kKindArc;
    if (version < kFirstVersionWithDimensionAux) {
        if (lineOrArc) {
            if (write_rules::InRange(h.penStyle, 31, 45)) {
                h.penStyle = write_rules::kOldPenStyleFrom31[static_cast<std::size_t>(h.penStyle - 31)];
            } else if (write_rules::InRange(h.penStyle, 46, 62)) {
                h.penStyle = defaultStyle;
            }
        }
        if (write_rules::InRange(static_cast<unsigned>(kind), kKindLine, kKindSolid)) {
            if (write_rules::InRange(h.penColor, 101, 116)) {
                h.penColor = write_rules::kOldPenColorFrom101[static_cast<std::size_t>(h.penColor - 101)];
            } else if (write_rules::InRange(h.penColor, 117, 356)) {
                h.penColor = defaultColor;
            }
        }
    }
    using write_rules::AnyOf;
    using write_rules::InRange;
    if (lineOrArc) {
        if (!AnyOf(InRange(h.penStyle, 1, 9), InRange(h.penStyle, 11, 19), InRange(h.penStyle, 31, 62))) {
            h.penStyle = defaultStyle;
        }
    } else if (kind == kKindPoint) {
        if (!AnyOf(h.penStyle == 1, h.penStyle == kPointCodePenStyle)) h.penStyle = 1;
    } else if (kind == kKindText) {
        if (!InRange(h.penStyle, 1, 9)) h.penStyle = 1;
    }
    if (InRange(static_cast<unsigned>(kind), kKindLine, kKindDimension)) {
        if (!AnyOf(InRange(h.penColor, 1, 9), InRange(h.penColor, 101, 356))) h.penColor = defaultColor;
    } else if (kind == kKindSolid) {
        if (!AnyOf(InRange(h.penColor, 1, 10), InRange(h.penColor, 101, 356))) h.penColor = defaultColor;
    }
    if (h.layer > 15) h.layer = 0;
    if (h.layerGroup > 15) h.layerGroup = 0;
    if (h.penWidth > 30000) h.penWidth = 0;
    return h;
}

// True when a text in the given form begins with "^@BM%temp%": an image named by a temporary
// path, which the writer shortens to "^@BM" and the rest unless KeepsTempImageReferences.
bool IsTempImageReference(std::string_view bytes, TextForm form);

// True when the writer keeps "^@BM%temp%" image references as they are: a file of version 700
// or later whose image section (the bytes after the last block definition) holds images.
bool KeepsTempImageReferences(std::int32_t version, std::string_view trailingBytes);

}  // namespace morvane
