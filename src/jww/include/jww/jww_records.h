#pragma once
// The records of a Jww figure. The fixed parts lie in memory exactly as in a .jws file of version
// 351 or later, and the reader and writer move them as single blocks. Their numbers are
// Unaligned (common/unaligned.h): kept as bytes, without padding, so that no reference to a
// member is ever a misaligned reference; a member reads and assigns like the number it holds.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "common/unaligned.h"
#include "jww/jww_string.h"

namespace morvane {

// Entity kind codes, as stored in order lists.
enum EntityKind : std::int32_t {
    kKindNone = 0,
    kKindLine = 1,
    kKindArc = 2,
    kKindPoint = 3,
    kKindText = 4,
    kKindDimension = 5,
    kKindSolid = 6,
    kKindBlock = 7,
    kKindBlockDef = 8,  // only for header normalisation, never in an order list
};

// The attribute header that begins every entity record and every block definition.
struct JwwEntityHeader {
    Unaligned<std::uint32_t> curveAttr;   // curve attribute number; 0 = part of no curve
    std::uint8_t penStyle;                // line type; 100 on a point marks a point with a code part
    Unaligned<std::uint16_t> penColor;    // pen colour; 10 on a solid marks a solid with its own colour
    Unaligned<std::uint16_t> penWidth;    // absent in files of version 350 and below (0 after reading them)
    Unaligned<std::uint16_t> layer;       // 0..15 within the layer group
    Unaligned<std::uint16_t> layerGroup;  // 0..15
    Unaligned<std::uint16_t> flags;       // carried through unchanged
};

struct JwwLine {  // line
    JwwEntityHeader header;
    Unaligned<double> x1, y1, x2, y2;
};

struct JwwArc {  // arc, circle or ellipse
    JwwEntityHeader header;
    Unaligned<double> centerX, centerY, radius;
    Unaligned<double> startAngle, arcAngle;  // radians
    Unaligned<double> tiltAngle;             // radians, direction of the main axis
    Unaligned<double> flatness;              // second axis / radius; 1 for a circle
    Unaligned<std::int32_t> fullCircle;      // 1 for a whole circle or ellipse
};

struct JwwPoint {  // point; the code part is in the file only when penStyle is 100
    JwwEntityHeader header;
    Unaligned<double> x, y;
    Unaligned<std::int32_t> pointFlag;
    Unaligned<std::int32_t> pointCode;
    Unaligned<double> pointAngle;
    Unaligned<double> pointScale;
};

struct JwwTextFixed {  // fixed part of a text record
    JwwEntityHeader header;
    Unaligned<double> x1, y1, x2, y2;
    Unaligned<std::int32_t> textType;
    Unaligned<double> sizeX, sizeY, spacing;
    Unaligned<double> angle;  // degrees
};

struct JwwSolid {  // filled area; color is in the file only when penColor is 10
    JwwEntityHeader header;
    Unaligned<double> x1, y1, x2, y2, x3, y3, x4, y4;
    Unaligned<std::int32_t> color;
};

struct JwwBlockInsertion {  // block insertion
    JwwEntityHeader header;
    Unaligned<double> x, y, scaleX, scaleY;
    Unaligned<double> angle;  // radians
    Unaligned<std::int32_t> blockNumber;
};

struct JwwBlockDefinitionFixed {  // fixed part of a block definition
    JwwEntityHeader header;
    Unaligned<std::int32_t> number;
    Unaligned<std::int32_t> defAttr;
    Unaligned<std::uint32_t> stamp;
};

// Sizes of the fixed parts in a file of version 351 or later.
inline constexpr std::size_t kHeaderSize = 15;
inline constexpr std::size_t kLineSize = 47;
inline constexpr std::size_t kArcSize = 75;
inline constexpr std::size_t kPointSize = 35;      // without the code part
inline constexpr std::size_t kPointCodeSize = 20;  // pointCode, pointAngle, pointScale
inline constexpr std::size_t kTextFixedSize = 83;
inline constexpr std::size_t kSolidSize = 79;  // without color
inline constexpr std::size_t kBlockSize = 59;
inline constexpr std::size_t kBlockDefFixedSize = 27;
// Files of version 350 and below lack penWidth: every fixed part is this much shorter.
inline constexpr std::size_t kPenWidthSize = 2;

static_assert(sizeof(JwwEntityHeader) == kHeaderSize);
static_assert(offsetof(JwwEntityHeader, penStyle) == 4 && offsetof(JwwEntityHeader, penColor) == 5 &&
              offsetof(JwwEntityHeader, penWidth) == 7 && offsetof(JwwEntityHeader, layer) == 9 &&
              offsetof(JwwEntityHeader, layerGroup) == 11 && offsetof(JwwEntityHeader, flags) == 13);
static_assert(sizeof(JwwLine) == kLineSize && offsetof(JwwLine, x1) == 15 && offsetof(JwwLine, y2) == 39);
static_assert(sizeof(JwwArc) == kArcSize && offsetof(JwwArc, centerX) == 15 && offsetof(JwwArc, startAngle) == 39 &&
              offsetof(JwwArc, flatness) == 63 && offsetof(JwwArc, fullCircle) == 71);
static_assert(sizeof(JwwPoint) == kPointSize + kPointCodeSize && offsetof(JwwPoint, pointFlag) == 31 &&
              offsetof(JwwPoint, pointCode) == 35 && offsetof(JwwPoint, pointAngle) == 39 &&
              offsetof(JwwPoint, pointScale) == 47);
static_assert(sizeof(JwwTextFixed) == kTextFixedSize && offsetof(JwwTextFixed, textType) == 47 &&
              offsetof(JwwTextFixed, sizeX) == 51 && offsetof(JwwTextFixed, angle) == 75);
static_assert(sizeof(JwwSolid) == kSolidSize + 4 && offsetof(JwwSolid, x1) == 15 && offsetof(JwwSolid, color) == 79);
static_assert(sizeof(JwwBlockInsertion) == kBlockSize && offsetof(JwwBlockInsertion, angle) == 47 &&
              offsetof(JwwBlockInsertion, blockNumber) == 55);
static_assert(sizeof(JwwBlockDefinitionFixed) == kBlockDefFixedSize &&
              offsetof(JwwBlockDefinitionFixed, number) == 15 && offsetof(JwwBlockDefinitionFixed, stamp) == 23);
// Byte-aligned, so that a record may stand anywhere, as the file's bytes do.
static_assert(alignof(JwwLine) == 1 && alignof(JwwArc) == 1 && alignof(JwwPoint) == 1 && alignof(JwwTextFixed) == 1 &&
              alignof(JwwSolid) == 1 && alignof(JwwBlockInsertion) == 1 && alignof(JwwBlockDefinitionFixed) == 1);

// Text: the fixed part followed by its two text fields.
struct JwwText : JwwTextFixed {
    JwwString fontName;
    JwwString text;  // a text beginning with "^@BM" is an image reference
};

// Dimension: a line, a text and (from version 420) an auxiliary part, each with its own header.
struct JwwDimension {
    JwwEntityHeader header{};
    JwwLine dimLine{};
    JwwText dimText{};
    std::uint16_t auxMode = 0;
    JwwLine auxLine1{}, auxLine2{};
    JwwPoint auxPoint1{}, auxPoint2{}, auxPoint3{}, auxPoint4{};
};

// One entry of an order list: which list, which element.
struct JwwOrderEntry {
    std::int32_t kind = kKindNone;  // 1..7; 0 for an entry an interrupted read left unfilled
    std::int32_t index = 0;         // 0-based position in that kind's list

    bool operator==(const JwwOrderEntry&) const = default;
};

struct JwwLayerGroup {
    double scale = 0;  // the group's drawing scale; the only value a .jws figure file carries
};

template <std::int32_t K>
using KindConstant = std::integral_constant<std::int32_t, K>;

// The seven entity lists and the order list, shared by a figure and each block definition. A
// list's length is its count.
struct JwwEntitySet {
    std::vector<JwwOrderEntry> order;  // one entry per entity, in file order
    std::vector<JwwLine> lines;
    std::vector<JwwArc> arcs;
    std::vector<JwwPoint> points;
    std::vector<JwwText> texts;
    std::vector<JwwDimension> dims;
    std::vector<JwwSolid> solids;
    std::vector<JwwBlockInsertion> blocks;

    // The number of entities of the seven lists: what the writer puts down.
    std::size_t ElementCount() const;
    // The length of the list of one entity kind (1..7); 0 for any other code.
    std::size_t CountOf(std::int32_t kind) const;
    // Empties the order and the seven lists and gives their memory back.
    void ClearEntities();
};

// Calls visit(KindConstant<kind>{}) for an entity kind (1..7) and returns what it returns, so
// that code for every kind is written once with the kind known at compile time; for any other
// code visit is not called and the result is value-initialised. With ListOf, the one place that
// lists the kind codes.
template <class Visit>
decltype(auto) VisitKind(std::int32_t kind, Visit&& visit) {
    switch (kind) {
        case kKindLine: return visit(KindConstant<kKindLine>{});
        case kKindArc: return visit(KindConstant<kKindArc>{});
        case kKindPoint: return visit(KindConstant<kKindPoint>{});
        case kKindText: return visit(KindConstant<kKindText>{});
        case kKindDimension: return visit(KindConstant<kKindDimension>{});
        case kKindSolid: return visit(KindConstant<kKindSolid>{});
        case kKindBlock: return visit(KindConstant<kKindBlock>{});
        default: break;
    }
    using Result = decltype(visit(KindConstant<kKindLine>{}));
    if constexpr (!std::is_void_v<Result>) return Result{};
}

// The list of entity kind K in a set.
template <std::int32_t K, class Set>
auto& ListOf(Set& set) {
    if constexpr (K == kKindLine) return set.lines;
    if constexpr (K == kKindArc) return set.arcs;
    if constexpr (K == kKindPoint) return set.points;
    if constexpr (K == kKindText) return set.texts;
    if constexpr (K == kKindDimension) return set.dims;
    if constexpr (K == kKindSolid) return set.solids;
    if constexpr (K == kKindBlock) return set.blocks;
}

// The list of entity kind `kind` (1..7) in a set: visit(KindConstant<kind>{}, list), and what it
// returns (value-initialised for any other code).
template <class Set, class Visit>
decltype(auto) VisitListOf(Set& set, std::int32_t kind, Visit&& visit) {
    return VisitKind(kind,
                     [&set, &visit](auto k) -> decltype(auto) { return visit(k, ListOf<decltype(k)::value>(set)); });
}

// Every entity list of a set in kind order: visit(KindConstant<kind>{}, list).
template <class Set, class Visit>
void ForEachList(Set& set, Visit&& visit) {
    for (std::int32_t kind = kKindLine; kind <= kKindBlock; ++kind) VisitListOf(set, kind, visit);
}

inline std::size_t JwwEntitySet::ElementCount() const {
    std::size_t n = 0;
    ForEachList(*this, [&n](auto, const auto& list) { n += list.size(); });
    return n;
}

inline std::size_t JwwEntitySet::CountOf(std::int32_t kind) const {
    return VisitListOf(*this, kind, [](auto, const auto& list) { return list.size(); });
}

inline void JwwEntitySet::ClearEntities() {
    std::vector<JwwOrderEntry>().swap(order);
    ForEachList(*this, [](auto, auto& list) { std::remove_reference_t<decltype(list)>().swap(list); });
}

// Block definition: the fixed part, its name, and the entities it holds.
struct JwwBlockDefinition : JwwBlockDefinitionFixed, JwwEntitySet {
    JwwString name;
    std::uint8_t used = 0;        // 1 when an insertion of the figure reaches it (derived, not in the file)
    std::int32_t usedIndex = -1;  // position among the used definitions, -1 when unused

    JwwBlockDefinition() : JwwBlockDefinitionFixed{} {}
};

}  // namespace morvane
