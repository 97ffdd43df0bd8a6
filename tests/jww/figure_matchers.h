#pragma once
// Matchers and printers for figure records and whole figures, so that a failed comparison shows
// the values and says where two figures first differ.
#include <gmock/gmock.h>

#include <cstring>
#include <ostream>
#include <type_traits>

#include "figures/figure_difference.h"
#include "jww/jws_figure.h"

namespace morvane {

// Found by GoogleTest through argument-dependent lookup.
inline void PrintTo(const JwwString& text, std::ostream* os) {
    *os << (text.form == TextForm::Unicode ? "Unicode" : "Ansi") << ::testing::PrintToString(text.bytes);
}
inline void PrintTo(const JwwEntityHeader& h, std::ostream* os) {
    *os << "{curve " << h.curveAttr << ", style " << unsigned{h.penStyle} << ", colour " << h.penColor << ", width "
        << h.penWidth << ", layer " << h.layer << ", group " << h.layerGroup << ", flags " << h.flags << "}";
}
inline void PrintTo(const JwwOrderEntry& entry, std::ostream* os) {
    *os << "{kind " << entry.kind << ", index " << entry.index << "}";
}

namespace testing {

// The same bytes as expected: records are compared as the file holds them, so a negative zero
// differs from a zero and a NaN equals itself.
MATCHER_P(HasBytesOf, expected, "has the bytes of " + ::testing::PrintToString(expected)) {
    static_assert(std::is_trivially_copyable_v<std::decay_t<decltype(expected)>>);
    static_assert(sizeof(arg) == sizeof(expected));
    return std::memcmp(&arg, &expected, sizeof(arg)) == 0;
}

// Equal to expected in everything a .jws file carries and in the block marks, the version aside
// (the writer may adjust it).
MATCHER_P(IsSameFigureAs, expected, "is the same figure") {
    JwsFigure aligned = expected;
    aligned.version = arg.version;
    const std::string difference = FigureDifference(aligned, arg);
    *result_listener << difference;
    return difference.empty();
}

}  // namespace testing
}  // namespace morvane
