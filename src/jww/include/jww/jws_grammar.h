#pragma once
// The grammar of the .jws format, stated once for the reader (jws_reader.cpp), the writer
// (jws_writer.cpp) and the stamped copy (jws_stamped_copy.cpp), each of which takes from here
// what it needs:
//   - what each version decides (JwsLayout): the attribute header with or without its pen width,
//     hence every fixed part's size, the dimensions' auxiliary part, the old pen values, the
//     image section, the schema number, and the version the writer writes (AdjustedVersion);
//   - the kinds of records (kKindRules): class name, fixed size, optional part, text fields;
//   - class tags and the one counter that numbers classes and objects (ClassNumbering);
//   - the forms of counts and text lengths, as read and as the writer writes them;
//   - the parts of a dimension (kDimensionParts);
//   - the block definitions in use and the numbers the writer gives them;
//   - the writer's attribute normalisation and its other rewrites, among them those that change
//     a file's size (JwsCopyRefusal, which the stamped copy cannot follow).
// The byte values themselves are named in jws_format.h, the records in jww_records.h.
//
// A rule of a version (a part present or not, a size) goes into JwsLayout, where the three take
// it from; a new kind of record whose body is a fixed part with an optional part is its code,
// record and list in jww_records.h (EntityKind, VisitKind, ListOf) and its row in kKindRules, and
// the reader, the writer, the stamp and the copy handle it without more. A body of parts (as a
// dimension's) or with a field the writer rewrites (as an insertion's block number) also needs
// its Body in each of them. The test oracle in tests/figures states the format a second time, on
// purpose, and takes nothing from here.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "common/messages.h"
#include "jww/jws_figure.h"
#include "jww/jws_format.h"
#include "jww/jww_records.h"
#include "jww/jww_string.h"

namespace morvane {

// The curve attribute the stamp gives every entity: all of them belong to this one curve.
inline constexpr std::uint32_t kFigureCurveAttribute = 1;

// ---- Records -------------------------------------------------------------------------------

// A part of a record that only some records of a kind carry, as their attribute header says.
enum class OptionalPart : std::uint8_t {
    None,
    PointCode,  // pointCode, pointAngle, pointScale, after a point of pen style 100
    OwnColor,   // color, after a solid of pen colour 10
};

// What a record of one kind is in the file (kind codes of jww_records.h; kKindBlockDef for a
// block definition).
struct KindRule {
    std::string_view className;  // the class its tag names; empty for no kind
    std::size_t fixedSize;       // the fixed part at version 351 and later, optional part aside
    OptionalPart optional;
    std::size_t optionalSize;
    std::size_t textFields;  // text fields after the fixed part
};

inline constexpr std::size_t kSolidColorSize = sizeof(std::int32_t);
// A dimension's own header, its line and its text; from version 420 on its auxiliary part
// follows the text fields (kDimensionParts).
inline constexpr std::size_t kDimensionFixedSize = kHeaderSize + kLineSize + kTextFixedSize;

inline constexpr std::array<KindRule, kKindBlockDef + 1> kKindRules = {{
    {"", 0, OptionalPart::None, 0, 0},
    {"CDataSen", kLineSize, OptionalPart::None, 0, 0},
    {"CDataEnko", kArcSize, OptionalPart::None, 0, 0},
    {"CDataTen", kPointSize, OptionalPart::PointCode, kPointCodeSize, 0},
    {"CDataMoji", kTextFixedSize, OptionalPart::None, 0, 2},  // fontName, text
    {"CDataSunpou", kDimensionFixedSize, OptionalPart::None, 0, 2},
    {"CDataSolid", kSolidSize, OptionalPart::OwnColor, kSolidColorSize, 0},
    {"CDataBlock", kBlockSize, OptionalPart::None, 0, 0},
    // A 64-bit stamp may follow the fixed part (kLongStampBit); then the name, the entity count
    // and the entities.
    {"CDataList", kBlockDefFixedSize, OptionalPart::None, 0, 1},
}};

constexpr bool IsEntityKind(std::int32_t kind) { return kind >= kKindLine && kind <= kKindBlock; }
constexpr const KindRule& RuleOf(std::int32_t kind) { return kKindRules[static_cast<std::size_t>(kind)]; }

// The records mirror the file's fixed parts field for field.
static_assert(sizeof(JwwLine) == RuleOf(kKindLine).fixedSize && sizeof(JwwArc) == RuleOf(kKindArc).fixedSize);
static_assert(sizeof(JwwPoint) == RuleOf(kKindPoint).fixedSize + RuleOf(kKindPoint).optionalSize);
static_assert(sizeof(JwwTextFixed) == RuleOf(kKindText).fixedSize);
static_assert(sizeof(JwwSolid) == RuleOf(kKindSolid).fixedSize + RuleOf(kKindSolid).optionalSize);
static_assert(sizeof(JwwBlockInsertion) == RuleOf(kKindBlock).fixedSize);
static_assert(sizeof(JwwBlockDefinitionFixed) == RuleOf(kKindBlockDef).fixedSize);

// True when a record of kind carries its optional part, by its header's pen style and colour.
constexpr bool CarriesOptionalPart(std::int32_t kind, std::uint8_t penStyle, std::uint16_t penColor) {
    switch (RuleOf(kind).optional) {
        case OptionalPart::PointCode: return penStyle == kPointCodePenStyle;
        case OptionalPart::OwnColor: return penColor == kOwnColorPenColor;
        case OptionalPart::None: return false;
    }
    return false;
}

// The entity kind (1..7) whose class has this name; kKindNone for any other name. Block
// definitions are not looked up by name: whatever their tag says, a definition follows.
constexpr std::int32_t EntityKindOfClass(std::string_view name) {
    std::int32_t kind = kKindNone;
    for (std::int32_t k = kKindLine; k <= kKindBlock; ++k) {
        if (name == RuleOf(k).className) kind = k;
    }
    return kind;
}

inline constexpr std::size_t kLongestClassName = [] {
    std::size_t longest = 0;
    for (const KindRule& rule : kKindRules) longest = std::max(longest, rule.className.size());
    return longest;
}();

// Where the pen width lies in a header that has one (the reader widens headers without it).
inline constexpr std::size_t kPenWidthOffset = offsetof(JwwEntityHeader, penWidth);

// ---- Versions ------------------------------------------------------------------------------

// What a file's version decides, for reading a file of that version and for writing one.
class JwsLayout {
public:
    constexpr explicit JwsLayout(std::int32_t version)
        : version_(version), narrowing_(version >= kFirstVersionWithPenWidth ? 0 : kPenWidthSize) {}

    constexpr std::int32_t Version() const { return version_; }
    // Attribute headers carry the pen width from version 351 on (15 bytes); before, they are 13
    // bytes and every fixed part is 2 bytes shorter.
    constexpr bool HasPenWidth() const { return narrowing_ == 0; }
    // Dimensions carry auxMode and their six auxiliary parts from version 420 on.
    constexpr bool HasDimensionAux() const { return version_ >= kFirstVersionWithDimensionAux; }
    // Written below 420, pen styles and colours are first mapped to those older versions know.
    constexpr bool MapsOldPens() const { return version_ < kFirstVersionWithDimensionAux; }
    // From version 700 on the bytes after the last block definition are the image section.
    constexpr bool HasImageSection() const { return version_ >= kFirstVersionWithImageSection; }
    // The schema number of a class introduced in full: the version's low 16 bits.
    constexpr std::uint16_t SchemaNumber() const {
        return static_cast<std::uint16_t>(static_cast<std::uint32_t>(version_) & 0xFFFFu);
    }

    // The size in the file of a fixed part that takes wideSize bytes with a pen width.
    constexpr std::size_t FileSize(std::size_t wideSize) const { return wideSize - narrowing_; }
    constexpr std::size_t HeaderSize() const { return FileSize(kHeaderSize); }
    constexpr std::size_t FixedSize(std::int32_t kind) const { return FileSize(RuleOf(kind).fixedSize); }
    // Where the field at wideOffset of a record (its offsetof) lies in the file's record; the pen
    // width has no place without it.
    constexpr std::size_t FieldOffset(std::size_t wideOffset) const {
        return wideOffset < kPenWidthOffset + kPenWidthSize ? wideOffset : wideOffset - narrowing_;
    }
    // The pen width's bits where it lies in a header with one; without, nothing of what lies there.
    constexpr std::uint16_t PenWidthMask() const { return narrowing_ == 0 ? 0xFFFF : 0; }

    // The least a file holds for each object a count announces: a tag and the smallest entity;
    // for a definition, a tag, its fixed part, a one-byte name length and a 16-bit count.
    constexpr std::size_t SmallestEntity() const {
        std::size_t smallest = RuleOf(kKindLine).fixedSize;
        for (std::int32_t k = kKindLine; k <= kKindBlock; ++k) smallest = std::min(smallest, RuleOf(k).fixedSize);
        return kClassRefSize + FileSize(smallest);
    }
    constexpr std::size_t SmallestDefinition() const {
        return kClassRefSize + FixedSize(kKindBlockDef) + 1 + kShortCountSize;
    }

private:
    static constexpr std::size_t kClassRefSize = 2;
    static constexpr std::size_t kShortCountSize = 2;
    std::int32_t version_;
    std::size_t narrowing_;  // the bytes every fixed part lacks: the pen width's, or none
};

// The version written for a requested one: old versions are raised to the oldest the format
// still describes (230 and below become 230), 300 to the first one with pen widths.
constexpr std::int32_t AdjustedVersion(std::int32_t requested) {
    if (requested <= 230) return 230;
    if (requested == 300) return 351;
    return requested;
}

// The bytes after the last block definition go back as they were read when the file is written
// on the same side of version 700 as it was read: from 700 on they are the image section, before
// it no version reads them. Across 700 they would be taken for an image section, or be one no
// reader looks for, so then nothing follows the definitions.
constexpr bool KeepsTrailingBytes(JwsLayout read, JwsLayout written) {
    return read.HasImageSection() == written.HasImageSection();
}

// "^@BM%temp%name" refers to an image by a temporary path; the writer writes the text of a text
// entity that begins so as "^@BMname" (never a font name, a dimension's text or a block name),
// unless KeepsTempImageReferences.
inline constexpr std::string_view kTempImagePrefix = "^@BM%temp%";
inline constexpr std::size_t kImageMarkLength = 4;  // "^@BM"
// The same prefix in UTF-16 code units, for texts in the Unicode form.
inline constexpr auto kTempImagePrefixUtf16 = [] {
    std::array<char, 2 * kTempImagePrefix.size()> units{};
    for (std::size_t i = 0; i < kTempImagePrefix.size(); ++i) units[2 * i] = kTempImagePrefix[i];
    return units;
}();
// True when a text in the given form begins with kTempImagePrefix.
inline bool IsTempImageReference(std::string_view bytes, TextForm form) {
    return bytes.starts_with(form == TextForm::Unicode
                                 ? std::string_view(kTempImagePrefixUtf16.data(), kTempImagePrefixUtf16.size())
                                 : kTempImagePrefix);
}
// True when the writer keeps those references as they are: written from version 700 on with an
// image section (the bytes after the last definition) that holds images, which they name.
bool KeepsTempImageReferences(JwsLayout written, std::string_view trailingBytes);

// ---- Class tags and the object counter -----------------------------------------------------

// Each object begins with a class tag: the class in full (kNewClassTag, the schema number, the
// name's length, the name), or a reference to the index a class received, short (kClassRefBase +
// index) or long (kLongClassRefTag, then index + kLongClassRefBit).
enum class TagForm : std::uint8_t { NewClass, ShortRef, LongRef };
inline constexpr std::size_t kNewClassTagSize = 6;  // the tag, schema number and name length
inline constexpr std::size_t kShortRefSize = 2;
inline constexpr std::size_t kLongRefSize = 6;

constexpr TagForm FormOfTag(std::uint16_t tag) {
    return tag == kNewClassTag ? TagForm::NewClass : tag == kLongClassRefTag ? TagForm::LongRef : TagForm::ShortRef;
}
// The index a short reference names; below kClassRefBase it names no class.
constexpr std::int64_t ShortRefIndex(std::uint16_t tag) { return std::int64_t{tag} - kClassRefBase; }
// The index a long reference names: its value with the top bit cleared.
constexpr std::int64_t LongRefIndex(std::uint32_t value) { return value & ~kLongClassRefBit; }
// The writer refers to indexes below kLongClassRefTag in the short form.
constexpr bool WritesShortRef(std::int64_t index) { return index < kLongClassRefTag; }

// The numbering of one file's classes and objects: one counter, from 1, gives its value to every
// class introduced in full and every object (entity or block definition), in the order in which
// they begin in the file; a definition takes its value before its entities. Index 0 is never
// given. A class remembers the index it was last given.
class ClassNumbering {
public:
    // The index the class of kind (1..7, kKindBlockDef) has, 0 while it has none.
    std::int64_t IndexOf(std::int32_t kind) const { return index_[static_cast<std::size_t>(kind)]; }
    // The entity kind (1..7) whose class has this index, kKindNone when none has. The classes of a
    // file are mostly introduced among its first objects: their small indexes are looked up in a
    // table, the others compared with each class's, without branches (the kind of the next
    // object is no better guessed than at random).
    std::int32_t EntityKindOf(std::int64_t index) const {
        if (static_cast<std::uint64_t>(index) < kindBySmallIndex_.size()) {
            return kindBySmallIndex_[static_cast<std::size_t>(index)];
        }
        std::int32_t kind = kKindNone;
        for (std::int32_t k = kKindLine; k <= kKindBlock; ++k) {
            kind |= (index_[static_cast<std::size_t>(k)] == index ? k : 0);
        }
        return index > 0 ? kind : kKindNone;
    }
    // A class introduced in full takes the next index; one of no kind takes it all the same.
    void Introduce(std::int32_t kind) {
        if (kind != kKindNone) {
            std::int64_t& index = index_[static_cast<std::size_t>(kind)];
            if (IsEntityKind(kind)) {
                if (IsSmall(index)) kindBySmallIndex_[static_cast<std::size_t>(index)] = kKindNone;
                if (IsSmall(next_))
                    kindBySmallIndex_[static_cast<std::size_t>(next_)] = static_cast<std::uint8_t>(kind);
            }
            index = next_;
        }
        ++next_;
    }
    // An object takes the next index.
    void CountObject() { ++next_; }
    std::int64_t Next() const { return next_; }

private:
    bool IsSmall(std::int64_t index) const { return static_cast<std::uint64_t>(index) < kindBySmallIndex_.size(); }

    std::array<std::int64_t, kKindBlockDef + 1> index_{};
    std::array<std::uint8_t, 64> kindBySmallIndex_{};  // 0 (kKindNone) where no entity class is
    std::int64_t next_ = 1;
};

// The bytes of a class tag: size of them are set.
struct ClassTagBytes {
    std::array<std::uint8_t, kNewClassTagSize + kLongestClassName> bytes;
    std::size_t size;
    std::span<const std::uint8_t> View() const { return std::span<const std::uint8_t>(bytes.data(), size); }
};

// The tag the writer puts before an object of kind (1..7, kKindBlockDef): its class in full the
// first time in the file, with the layout's schema number, else a reference to the index the
// class received. Introduces the class in numbering when it is new. Inline: it runs for every
// object written.
inline ClassTagBytes WrittenClassTag(std::int32_t kind, JwsLayout layout, ClassNumbering& numbering) {
    ClassTagBytes tag;  // NOLINT(cppcoreguidelines-pro-type-member-init): size says what is set
    std::uint8_t* const out = tag.bytes.data();
    const auto put = [out](std::size_t at, auto value) {
        std::memcpy(out + at, &value, sizeof value);
        return at + sizeof value;
    };
    const std::int64_t index = numbering.IndexOf(kind);
    if (index != 0 && WritesShortRef(index)) {
        tag.size = put(0, static_cast<std::uint16_t>(kClassRefBase + index));
    } else if (index != 0) {
        tag.size = put(put(0, kLongClassRefTag), static_cast<std::uint32_t>(index) + kLongClassRefBit);
    } else {
        const std::string_view name = RuleOf(kind).className;
        const std::size_t at =
            put(put(put(0, kNewClassTag), layout.SchemaNumber()), static_cast<std::uint16_t>(name.size()));
        std::memcpy(out + at, name.data(), name.size());
        tag.size = at + name.size();
        numbering.Introduce(kind);
    }
    return tag;
}

// ---- Counts and text lengths ---------------------------------------------------------------

// Fields are read through field(offset, value): the little-endian value of value's size at that
// offset from the field's start, in increasing order; false when it is not there.

// A count: 16 bits, or kLongCountMarker and 32 bits (signed). The writer uses the short form
// below the marker.
template <class Field>
bool ReadCountField(Field&& field, std::int64_t& count, std::size_t& size) {
    std::uint16_t shortCount = 0;
    if (!field(0, shortCount)) return false;
    count = shortCount;
    size = 2;
    if (shortCount != kLongCountMarker) return true;
    std::int32_t longCount = 0;
    if (!field(2, longCount)) return false;
    count = longCount;
    size = 6;
    return true;
}
constexpr std::size_t WrittenCountSize(std::uint64_t n) { return n < kLongCountMarker ? 2 : 6; }
// The count field as the writer writes it; the bytes in out, the size returned.
std::size_t PutCount(std::uint32_t n, std::span<std::uint8_t, 6> out);

// A text field's length: in the Ansi form a byte below kLongTextByte, else that byte and 16 bits,
// in which kLongTextMarker announces 32 bits and kUnicodeTextMarker the Unicode form, whose
// length in code units follows in the same three steps. The text's bytes follow.
struct TextLength {
    std::size_t prefix = 0;   // bytes of the length fields
    std::uint64_t units = 0;  // bytes in the Ansi form, UTF-16 code units in the Unicode form
    TextForm form = TextForm::Ansi;
    std::uint64_t Bytes() const { return form == TextForm::Unicode ? 2 * units : units; }
};
template <class Field>
bool ReadTextLength(Field&& field, TextLength& length) {
    std::uint8_t shortLength = 0;
    if (!field(0, shortLength)) return false;
    length = TextLength{1, shortLength, TextForm::Ansi};
    if (shortLength != kLongTextByte) return true;
    std::uint16_t word = 0;
    if (!field(1, word)) return false;
    length.prefix = 3;
    length.units = word;
    if (word == kLongTextMarker) {
        std::uint32_t longLength = 0;
        if (!field(3, longLength)) return false;
        length.prefix = 7;
        length.units = longLength;
    } else if (word == kUnicodeTextMarker) {
        length.form = TextForm::Unicode;
        std::uint8_t units = 0;
        if (!field(3, units)) return false;
        length.prefix = 4;
        length.units = units;
        if (units != kLongTextByte) return true;
        std::uint16_t wordUnits = 0;
        if (!field(4, wordUnits)) return false;
        length.prefix = 6;
        length.units = wordUnits;
        if (wordUnits != kLongTextMarker) return true;
        std::uint32_t longUnits = 0;
        if (!field(6, longUnits)) return false;
        length.prefix = 10;
        length.units = longUnits;
    }
    return true;
}
// The length fields the writer writes: the shortest form in which neither marker is the length.
constexpr std::size_t WrittenTextLengthSize(std::uint64_t units, TextForm form) {
    const std::size_t steps = units < kLongTextByte ? 1 : units < kUnicodeTextMarker ? 3 : 7;
    return form == TextForm::Unicode ? 3 + steps : steps;
}
// The largest length a text field holds.
inline constexpr std::uint64_t kLongestText = 0xFFFFFFFFu;
// The length fields as the writer writes them for a text of units (at most kLongestText) in form.
std::size_t PutTextLength(std::uint64_t units, TextForm form, std::span<std::uint8_t, 10> out);

// ---- Dimensions ----------------------------------------------------------------------------

// The parts of a dimension record in file order, none with a class tag: its own header, its line
// and its text (with the text's two fields); from version 420 on auxMode, two lines and four
// points. Each line, text and point has a header of its own, normalised as that kind's.
enum class DimensionPartType : std::uint8_t { Header, Line, Text, AuxMode, Point };
struct DimensionPart {
    DimensionPartType type;
    std::int32_t kind;  // the kind its header is normalised as; kKindNone for auxMode
    bool aux;           // in files of version 420 and later only
};
inline constexpr std::array<DimensionPart, 10> kDimensionParts = {{
    {DimensionPartType::Header, kKindDimension, false},
    {DimensionPartType::Line, kKindLine, false},
    {DimensionPartType::Text, kKindText, false},
    {DimensionPartType::AuxMode, kKindNone, true},
    {DimensionPartType::Line, kKindLine, true},
    {DimensionPartType::Line, kKindLine, true},
    {DimensionPartType::Point, kKindPoint, true},
    {DimensionPartType::Point, kKindPoint, true},
    {DimensionPartType::Point, kKindPoint, true},
    {DimensionPartType::Point, kKindPoint, true},
}};
// The members of JwwDimension that hold them, in the same order.
inline constexpr auto kDimensionMembers =
    std::make_tuple(&JwwDimension::header, &JwwDimension::dimLine, &JwwDimension::dimText, &JwwDimension::auxMode,
                    &JwwDimension::auxLine1, &JwwDimension::auxLine2, &JwwDimension::auxPoint1,
                    &JwwDimension::auxPoint2, &JwwDimension::auxPoint3, &JwwDimension::auxPoint4);
static_assert(std::tuple_size_v<decltype(kDimensionMembers)> == kDimensionParts.size());

// The part of a dimension at position I of kDimensionParts, as a type: value is the part.
template <std::size_t I>
struct DimensionPartAt {
    static constexpr DimensionPart value = kDimensionParts[I];
};

// Calls visit(DimensionPartAt<I>{}, member) for the parts of dim in file order, those of the
// auxiliary part only withAux, and stops at the first call that returns false; true when none
// did.
template <class Dimension, class Visit>
bool ForEachDimensionPart(Dimension& dim, bool withAux, Visit&& visit) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (((!withAux && kDimensionParts[I].aux) ||
                 visit(DimensionPartAt<I>{}, dim.*std::get<I>(kDimensionMembers))) &&
                ...);
    }
    (std::make_index_sequence<kDimensionParts.size()>{});
}

// ---- Block definitions ---------------------------------------------------------------------

// The first block definition of each number, which is the one an insertion of that number
// reaches: a sorted list of (number, position) pairs.
class FirstDefinitionIndex {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Bytes it takes for each definition, for the reader's memory budget.
    static constexpr std::size_t kBytesPerDefinition = sizeof(std::pair<std::int32_t, std::uint32_t>);

    FirstDefinitionIndex() = default;
    // The definitions' numbers, in list order: numberOf(j) for j below count.
    template <class NumberOf>
    FirstDefinitionIndex(std::size_t count, NumberOf numberOf) {
        entries_.reserve(count);
        for (std::size_t j = 0; j < count; ++j) {
            entries_.emplace_back(static_cast<std::int32_t>(numberOf(j)), static_cast<std::uint32_t>(j));
        }
        std::sort(entries_.begin(), entries_.end());  // by number, then position: the first comes first
    }
    explicit FirstDefinitionIndex(const std::vector<JwwBlockDefinition>& defs)
        : FirstDefinitionIndex(defs.size(), [&defs](std::size_t j) { return defs[j].number.value(); }) {}

    // The position of the first definition with this number, or kNone.
    std::size_t Find(std::int32_t number) const {
        const auto at = std::lower_bound(entries_.begin(), entries_.end(), std::pair{number, std::uint32_t{0}});
        return at != entries_.end() && at->first == number ? at->second : kNone;
    }
    auto Finder() const {
        return [this](std::int32_t number) { return Find(number); };
    }

private:
    std::vector<std::pair<std::int32_t, std::uint32_t>> entries_;
};

// The definitions in use: those the main list's insertions reach, directly or through other
// definitions in use, each insertion reaching the first definition of its number (find(number),
// a FirstDefinitionIndex's Find). roots(reach) and insertionsOf(j, reach) call reach(number) for
// each insertion of the main list and of definition j; mark(j) marks definition j and returns
// true the first time only, so that a definition's own insertions are followed once and
// definitions that reach themselves end the walk.
template <class Find, class Roots, class InsertionsOf, class Mark>
void ReachBlockDefinitions(Find&& find, Roots&& roots, InsertionsOf&& insertionsOf, Mark&& mark) {
    std::vector<std::size_t> reached;  // in the order they were first reached
    const auto reach = [&](std::int32_t number) {
        const std::size_t found = find(number);
        if (found != FirstDefinitionIndex::kNone && mark(found)) reached.push_back(found);
    };
    roots(reach);
    // An index, not a range: reach appends to the list it walks.
    for (std::size_t at = 0; at < reached.size(); ++at) {  // NOLINT(modernize-loop-convert)
        insertionsOf(reached[at], reach);
    }
}

// The number the writer gives an insertion of `number` (or a definition of that number): that of
// the first definition with it, found, which is its position among the definitions in use
// (usedIndex, 0, 1, 2 ... in list order) when it is in use, the number unchanged when it is not;
// 0 when no definition has the number. The definitions not in use are not written.
constexpr std::int32_t WrittenBlockNumber(std::int32_t number, bool found, bool used, std::int32_t usedIndex) {
    if (!found) return 0;
    return used ? usedIndex : number;
}

// ---- Attribute headers ---------------------------------------------------------------------

// Pen styles 31..45 and pen colours 101..116 as targets below 420 know them.
namespace write_rules {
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
// entity's kind know, as plain numbers (curveAttr and flags are written as they are).
struct HeaderAttributes {
    std::uint16_t penColor;
    std::uint16_t penWidth;
    std::uint16_t layer;
    std::uint16_t layerGroup;
    std::uint8_t penStyle;
};

// The attributes as the writer writes them for an entity of kind kKind (1..7, or kKindBlockDef)
// in a file of the given layout: pen styles, pen colours, layers, layer groups and pen widths
// brought to values that version and kind know. Always inline, for a kind known at compile time:
// it runs for every entity header, and a call costs more than its work (the attributes go in and
// out of the registers as one packed value).
template <std::int32_t kKind>
[[gnu::always_inline]] inline HeaderAttributes NormalizedAttributes(HeaderAttributes h, JwsLayout layout,
                                                                    const JwsWriteOptions& options) {
    using write_rules::AnyOf;
    using write_rules::InRange;
    const std::uint8_t defaultStyle = options.defaultPenStyle;
    const std::uint16_t defaultColor = options.defaultPenColor;
    constexpr bool kLineOrArc = kKind == kKindLine || kKind == kKindArc;
    constexpr bool kChecksPenColor = InRange(static_cast<unsigned>(kKind), kKindLine, kKindSolid);
    if (layout.MapsOldPens()) {
        if constexpr (kLineOrArc) {
            if (InRange(h.penStyle, 31, 45)) {
                h.penStyle = write_rules::kOldPenStyleFrom31[static_cast<std::size_t>(h.penStyle - 31)];
            } else if (InRange(h.penStyle, 46, 62)) {
                h.penStyle = defaultStyle;
            }
        }
        if constexpr (kChecksPenColor) {
            if (InRange(h.penColor, 101, 116)) {
                h.penColor = write_rules::kOldPenColorFrom101[static_cast<std::size_t>(h.penColor - 101)];
            } else if (InRange(h.penColor, 117, 356)) {
                h.penColor = defaultColor;
            }
        }
    }
    if constexpr (kLineOrArc) {
        if (!AnyOf(InRange(h.penStyle, 1, 9), InRange(h.penStyle, 11, 19), InRange(h.penStyle, 31, 62))) {
            h.penStyle = defaultStyle;
        }
    } else if constexpr (kKind == kKindPoint) {
        if (!AnyOf(h.penStyle == 1, h.penStyle == kPointCodePenStyle)) h.penStyle = 1;
    } else if constexpr (kKind == kKindText) {
        if (!InRange(h.penStyle, 1, 9)) h.penStyle = 1;
    }
    if constexpr (kKind == kKindSolid) {
        if (!AnyOf(InRange(h.penColor, 1, kOwnColorPenColor), InRange(h.penColor, 101, 356))) {
            h.penColor = defaultColor;
        }
    } else if constexpr (kChecksPenColor) {
        if (!AnyOf(InRange(h.penColor, 1, 9), InRange(h.penColor, 101, 356))) h.penColor = defaultColor;
    }
    if (h.layer > 15) h.layer = 0;
    if (h.layerGroup > 15) h.layerGroup = 0;
    if (h.penWidth > 30000) h.penWidth = 0;
    return h;
}

// An attribute header as it lies in a file of the given layout (13 or 15 bytes at bytes): read
// as plain numbers, and written from them (the pen width only where the layout has it). Inline:
// they run for every entity header.
namespace header_bytes {
template <class T>
void Get(const std::uint8_t* bytes, std::size_t at, T& value) {
    std::memcpy(&value, bytes + at, sizeof value);
}
template <class T>
void Put(std::uint8_t* bytes, std::size_t at, T value) {
    std::memcpy(bytes + at, &value, sizeof value);
}
}  // namespace header_bytes

// Without branches on the layout: without a pen width the two bytes where it would lie are the
// layer's, read and masked out, and written before the layer, which then takes them.
inline HeaderAttributes AttributesAt(const std::uint8_t* bytes, JwsLayout layout) {
    using header_bytes::Get;
    HeaderAttributes h{};
    Get(bytes, offsetof(JwwEntityHeader, penStyle), h.penStyle);
    Get(bytes, offsetof(JwwEntityHeader, penColor), h.penColor);
    Get(bytes, offsetof(JwwEntityHeader, penWidth), h.penWidth);
    h.penWidth = static_cast<std::uint16_t>(h.penWidth & layout.PenWidthMask());
    Get(bytes, layout.FieldOffset(offsetof(JwwEntityHeader, layer)), h.layer);
    Get(bytes, layout.FieldOffset(offsetof(JwwEntityHeader, layerGroup)), h.layerGroup);
    return h;
}

inline void PutAttributes(std::uint8_t* bytes, JwsLayout layout, const HeaderAttributes& h) {
    using header_bytes::Put;
    Put(bytes, offsetof(JwwEntityHeader, penStyle), h.penStyle);
    Put(bytes, offsetof(JwwEntityHeader, penColor), h.penColor);
    Put(bytes, offsetof(JwwEntityHeader, penWidth), h.penWidth);
    Put(bytes, layout.FieldOffset(offsetof(JwwEntityHeader, layer)), h.layer);
    Put(bytes, layout.FieldOffset(offsetof(JwwEntityHeader, layerGroup)), h.layerGroup);
}

inline void PutHeader(std::uint8_t* bytes, JwsLayout layout, std::uint32_t curveAttr, const HeaderAttributes& h,
                      std::uint16_t flags) {
    header_bytes::Put(bytes, offsetof(JwwEntityHeader, curveAttr), curveAttr);
    PutAttributes(bytes, layout, h);
    header_bytes::Put(bytes, layout.FieldOffset(offsetof(JwwEntityHeader, flags)), flags);
}

// ---- What the writer changes in size -------------------------------------------------------

// What keeps a file from being written by patching it in place, as the stamped copy does:
// each of the writer's rewrites above that changes a size, a file the reader does not read to
// its end, and the bounds of what a copy keeps track of. The headers' normalisation, the curve
// attribute, the filler, the block numbers, the class tags and the definitions left out are
// followed by the copy; these are not.
enum class JwsCopyRefusal : std::uint8_t {
    None,
    Unreadable,      // the reader does not read the whole file, or refuses it for its memory
    Version,         // a version AdjustedVersion raises across 351 (300): every header grows
    UnknownClass,    // a class tag naming no kind, which the reader skips and the writer leaves out
    LengthForm,      // a count or text length in a longer form than the writer's (WrittenCountSize,
                     // WrittenTextLengthSize)
    TextCleaned,     // a text that the reader's or the writer's cleaning changes
    ImageReference,  // a "^@BM%temp%" text the writer shortens
    OptionalPart,    // a point or solid whose optional part the written header adds or drops
    LongStamp,       // a block definition stamp in the 64-bit form, written in 32 bits
    LargeText,       // a text longer than the copy's chunk
    ManyBlocks,      // more definitions, insertion numbers or links between them than kept track of
};

}  // namespace morvane
