#pragma once
// JwkTranslator: turns a loaded DOS Jw_cad figure (JwkFigure, extents computed) into a Jww figure
// (JwsFigure, version 420). Coordinates are divided by the figure's scale and rounded, nearly
// vertical and horizontal lines and texts are snapped, entities that round to nothing are
// dropped, angles become radians where the Jww model wants them, and colours, text types and
// attribute bits are mapped onto the Jww entity header.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/io_status.h"
#include "jwk/jwk_text_types.h"

namespace morvane {

class JwkFigure;
class JwsFigure;

// "ＭＳ ゴシック" in cp932: the font of every translated text.
inline constexpr std::string_view kTranslatedFontName = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

// How coordinates are rounded and snapped. The defaults round to 0.001 and snap nothing.
struct TranslationOptions {
    // Coordinates are rounded to 10^-decimals (decimals clamped to 0..6).
    std::int32_t decimals = 3;
    // Coordinates are truncated instead of rounded half away from zero.
    bool truncate = false;
    // Lines, texts and arcs that round to zero size are kept (their ends rounded to 1e-12 only).
    bool keepDegenerate = false;
    // Lines and texts within 10^-snapDecimals + 1e-12 of vertical or horizontal are made exactly
    // so (snapDecimals clamped to 0..6); none: nothing is snapped.
    std::optional<std::int32_t> snapDecimals;
    // The colours and character sizes of text types 1 to 10 (kept to 0.1).
    JwkTextTypes textTypes = kDosTextTypes;

    // 10^decimals, from 1 to 1000000.
    double PrecisionFactor() const;
    // 10^-snapDecimals + 1e-12, from 1.000000000001 down to 0.000001000001; 0 without snapping.
    double SnapTolerance() const;
};

// What a translation fills its target with, in bytes of memory, foreseen before the source is
// read: the Jww figure's lists and order for these numbers of records, and the heap block of each
// text as the translation writes it, from the text's bytes in the pool (an image reference may
// grow by its two rewritten numbers).
std::uint64_t TranslatedFigureBytes(std::size_t lines, std::size_t arcs, std::size_t points, std::size_t texts);
std::uint64_t TranslatedTextBytes(std::string_view text);

// A translator lives as long as the run that uses it: the curve numbers it hands out continue
// from one figure to the next, never reset, and that count needs a home across the calls.
class JwkTranslator {
public:
    JwkTranslator() = default;

    // Empties target and fills it with the translation of source: signature "JwsData", version
    // 420, 16 layer groups at the source's scale, base point (0, 0), the source's extents, then
    // the kept lines, arcs, texts and points in that order. Never throws. Fails with
    // CannotTranslate, target left empty, when a coordinate divided by the scale is beyond the
    // range of a single or an image reference holds a number beyond the range of a double.
    IoStatus Translate(const JwkFigure& source, JwsFigure& target, const TranslationOptions& options = {});

    // The curve number last handed out: 0 before the first curve, at most 5000.
    std::int32_t LastCurveNumber() const { return curveNumber_; }

private:
    std::int32_t curveNumber_ = 0;
};

}  // namespace morvane
