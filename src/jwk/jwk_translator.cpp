#include "jwk/jwk_translator.h"

#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "common/extended_float.h"
#include "common/geometry.h"
#include "common/text_numbers.h"
#include "jwk/general_number_text.h"
#include "jwk/jwk_figure.h"
#include "jww/figure_memory.h"
#include "jww/jws_figure.h"
#include "jww/jws_format.h"

namespace morvane {

namespace {

constexpr Extended kPi = std::numbers::pi_v<Extended>;
constexpr std::array<double, 7> kPowersOfTen = {1, 10, 100, 1000, 10000, 100000, 1000000};
constexpr std::int32_t kTranslatedVersion = 420;
constexpr std::int32_t kLastCurveNumber = 5000;
// Arc angles and flatness keep six decimals whatever the coordinate settings are.
constexpr double kArcFactor = 1000000;
constexpr Extended kZeroSize = 1e-12L;
constexpr Extended kSweepEpsilon = 1e-14L;
constexpr std::string_view kImagePrefix = "^@BM";
constexpr std::string_view kTempImagePrefix = "^@BM%temp%";
// The longest text GeneralNumberText writes: a sign, 15 digits, the decimal mark, "E-" and a
// four-digit power of ten.
constexpr std::size_t kLongestNumberText = 23;

// Intermediates are extended; every value kept between steps is a double.
double Stored(Extended value) { return static_cast<double>(value); }

std::size_t ClampedDecimals(std::int32_t n) { return static_cast<std::size_t>(n < 0 ? 0 : (n > 6 ? 6 : n)); }

// A text-type size x 10, rounded half to even, kept in 16 bits.
std::uint16_t Tenths(double size) {
    const Extended scaled = std::nearbyint(static_cast<Extended>(size) * 10);
    if (!(std::fabs(scaled) < 1e18L)) return 0;
    return static_cast<std::uint16_t>(static_cast<std::int64_t>(scaled));
}

// DOS Jw_cad colour number to Jww pen colour number.
std::uint16_t MapColor(std::int32_t color) {
    if (color >= 1 && color <= 6) return static_cast<std::uint16_t>(color);
    if (color == 7) return 9;
    return 1;
}

// The Jww flag words: bit 5 of a line's curve flags and bits 3, 4, 5 and 7 of its high flags
// (as bits 11, 12, 13 and 15); bits 4-7 of an arc's or point's flags; a text's bits 4-7 and its
// whole high byte.
std::uint16_t LineFlags(std::uint8_t curveFlags, std::uint8_t flagsHigh) {
    return static_cast<std::uint16_t>((curveFlags & 0x20) | ((flagsHigh & 0xB8) << 8));
}
std::uint16_t ArcOrPointFlags(std::uint8_t flags) { return static_cast<std::uint16_t>(flags & 0xF0); }
std::uint16_t TextFlags(std::uint8_t flags, std::uint8_t flagsHigh) {
    return static_cast<std::uint16_t>((flags & 0xF0) | (flagsHigh << 8));
}

// The attribute header of a translated entity: the layer and layer group come from the low and
// high half of the DOS layer byte.
JwwEntityHeader Header(std::uint32_t curveAttr, std::uint8_t penStyle, std::uint16_t penColor, std::uint16_t penWidth,
                       std::uint8_t layerByte, std::uint16_t flags) {
    return JwwEntityHeader{curveAttr,
                           penStyle,
                           penColor,
                           penWidth,
                           static_cast<std::uint16_t>(layerByte & 0x0F),
                           static_cast<std::uint16_t>(layerByte >> 4),
                           flags};
}

// Halves away from zero with the factor given; zero and anything that rounds to zero from below
// comes out as negative zero.
double RoundHalfUp(float v, double factor, bool truncate = false) {
    const Extended d = static_cast<double>(v);
    const Extended f = factor;
    const Extended half = truncate ? 0.0L : 0.5L;
    if (d > 0) return Stored(std::trunc(d * f + half) / f);
    return Stored(-(std::trunc(-d * f + half) / f));
}

// Degrees to radians, as the Jww arc wants them.
double Radians(double degrees) { return Stored(static_cast<Extended>(degrees) / 180 * kPi); }

struct Segment {
    double x1, y1, x2, y2;
};

// The state of one Translate call: the options, 1 / scale, the text-type table in tenths, and
// whether a coordinate went beyond the range of a single.
class Translation {
public:
    Translation(const TranslationOptions& options, std::int32_t& curveNumber, float scale)
        : curveNumber_(curveNumber),
          factor_(options.PrecisionFactor()),
          tolerance_(options.SnapTolerance()),
          truncate_(options.truncate),
          keepDegenerate_(options.keepDegenerate),
          c_(Stored(1.0L / static_cast<Extended>(scale))) {
        for (std::size_t k = 1; k <= options.textTypes.size(); ++k) {
            const JwkTextType& type = options.textTypes[k - 1];
            textTypes_[k] = {static_cast<std::uint16_t>(type.color), Tenths(type.width), Tenths(type.height),
                             Tenths(type.spacing)};
        }
    }

    // Each appends the entity's translation to target unless it is dropped; false, with the
    // reason in Failure(), when it cannot be translated (target is then of no use).
    bool Line(const JwkLine& line, JwsFigure& target);
    bool Arc(const JwkArc& arc, JwsFigure& target);
    // number: the text's 1-based position in the source, for the reason of a failure.
    bool Text(const JwkText& text, std::size_t number, JwsFigure& target);
    bool Point(const JwkPoint& point, JwsFigure& target);

    const IoStatus& Failure() const { return failure_; }

private:
    // Per text type 0..11: colour, width x 10, height x 10, spacing x 10 (0 and 11 all zero).
    struct TextTypeTenths {
        std::uint16_t color = 0, width = 0, height = 0, spacing = 0;
    };

    std::uint32_t NextCurveNumber(std::uint8_t curveFlags);
    double RoundCoord(float v) const { return RoundHalfUp(v, factor_, truncate_); }
    float Narrowed(Extended product);
    double Scaled(float v) { return RoundCoord(Narrowed(c_ * static_cast<Extended>(v))); }
    std::optional<Segment> ApplySegmentRule(float x1, float y1, float x2, float y2);
    std::optional<std::string> ScaledNumber(std::string_view part) const;
    std::optional<std::string> RewriteImageReference(std::string text) const;
    bool Fail(Phrase reason) {
        failure_ = IoStatus::Failure(IoError::CannotTranslate, {}, 0, std::move(reason));
        return false;
    }
    bool FailBeyondSingle() { return Fail(MessageId::CoordinateBeyondSingle); }

    template <class T>
    static T& Append(JwsFigure& target, std::vector<T>& list, EntityKind kind) {
        target.order.push_back(JwwOrderEntry{kind, static_cast<std::int32_t>(list.size())});
        return list.emplace_back();
    }

    std::int32_t& curveNumber_;
    const double factor_;
    const double tolerance_;
    const bool truncate_;
    const bool keepDegenerate_;
    const double c_;  // 1 / scale
    std::array<TextTypeTenths, 12> textTypes_{};
    bool beyondSingle_ = false;
    IoStatus failure_;
};

// Bit 7 continues the current curve (the first one when there is none yet), bit 6 starts a new
// one (the numbers stop at 5000); a line with neither belongs to no curve.
std::uint32_t Translation::NextCurveNumber(std::uint8_t curveFlags) {
    if ((curveFlags & 0x80) != 0) {
        if (curveNumber_ <= 0) curveNumber_ = 1;
        return static_cast<std::uint32_t>(curveNumber_);
    }
    if ((curveFlags & 0x40) != 0) {
        curveNumber_ = curveNumber_ >= kLastCurveNumber ? kLastCurveNumber : curveNumber_ + 1;
        return static_cast<std::uint32_t>(curveNumber_);
    }
    return 0;
}

// A coordinate divided by the scale is narrowed to a single before it is rounded. A product beyond
// a single's range would come out infinite, and infinite coordinates must not reach a figure file.
float Translation::Narrowed(Extended product) {
    const auto narrowed = static_cast<float>(product);
    if (std::isinf(narrowed) && std::isfinite(product)) beyondSingle_ = true;
    return narrowed;
}

// Rounds a segment's ends, snaps it to vertical or horizontal within the tolerance; none when it
// is dropped.
std::optional<Segment> Translation::ApplySegmentRule(float x1, float y1, float x2, float y2) {
    const Extended cx1 = c_ * static_cast<Extended>(x1);
    const Extended cy1 = c_ * static_cast<Extended>(y1);
    const Extended cx2 = c_ * static_cast<Extended>(x2);
    const Extended cy2 = c_ * static_cast<Extended>(y2);
    Segment s{RoundCoord(Narrowed(cx1)), RoundCoord(Narrowed(cy1)), RoundCoord(Narrowed(cx2)),
              RoundCoord(Narrowed(cy2))};
    const double across = Stored(std::fabs(cx2 - cx1));
    const double along = Stored(std::fabs(cy2 - cy1));
    if (across <= tolerance_ && across < along) s.x2 = s.x1;
    if (along <= tolerance_ && along < across) s.y2 = s.y1;
    if (std::fabs(static_cast<Extended>(s.x2) - s.x1) <= kZeroSize &&
        std::fabs(static_cast<Extended>(s.y2) - s.y1) <= kZeroSize) {
        const Extended half = 0.5L / factor_;
        if (!keepDegenerate_ && across < half && along < half) return std::nullopt;
        s = Segment{RoundE12(Stored(cx1)), RoundE12(Stored(cy1)), RoundE12(Stored(cx2)), RoundE12(Stored(cy2))};
    }
    return s;
}

bool Translation::Line(const JwkLine& line, JwsFigure& target) {
    // The curve number moves even for a line that is then dropped.
    const JwwEntityHeader header = Header(NextCurveNumber(line.curveFlags), line.lineType, MapColor(line.color), 0,
                                          line.layerByte, LineFlags(line.curveFlags, line.flagsHigh));
    const std::optional<Segment> s = ApplySegmentRule(line.x1, line.y1, line.x2, line.y2);
    if (beyondSingle_) return FailBeyondSingle();
    if (s) Append(target, target.lines, kKindLine) = JwwLine{header, s->x1, s->y1, s->x2, s->y2};
    return true;
}

bool Translation::Arc(const JwkArc& arc, JwsFigure& target) {
    const JwwEntityHeader header =
        Header(0, arc.lineType, MapColor(arc.color), 0, arc.layerByte, ArcOrPointFlags(arc.flags));
    const double x = Scaled(arc.centerX);
    const double y = Scaled(arc.centerY);
    const Extended scaledRadius = c_ * static_cast<Extended>(arc.radius);
    double radius = RoundCoord(Narrowed(scaledRadius));
    if (beyondSingle_) return FailBeyondSingle();
    if (std::fabs(static_cast<Extended>(radius)) <= kZeroSize) {
        if (!keepDegenerate_ && std::fabs(scaledRadius) < 0.5L / factor_) return true;
        radius = Stored(scaledRadius);
    }
    double sweep = Stored(static_cast<Extended>(arc.endAngle) - arc.startAngle);
    if (!(std::fabs(sweep) < 1e9)) sweep = std::fmod(sweep, 360.0);
    while (sweep < 0) sweep = Stored(static_cast<Extended>(sweep) + 360);
    while (sweep > 360) sweep = Stored(static_cast<Extended>(sweep) - 360);
    const bool full = std::fabs(static_cast<Extended>(sweep)) < kSweepEpsilon ||
                      std::fabs(static_cast<Extended>(sweep) - 360) < kSweepEpsilon;
    if (full) sweep = 360;
    Append(target, target.arcs, kKindArc) = JwwArc{header,
                                                   x,
                                                   y,
                                                   radius,
                                                   Radians(RoundHalfUp(arc.startAngle, kArcFactor)),
                                                   Radians(RoundHalfUp(static_cast<float>(sweep), kArcFactor)),
                                                   Radians(RoundHalfUp(arc.tiltAngle, kArcFactor)),
                                                   RoundHalfUp(arc.flatness, kArcFactor),
                                                   full ? 1 : 0};
    return true;
}

bool Translation::Text(const JwkText& text, std::size_t number, JwsFigure& target) {
    // Types above the table read as type 0: no size, pen colour 1.
    const TextTypeTenths& type = textTypes_[text.textType < textTypes_.size() ? text.textType : 0];
    const JwwEntityHeader header =
        Header(0, 1, MapColor(type.color), 1, text.layerByte, TextFlags(text.flags, text.flagsHigh));
    const std::optional<Segment> s = ApplySegmentRule(text.x1, text.y1, text.x2, text.y2);
    if (beyondSingle_) return FailBeyondSingle();
    if (!s) return true;
    const double direction =
        VectorAngle(Stored(static_cast<Extended>(s->x2) - s->x1), Stored(static_cast<Extended>(s->y2) - s->y1));
    double angle = RoundDigits(2, 2, Stored(static_cast<Extended>(direction) * 180 / kPi));
    while (angle < 0) angle = Stored(static_cast<Extended>(angle) + 360);
    while (angle >= 360) angle = Stored(static_cast<Extended>(angle) - 360);
    std::optional<std::string> written = RewriteImageReference(text.text);
    if (!written) return Fail(Phrase(MessageId::TextNumberBeyondDouble, {std::to_string(number)}));
    JwwText& entity = Append(target, target.texts, kKindText);
    static_cast<JwwTextFixed&>(entity) = JwwTextFixed{header,
                                                      s->x1,
                                                      s->y1,
                                                      s->x2,
                                                      s->y2,
                                                      text.textType,
                                                      Stored(type.width * 0.1L),
                                                      Stored(type.height * 0.1L),
                                                      Stored(type.spacing * 0.1L),
                                                      angle};
    entity.fontName = JwwString(std::string(kTranslatedFontName));
    entity.text = JwwString(std::move(*written));
    return true;
}

// Points are never dropped.
bool Translation::Point(const JwkPoint& point, JwsFigure& target) {
    const JwwEntityHeader header =
        Header(0, 1, MapColor(point.color), 0, point.layerByte, ArcOrPointFlags(point.flags));
    const double x = Scaled(point.x);
    const double y = Scaled(point.y);
    if (beyondSingle_) return FailBeyondSingle();
    Append(target, target.points, kKindPoint) = JwwPoint{header, x, y, 0, 0, 0.0, 1.0};
    return true;
}

// c x the number the text spells, in the general format; none for a number beyond a double.
std::optional<std::string> Translation::ScaledNumber(std::string_view part) const {
    const std::optional<double> value = TextToFloat(part);
    if (!value) return std::nullopt;
    return GeneralNumberText(c_ * static_cast<Extended>(*value));
}

// An image reference carries the image's name and comma-separated numbers; the first two are
// scaled like coordinates, anything after the third comma stays as it is. A "%temp%" folder
// after the mark is dropped. None when a number is beyond the range of a double.
std::optional<std::string> Translation::RewriteImageReference(std::string text) const {
    if (text.starts_with(kTempImagePrefix)) text = std::string(kImagePrefix) + text.substr(kTempImagePrefix.size());
    if (!text.starts_with(kImagePrefix)) return text;
    const auto comma = text.find(',');
    if (comma == std::string::npos) return text;
    std::string head = text.substr(0, comma + 1);
    std::string_view rest = std::string_view(text).substr(comma + 1);
    for (int number = 0; number < 2; ++number) {
        const auto next = rest.find(',');
        const std::optional<std::string> scaled = ScaledNumber(rest.substr(0, next));
        if (!scaled) return std::nullopt;
        head += *scaled;
        if (next == std::string_view::npos) return head;
        head += ',';
        rest = rest.substr(next + 1);
    }
    return head + std::string(rest);
}

IoStatus TranslateFigure(const JwkFigure& jwk, JwsFigure& doc, const TranslationOptions& options,
                         std::int32_t& curveNumber) {
    doc.Clear();
    doc.signature = "JwsData";
    doc.version = kTranslatedVersion;
    doc.layerGroups.assign(kJwsLayerGroups, JwwLayerGroup{jwk.header.scale});
    doc.basePointX = 0;
    doc.basePointY = 0;
    doc.extentMinX = jwk.minX;
    doc.extentMinY = jwk.minY;
    doc.extentMaxX = jwk.maxX;
    doc.extentMaxY = jwk.maxY;

    // Every list is sized once from the source's counts; dropped entities leave room unused.
    const std::size_t total = jwk.lines.size() + jwk.arcs.size() + jwk.texts.size() + jwk.points.size();
    if (total > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return IoStatus::Failure(IoError::OutOfMemory, {}, 0, MessageId::NoMemoryForTranslation);
    }
    doc.order.reserve(total);
    doc.lines.reserve(jwk.lines.size());
    doc.arcs.reserve(jwk.arcs.size());
    doc.texts.reserve(jwk.texts.size());
    doc.points.reserve(jwk.points.size());

    Translation translation(options, curveNumber, jwk.header.scale);
    for (const JwkLine& line : jwk.lines) {
        if (!translation.Line(line, doc)) return translation.Failure();
    }
    for (const JwkArc& arc : jwk.arcs) {
        if (!translation.Arc(arc, doc)) return translation.Failure();
    }
    for (std::size_t i = 0; i < jwk.texts.size(); ++i) {
        if (!translation.Text(jwk.texts[i], i + 1, doc)) return translation.Failure();
    }
    for (const JwkPoint& point : jwk.points) {
        if (!translation.Point(point, doc)) return translation.Failure();
    }
    return IoStatus::Success();
}

}  // namespace

std::uint64_t TranslatedFigureBytes(std::size_t lines, std::size_t arcs, std::size_t points, std::size_t texts) {
    const std::uint64_t entities = std::uint64_t{lines} + arcs + points + texts;
    return HeapBytes(kJwsLayerGroups * sizeof(JwwLayerGroup)) + HeapBytes(entities * sizeof(JwwOrderEntry)) +
           HeapBytes(std::uint64_t{lines} * sizeof(JwwLine)) + HeapBytes(std::uint64_t{arcs} * sizeof(JwwArc)) +
           HeapBytes(std::uint64_t{points} * sizeof(JwwPoint)) + HeapBytes(std::uint64_t{texts} * sizeof(JwwText));
}

// Dropping "%temp%" only shortens a text, and the font name stays inside its string.
static_assert(kTranslatedFontName.size() <= kInlineTextBytes);
std::uint64_t TranslatedTextBytes(std::string_view text) {
    const std::uint64_t growth = text.starts_with(kImagePrefix) ? 2 * kLongestNumberText : 0;
    return TextBytes(text.size() + growth);
}

double TranslationOptions::PrecisionFactor() const { return kPowersOfTen[ClampedDecimals(decimals)]; }

double TranslationOptions::SnapTolerance() const {
    if (!snapDecimals) return 0;
    return Stored(1.0L / static_cast<Extended>(kPowersOfTen[ClampedDecimals(*snapDecimals)]) + 1e-12L);
}

IoStatus JwkTranslator::Translate(const JwkFigure& source, JwsFigure& target, const TranslationOptions& options) {
    IoStatus status;
    try {
        status = TranslateFigure(source, target, options, curveNumber_);
    } catch (const std::bad_alloc&) {
        status = IoStatus::Failure(IoError::OutOfMemory, {}, 0, MessageId::NoMemoryForTranslation);
    } catch (const std::exception& e) {
        status = IoStatus::Thrown(e, {});
    }
    // Nothing half-translated may be written.
    if (!status) target.Clear();
    return status;
}

}  // namespace morvane
