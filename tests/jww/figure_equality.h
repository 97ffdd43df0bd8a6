/*
 * Compares two figures from the outside in and stops at the first difference, which the returned
 * AssertionResult describes. SameFigure checks the header values and layer groups, then hands the
 * main list and each block definition to SameEntitySet, which runs SameList over the list of each
 * entity kind. Counts are compared before elements at every level, so an index valid in one figure
 * is valid in the other.
 */
#pragma once
// Compares two figures value by value (fixed parts byte for byte, texts with their form), saying
// where the first difference is.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "jww/jws_figure.h"

namespace morvane::testing {

// Compares the object representation, so -0.0 differs from 0.0, a NaN equals one with the same
// bits, and any padding bytes count too.
template <class T>
bool SameBytes(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

inline bool SameText(const JwwText& a, const JwwText& b) {
    // The explicit template argument narrows both texts to their fixed part. The whole record
    // holds strings, which a byte comparison cannot handle and the static_assert would refuse.
    return SameBytes<JwwTextFixed>(a, b) && a.fontName == b.fontName && a.text == b.text;
}

inline bool SameDimension(const JwwDimension& a, const JwwDimension& b) {
    // Goes member by member because dimText owns strings; the lines and points around it are plain
    // records.
    return SameBytes(a.header, b.header) && SameBytes(a.dimLine, b.dimLine) && SameText(a.dimText, b.dimText) &&
           a.auxMode == b.auxMode && SameBytes(a.auxLine1, b.auxLine1) && SameBytes(a.auxLine2, b.auxLine2) &&
           SameBytes(a.auxPoint1, b.auxPoint1) && SameBytes(a.auxPoint2, b.auxPoint2) &&
           SameBytes(a.auxPoint3, b.auxPoint3) && SameBytes(a.auxPoint4, b.auxPoint4);
}

// The caller passes the element comparison as same, so plain records and records with strings
// share this loop. The index in the message counts from 0.
template <class T, class Same>
::testing::AssertionResult SameList(const std::vector<T>& a, const std::vector<T>& b, const char* what, Same same) {
    if (a.size() != b.size()) {
        return ::testing::AssertionFailure() << what << " count " << a.size() << " vs " << b.size();
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i])) return ::testing::AssertionFailure() << what << " " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult SameEntitySet(const JwwEntitySet& a, const JwwEntitySet& b) {
    if (a.order.size() != b.order.size()) {
        return ::testing::AssertionFailure() << "order entries " << a.order.size() << " vs " << b.order.size();
    }
    // Equal lists are not enough: the order entries say how the kinds interleave, so two figures
    // with the same lines and arcs in another sequence differ here.
    for (std::size_t i = 0; i < a.order.size(); ++i) {
        const auto& x = a.order[i];
        const auto& y = b.order[i];
        if (x.kind != y.kind || x.index != y.index)
            return ::testing::AssertionFailure() << "order entry " << i << " differs";
    }
    const auto fixed = [](const auto& x, const auto& y) { return SameBytes(x, y); };
    // All seven comparisons are made before the loop starts, and the first failure in this
    // sequence is returned. With 2 lines against 3 and a differing text as well, the message is
    // "line count 2 vs 3".
    for (auto r : {SameList(a.lines, b.lines, "line", fixed), SameList(a.arcs, b.arcs, "arc", fixed),
                   SameList(a.points, b.points, "point", fixed), SameList(a.texts, b.texts, "text", SameText),
                   SameList(a.dims, b.dims, "dimension", SameDimension), SameList(a.solids, b.solids, "solid", fixed),
                   SameList(a.blocks, b.blocks, "block insertion", fixed)}) {
        if (!r) return r;
    }
    return ::testing::AssertionSuccess();
}

// Everything but the version (which the writer may adjust) and the block tree (a work list).
inline ::testing::AssertionResult SameFigure(const JwsFigure& a, const JwsFigure& b) {
    if (a.signature != b.signature) return ::testing::AssertionFailure() << "signature differs";
    // These use != and not SameBytes, so for the real values -0.0 matches 0.0, while a NaN differs
    // even from itself.
    if (a.basePointX != b.basePointX || a.basePointY != b.basePointY || a.headerInts != b.headerInts ||
        a.headerReals != b.headerReals || a.extentMinX != b.extentMinX || a.extentMinY != b.extentMinY ||
        a.extentMaxX != b.extentMaxX || a.extentMaxY != b.extentMaxY) {
        return ::testing::AssertionFailure() << "header values differ";
    }
    if (a.layerGroups.size() != b.layerGroups.size())
        return ::testing::AssertionFailure() << "layer group count differs";
    for (std::size_t g = 0; g < a.layerGroups.size(); ++g) {
        if (a.layerGroups[g].scale != b.layerGroups[g].scale) return ::testing::AssertionFailure() << "scale " << g;
    }
    if (auto r = SameEntitySet(a, b); !r) return r << " (main list)";
    if (a.blockDefs.size() != b.blockDefs.size()) {
        return ::testing::AssertionFailure()
               << "block definitions " << a.blockDefs.size() << " vs " << b.blockDefs.size();
    }
    for (std::size_t j = 0; j < a.blockDefs.size(); ++j) {
        const auto& x = a.blockDefs[j];
        const auto& y = b.blockDefs[j];
        // Only the fixed part is compared by bytes; the name and the use marks are checked apart,
        // and the entities follow below.
        if (!SameBytes<JwwBlockDefinitionFixed>(x, y) || x.name != y.name || x.used != y.used ||
            x.usedIndex != y.usedIndex) {
            return ::testing::AssertionFailure() << "block definition " << j << " differs";
        }
        if (auto r = SameEntitySet(x, y); !r) return r << " (block definition " << j << ")";
    }
    if (a.trailingBytes != b.trailingBytes) return ::testing::AssertionFailure() << "trailing section differs";
    return ::testing::AssertionSuccess();
}

}  // namespace morvane::testing
