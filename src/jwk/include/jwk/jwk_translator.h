#pragma once
// JwkTranslator: turns a loaded DOS Jw_cad figure (JwkFigure, extents computed) into a Jww figure
// (JwsFigure, version 420). Coordinates are divided by the figure's scale and rounded, nearly
// vertical and horizontal lines and texts are snapped, entities that round to nothing are
// dropped, angles become radians where the Jww model wants them, and colours, text types and
// attribute bits are mapped onto the Jww entity header.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/io_status.h"
#include "jwk/jwk_text_types.h"
#include "jww/jww_records.h"

namespace morvane {

class JwkFigure;
class JwsFigure;
struct JwkLine;
struct JwkArc;
struct JwkPoint;
struct JwkText;

// "ＭＳ ゴシック" in cp932: the font of every translated text.
inline constexpr std::string_view kJwTransFontName = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

class JwkTranslator {
public:
    JwkTranslator() = default;

    // n clamped to 0..6; coordinates are rounded to 10^-n.
    void SetPrecision(std::int32_t n);
    // Nonzero: coordinates are truncated instead of rounded half away from zero.
    void SetTruncate(std::int32_t n);
    // Nonzero: lines, texts and arcs that round to zero size are kept.
    void SetKeepDegenerate(std::int32_t n);
    // n clamped to 0..6; lines and texts within 10^-n (+1e-12) of vertical or horizontal are snapped.
    void SetTolerance(std::int32_t n);

    // Empties target and fills it with the translation of source. Never throws. False, with the
    // reason in LastStatus() and target left empty, when the figure cannot be translated (no
    // source or target, an image reference holding a number beyond the range of a double, or a
    // coordinate that the division by the scale takes beyond the range of a single).
    bool Convert();

    const IoStatus& LastStatus() const { return status_; }

    std::vector<std::string> fields;  // text fields of the entity being translated (during Convert)
    std::vector<double> values;       // numbers of the entity being translated (during Convert)
    double precisionFactor = 1000;
    bool truncate = false;
    bool keepDegenerate = false;
    double tolerance = 0;
    // The curve number last handed out. Never reset, so curves keep counting across figures.
    std::int32_t curveNumber = 0;
    std::string fontName{kJwTransFontName};
    JwkTextTypes textTypes = kDosTextTypes;  // the sizes and colours of text types 1 to 10
    const JwkFigure* source = nullptr;       // not owned
    JwsFigure* target = nullptr;             // not owned

private:
    // Per text type 0..11: colour, width x 10, height x 10, spacing x 10.
    using TextTypeTable = std::array<std::array<std::uint16_t, 4>, 12>;

    bool Translate();
    void BuildTextTypeTable();
    void SizeTargetLists();
    void TranslateLine(const JwkLine& line);
    void TranslateArc(const JwkArc& arc);
    bool TranslateText(const JwkText& text, std::size_t number);
    void TranslatePoint(const JwkPoint& point);
    bool ApplySegmentRule(float x1, float y1, float x2, float y2);
    std::string RewriteImageReference(std::string text) const;
    std::string ScaledNumberText(std::string_view part) const;

    double RoundCoord(float v) const;
    static double RoundHalfUp(float v, double factor);
    static std::int32_t MapColor(std::int32_t color);
    std::int32_t NextCurveNumber(std::uint8_t curveFlags);
    static std::uint16_t LineFlags(std::uint8_t curveFlags, std::uint8_t flagsHigh);
    static std::uint16_t ArcFlags(std::uint8_t flags);
    static std::uint16_t PointFlags(std::uint8_t flags);
    static std::uint16_t TextFlags(std::uint8_t flags, std::uint8_t flagsHigh);

    void SetHeaderFields(const char* kind, std::int32_t curveAttr, std::int32_t penStyle, std::int32_t penColor,
                         std::int32_t penWidth, std::uint8_t layerByte, std::uint16_t flags);
    void ReadHeaderFields(JwwEntityHeader& header) const;
    void AddOrder(std::int32_t kind, std::size_t index);
    void AddLine();
    void AddArc();
    void AddPoint();
    void AddText();

    bool Fail(std::string reason);

    TextTypeTable textTypes_{};
    double c_ = 1;  // 1 / scale
    IoStatus status_;
};

}  // namespace morvane
