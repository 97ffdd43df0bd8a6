#include "jwk/jwk_translator.h"

#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <numbers>

#include "common/extended_float.h"
#include "common/geometry.h"
#include "common/text_numbers.h"
#include "jwk/general_number_text.h"
#include "jwk/jwk_figure.h"
#include "jwk/jwk_text_types.h"
#include "jww/jws_figure.h"

namespace morvane {

namespace {

constexpr Extended kPi = std::numbers::pi_v<Extended>;
constexpr std::array<double, 7> kPowersOfTen = {1, 10, 100, 1000, 10000, 100000, 1000000};
constexpr std::size_t kRecordEntries = 20;
constexpr std::int32_t kLayerGroupCount = 16;
constexpr std::int32_t kTranslatedVersion = 420;
constexpr std::int32_t kLastCurveNumber = 5000;
// Arc angles and flatness keep six decimals whatever the coordinate settings are.
constexpr double kArcFactor = 1000000;
constexpr Extended kZeroSize = 1e-12L;
constexpr Extended kSweepEpsilon = 1e-14L;
constexpr std::string_view kImagePrefix = "^@BM";
constexpr std::string_view kTempImagePrefix = "^@BM%temp%";

// Intermediates are extended; every value kept between steps is a double.
double Stored(Extended value) { return static_cast<double>(value); }

std::size_t ClampedIndex(std::int32_t n) { return static_cast<std::size_t>(n < 0 ? 0 : (n > 6 ? 6 : n)); }

// A coordinate divided by the scale is narrowed to a single before it is rounded. A product beyond
// a single's range would come out infinite, and infinite coordinates must not reach a figure file.
float NarrowedProduct(Extended product) {
    const auto narrowed = static_cast<float>(product);
    if (std::isinf(narrowed) && std::isfinite(product)) {
        throw NumberOverflowError("a coordinate divided by the scale is beyond the range of a single");
    }
    return narrowed;
}

// A text-type size x 10, rounded half to even, kept in 16 bits.
std::uint16_t Tenths(double size) {
    const Extended scaled = std::nearbyint(static_cast<Extended>(size) * 10);
    if (!(std::fabs(scaled) < 1e18L)) return 0;
    return static_cast<std::uint16_t>(static_cast<std::int64_t>(scaled));
}

}  // namespace

void JwkTranslator::SetPrecision(std::int32_t n) { precisionFactor = kPowersOfTen[ClampedIndex(n)]; }

void JwkTranslator::SetTruncate(std::int32_t n) { truncate = n != 0; }

void JwkTranslator::SetKeepDegenerate(std::int32_t n) { keepDegenerate = n != 0; }

void JwkTranslator::SetTolerance(std::int32_t n) {
    tolerance = Stored(1.0L / static_cast<Extended>(kPowersOfTen[ClampedIndex(n)]) + 1e-12L);
}

bool JwkTranslator::Convert() {
    status_ = IoStatus::Success();
    if (source == nullptr || target == nullptr) return Fail("no figure to translate from or into");
    bool ok = false;
    try {
        ok = Translate();
    } catch (const std::bad_alloc&) {
        status_ = IoStatus::Failure(IoError::OutOfMemory, {}, 0, "not enough memory for the translated figure");
        ok = false;
    } catch (const std::exception& e) {
        ok = Fail(e.what());
    }
    fields.clear();
    fields.shrink_to_fit();
    values.clear();
    values.shrink_to_fit();
    textTypes_ = {};
    // Nothing half-translated may be written.
    if (!ok) target->Clear();
    return ok;
}

bool JwkTranslator::Translate() {
    BuildTextTypeTable();
    fields.assign(kRecordEntries, std::string());
    values.assign(kRecordEntries, 0.0);

    JwsFigure& doc = *target;
    const JwkFigure& jwk = *source;
    doc.Clear();
    doc.signature = "JwsData";
    doc.version = kTranslatedVersion;
    doc.layerGroups.assign(kLayerGroupCount, JwwLayerGroup{});
    for (auto& group : doc.layerGroups) group.scale = jwk.header.scale;
    doc.basePointX = 0;
    doc.basePointY = 0;
    doc.extentMinX = jwk.minX;
    doc.extentMinY = jwk.minY;
    doc.extentMaxX = jwk.maxX;
    doc.extentMaxY = jwk.maxY;
    c_ = Stored(1.0L / static_cast<Extended>(jwk.header.scale));

    SizeTargetLists();
    for (const auto& line : jwk.lines) TranslateLine(line);
    for (const auto& arc : jwk.arcs) TranslateArc(arc);
    std::size_t number = 0;
    for (const auto& text : jwk.texts) {
        if (!TranslateText(text, ++number)) return false;
    }
    for (const auto& point : jwk.points) TranslatePoint(point);
    return true;
}

void JwkTranslator::BuildTextTypeTable() {
    textTypes_ = {};
    for (std::size_t k = 1; k <= textTypes.size(); ++k) {
        const JwkTextType& type = textTypes[k - 1];
        textTypes_[k] = {static_cast<std::uint16_t>(type.color), Tenths(type.width), Tenths(type.height),
                         Tenths(type.spacing)};
    }
}

// Every list is sized once from the source's counts; dropped entities leave room unused.
void JwkTranslator::SizeTargetLists() {
    const JwkFigure& jwk = *source;
    const std::size_t lineCount = jwk.lines.size();
    const std::size_t arcCount = jwk.arcs.size();
    const std::size_t textCount = jwk.texts.size();
    const std::size_t pointCount = jwk.points.size();
    const std::size_t total = lineCount + arcCount + textCount + pointCount;
    if (total > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) throw std::bad_alloc();
    target->order.reserve(total);
    target->lines.reserve(lineCount);
    target->arcs.reserve(arcCount);
    target->texts.reserve(textCount);
    target->points.reserve(pointCount);
}

void JwkTranslator::TranslateLine(const JwkLine& line) {
    // The curve number moves even for a line that is then dropped.
    SetHeaderFields("LINE", NextCurveNumber(line.curveFlags), line.lineType, MapColor(line.color), 0, line.layerByte,
                    LineFlags(line.curveFlags, line.flagsHigh));
    if (!ApplySegmentRule(line.x1, line.y1, line.x2, line.y2)) return;
    AddLine();
}

void JwkTranslator::TranslateArc(const JwkArc& arc) {
    SetHeaderFields("ENKO", 0, arc.lineType, MapColor(arc.color), 0, arc.layerByte, ArcFlags(arc.flags));
    const double x = RoundCoord(NarrowedProduct(c_ * static_cast<Extended>(arc.centerX)));
    const double y = RoundCoord(NarrowedProduct(c_ * static_cast<Extended>(arc.centerY)));
    const Extended scaledRadius = c_ * static_cast<Extended>(arc.radius);
    double radius = RoundCoord(NarrowedProduct(scaledRadius));
    if (std::fabs(static_cast<Extended>(radius)) <= kZeroSize) {
        if (!keepDegenerate && std::fabs(scaledRadius) < 0.5L / precisionFactor) return;
        radius = Stored(scaledRadius);
    }
    double sweep = Stored(static_cast<Extended>(arc.endAngle) - arc.startAngle);
    if (!(std::fabs(sweep) < 1e9)) sweep = std::fmod(sweep, 360.0);
    while (sweep < 0) sweep = Stored(static_cast<Extended>(sweep) + 360);
    while (sweep > 360) sweep = Stored(static_cast<Extended>(sweep) - 360);
    const bool full = std::fabs(static_cast<Extended>(sweep)) < kSweepEpsilon ||
                      std::fabs(static_cast<Extended>(sweep) - 360) < kSweepEpsilon;
    if (full) sweep = 360;
    values[0] = x;
    values[1] = y;
    values[2] = radius;
    values[3] = RoundHalfUp(arc.startAngle, kArcFactor);
    values[4] = RoundHalfUp(static_cast<float>(sweep), kArcFactor);
    values[5] = RoundHalfUp(arc.tiltAngle, kArcFactor);
    values[6] = RoundHalfUp(arc.flatness, kArcFactor);
    values[7] = full ? 1 : 0;
    AddArc();
}

bool JwkTranslator::TranslateText(const JwkText& text, std::size_t number) {
    // Types above the table read as type 0: no size, pen colour 1.
    const std::size_t type = text.textType < textTypes_.size() ? text.textType : 0;
    const auto& entry = textTypes_[type];
    SetHeaderFields("MOJI", 0, 1, MapColor(entry[0]), 1, text.layerByte, TextFlags(text.flags, text.flagsHigh));
    if (!ApplySegmentRule(text.x1, text.y1, text.x2, text.y2)) return true;
    values[4] = text.textType;
    values[5] = Stored(entry[1] * 0.1L);
    values[6] = Stored(entry[2] * 0.1L);
    values[7] = Stored(entry[3] * 0.1L);
    const double direction = VectorAngle(Stored(static_cast<Extended>(values[2]) - values[0]),
                                         Stored(static_cast<Extended>(values[3]) - values[1]));
    double angle = RoundDigits(2, 2, Stored(static_cast<Extended>(direction) * 180 / kPi));
    while (angle < 0) angle = Stored(static_cast<Extended>(angle) + 360);
    while (angle >= 360) angle = Stored(static_cast<Extended>(angle) - 360);
    values[8] = angle;
    fields[8] = fontName;
    try {
        fields[9] = RewriteImageReference(text.text);
    } catch (const NumberOverflowError&) {
        return Fail("text " + std::to_string(number) + " holds a number beyond the range of a double");
    }
    AddText();
    return true;
}

void JwkTranslator::TranslatePoint(const JwkPoint& point) {
    SetHeaderFields("TEN", 0, 1, MapColor(point.color), 0, point.layerByte, PointFlags(point.flags));
    values[0] = RoundCoord(NarrowedProduct(c_ * static_cast<Extended>(point.x)));
    values[1] = RoundCoord(NarrowedProduct(c_ * static_cast<Extended>(point.y)));
    values[2] = 0;
    values[3] = 0;
    values[4] = 0;
    values[5] = 1;
    AddPoint();
}

// Rounds a segment's ends, snaps it to vertical or horizontal within the tolerance, and tells
// whether it is kept. The ends go to values 0-3.
bool JwkTranslator::ApplySegmentRule(float x1, float y1, float x2, float y2) {
    const Extended cx1 = c_ * static_cast<Extended>(x1);
    const Extended cy1 = c_ * static_cast<Extended>(y1);
    const Extended cx2 = c_ * static_cast<Extended>(x2);
    const Extended cy2 = c_ * static_cast<Extended>(y2);
    double rx1 = RoundCoord(NarrowedProduct(cx1));
    double ry1 = RoundCoord(NarrowedProduct(cy1));
    double rx2 = RoundCoord(NarrowedProduct(cx2));
    double ry2 = RoundCoord(NarrowedProduct(cy2));
    const double across = Stored(std::fabs(cx2 - cx1));
    const double along = Stored(std::fabs(cy2 - cy1));
    if (across <= tolerance && across < along) rx2 = rx1;
    if (along <= tolerance && along < across) ry2 = ry1;
    if (std::fabs(static_cast<Extended>(rx2) - rx1) <= kZeroSize &&
        std::fabs(static_cast<Extended>(ry2) - ry1) <= kZeroSize) {
        const Extended half = 0.5L / precisionFactor;
        if (!keepDegenerate && across < half && along < half) return false;
        rx1 = RoundE12(Stored(cx1));
        ry1 = RoundE12(Stored(cy1));
        rx2 = RoundE12(Stored(cx2));
        ry2 = RoundE12(Stored(cy2));
    }
    values[0] = rx1;
    values[1] = ry1;
    values[2] = rx2;
    values[3] = ry2;
    return true;
}

// An image reference carries the image's name and comma-separated numbers; the first two are
// scaled like coordinates, anything after the third comma stays as it is.
std::string JwkTranslator::RewriteImageReference(std::string text) const {
    if (text.starts_with(kTempImagePrefix)) text = std::string(kImagePrefix) + text.substr(kTempImagePrefix.size());
    if (!text.starts_with(kImagePrefix)) return text;
    const auto comma = text.find(',');
    if (comma == std::string::npos) return text;
    std::string head = text.substr(0, comma + 1);
    std::string rest = text.substr(comma + 1);
    auto next = rest.find(',');
    if (next == std::string::npos) return head + ScaledNumberText(rest);
    head += ScaledNumberText(std::string_view(rest).substr(0, next)) + ",";
    rest = rest.substr(next + 1);
    next = rest.find(',');
    if (next == std::string::npos) return head + ScaledNumberText(rest);
    return head + ScaledNumberText(std::string_view(rest).substr(0, next)) + "," + rest.substr(next + 1);
}

std::string JwkTranslator::ScaledNumberText(std::string_view part) const {
    return GeneralNumberText(c_ * static_cast<Extended>(TextToFloat(part)));
}

// Halves away from zero (or truncation when set); zero and anything that rounds to zero from
// below comes out as negative zero.
double JwkTranslator::RoundCoord(float v) const {
    const Extended d = static_cast<double>(v);
    const Extended factor = precisionFactor;
    const Extended half = truncate ? 0.0L : 0.5L;
    if (d > 0) return Stored(std::trunc(d * factor + half) / factor);
    return Stored(-(std::trunc(-d * factor + half) / factor));
}

double JwkTranslator::RoundHalfUp(float v, double factor) {
    const Extended d = static_cast<double>(v);
    const Extended f = factor;
    if (d > 0) return Stored(std::trunc(d * f + 0.5L) / f);
    return Stored(-(std::trunc(-d * f + 0.5L) / f));
}

std::int32_t JwkTranslator::MapColor(std::int32_t color) {
    if (color >= 1 && color <= 6) return color;
    if (color == 7) return 9;
    return 1;
}

std::int32_t JwkTranslator::NextCurveNumber(std::uint8_t curveFlags) {
    if ((curveFlags & 0x80) != 0) {
        if (curveNumber <= 0) curveNumber = 1;
        return curveNumber;
    }
    if ((curveFlags & 0x40) != 0) {
        curveNumber = curveNumber >= kLastCurveNumber ? kLastCurveNumber : curveNumber + 1;
        return curveNumber;
    }
    return 0;
}

std::uint16_t JwkTranslator::LineFlags(std::uint8_t curveFlags, std::uint8_t flagsHigh) {
    return static_cast<std::uint16_t>((curveFlags & 0x20) | ((flagsHigh & 0xB8) << 8));
}

std::uint16_t JwkTranslator::ArcFlags(std::uint8_t flags) { return static_cast<std::uint16_t>(flags & 0xF0); }

std::uint16_t JwkTranslator::PointFlags(std::uint8_t flags) { return static_cast<std::uint16_t>(flags & 0xF0); }

std::uint16_t JwkTranslator::TextFlags(std::uint8_t flags, std::uint8_t flagsHigh) {
    return static_cast<std::uint16_t>((flags & 0xF0) | (flagsHigh << 8));
}

// The header goes down as texts first and is read back from them, as the Jww record is built.
void JwkTranslator::SetHeaderFields(const char* kind, std::int32_t curveAttr, std::int32_t penStyle,
                                    std::int32_t penColor, std::int32_t penWidth, std::uint8_t layerByte,
                                    std::uint16_t flags) {
    fields[0] = kind;
    fields[1] = std::to_string(curveAttr);
    fields[2] = std::to_string(penStyle);
    fields[3] = std::to_string(penColor);
    fields[4] = std::to_string(penWidth);
    fields[5] = std::to_string(layerByte & 0x0F);
    fields[6] = std::to_string(layerByte >> 4);
    fields[7] = std::to_string(flags);
}

void JwkTranslator::ReadHeaderFields(JwwEntityHeader& header) const {
    header.curveAttr = static_cast<std::uint32_t>(TextToInt(fields[1]));
    header.penStyle = static_cast<std::uint8_t>(TextToInt(fields[2]));
    header.penColor = static_cast<std::uint16_t>(TextToInt(fields[3]));
    header.penWidth = static_cast<std::uint16_t>(TextToInt(fields[4]));
    header.layer = static_cast<std::uint16_t>(TextToInt(fields[5]));
    header.layerGroup = static_cast<std::uint16_t>(TextToInt(fields[6]));
    header.flags = static_cast<std::uint16_t>(TextToInt(fields[7]));
}

void JwkTranslator::AddOrder(std::int32_t kind, std::size_t index) {
    target->order.push_back(JwwOrderEntry{kind, static_cast<std::int32_t>(index)});
}

void JwkTranslator::AddLine() {
    const std::size_t index = target->lines.size();
    JwwLine& line = target->lines.emplace_back();
    ReadHeaderFields(line.header);
    line.x1 = values[0];
    line.y1 = values[1];
    line.x2 = values[2];
    line.y2 = values[3];
    AddOrder(kKindLine, index);
}

void JwkTranslator::AddArc() {
    const std::size_t index = target->arcs.size();
    JwwArc& arc = target->arcs.emplace_back();
    ReadHeaderFields(arc.header);
    arc.centerX = values[0];
    arc.centerY = values[1];
    arc.radius = values[2];
    arc.startAngle = Stored(static_cast<Extended>(values[3]) / 180 * kPi);
    arc.arcAngle = Stored(static_cast<Extended>(values[4]) / 180 * kPi);
    arc.tiltAngle = Stored(static_cast<Extended>(values[5]) / 180 * kPi);
    arc.flatness = values[6];
    arc.fullCircle = static_cast<std::int32_t>(std::lround(values[7]));
    AddOrder(kKindArc, index);
}

void JwkTranslator::AddPoint() {
    const std::size_t index = target->points.size();
    JwwPoint& point = target->points.emplace_back();
    ReadHeaderFields(point.header);
    point.x = values[0];
    point.y = values[1];
    point.pointFlag = static_cast<std::int32_t>(values[2]);
    point.pointCode = static_cast<std::int32_t>(values[3]);
    point.pointAngle = values[4];
    point.pointScale = values[5];
    AddOrder(kKindPoint, index);
}

void JwkTranslator::AddText() {
    const std::size_t index = target->texts.size();
    JwwText& text = target->texts.emplace_back();
    ReadHeaderFields(text.header);
    text.x1 = values[0];
    text.y1 = values[1];
    text.x2 = values[2];
    text.y2 = values[3];
    text.textType = static_cast<std::int32_t>(values[4]);
    text.sizeX = values[5];
    text.sizeY = values[6];
    text.spacing = values[7];
    text.angle = values[8];
    text.fontName = JwwString(fields[8]);
    text.text = JwwString(fields[9]);
    AddOrder(kKindText, index);
}

bool JwkTranslator::Fail(std::string reason) {
    status_ = IoStatus::Failure(IoError::CannotTranslate, {}, 0, std::move(reason));
    return false;
}

}  // namespace morvane
