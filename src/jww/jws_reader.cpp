// Reading a .jws figure file into JwsFigure: the signature test, the load itself and the pass that
// marks the block definitions the figure uses.
//
// A load walks the file twice. The counting pass stores no entity; it only counts each
// section's objects by kind, so that the filling pass gives every list its size once. Growing
// the lists instead (in steps, each growth copying the list) touched about twice the memory the
// figure needs, and on large figures that cost more time than the reading itself. Both passes
// are one walk over the format (JwsWalk: the header, the class tags and their table, the counts,
// the record layouts of every version, the text field forms); a pass only says what becomes of
// what the walk finds.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "common/byte_reader.h"
#include "common/file_byte_reader.h"
#include "common/file_bytes.h"
#include "common/sjis_cleaning.h"
#include "common/utf16_cleaning.h"
#include "first_definition_index.h"
#include "jww/figure_memory.h"
#include "jww/jws_figure.h"
#include "jww/jws_format.h"

namespace morvane {

namespace {

// The first n bytes of a record, for filling it from the file.
template <class T>
std::span<std::uint8_t> RecordBytes(T& record, std::size_t n = sizeof(T)) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(&record), sizeof(T)).first(n);
}

// Where an object stands, for the reason of a failed load.
struct ObjectPlace {
    std::int32_t definition = 0;  // 1-based block definition, 0 for the main entity section
    std::int32_t definitions = 0;
};

Phrase EntityWhere(std::int64_t i, std::int64_t n, const ObjectPlace& place) {
    if (place.definition == 0) return Phrase(MessageId::PlaceEntity, {std::to_string(i), std::to_string(n)});
    return Phrase(
        MessageId::PlaceEntityOfDefinition,
        {std::to_string(i), std::to_string(n), std::to_string(place.definition), std::to_string(place.definitions)});
}

// The number of objects of each kind (indexed by kind code) in one entity section that has any;
// sections come in file order, 0 the main list and j block definition j.
struct SectionCounts {
    std::uint32_t section = 0;
    std::array<std::uint32_t, kKindBlock + 1> counts{};
};

// What the filling pass allocates, as the counting pass foresees it: every element's record,
// every heap block with the allocator's own overhead (HeapBytes), texts too long to be kept
// inside their string (TextBytes), and the index MarkUsedBlocks and the writer build over the
// definitions.
constexpr std::array<std::size_t, kKindBlock + 1> kElementBytes = {0,
                                                                   sizeof(JwwLine),
                                                                   sizeof(JwwArc),
                                                                   sizeof(JwwPoint),
                                                                   sizeof(JwwText),
                                                                   sizeof(JwwDimension),
                                                                   sizeof(JwwSolid),
                                                                   sizeof(JwwBlockInsertion)};
// The index of MarkUsedBlocks and the writer, and the list of definitions reached.
constexpr std::size_t kMarkingBytesPerDefinition = FirstDefinitionIndex::kBytesPerDefinition + sizeof(std::size_t);

// Growth steps of the filled lists, for a section that holds more objects than the counting pass
// found (a file that changed between the passes).
constexpr std::size_t kListStep = 1000;
constexpr std::size_t kBlockTextStep = 500;  // texts and dimensions inside a block definition

// One walk over a .jws file from its first byte: the cursor, the class table and the shared
// index counter. Pass decides what becomes of the sections, entities and texts the walk finds
// (CountingPass, FillingPass below).
template <class Cursor, class Pass>
class JwsWalk {
public:
    JwsWalk(JwsFigure& doc, Cursor& in, std::string name, Pass& pass)
        : doc_(doc), in_(in), name_(std::move(name)), pass_(pass) {}

    // Success when the whole file was read; the document holds what was read in any case.
    IoStatus Walk();

private:
    bool ReadHeader();
    bool ReadCount(std::int64_t& count);
    bool CheckRoom(std::int64_t count, std::size_t bytesEach, MessageId what, const Phrase& of = {});
    bool ReadObjects(JwwEntitySet& set, std::int32_t count, const ObjectPlace& place);
    bool ReadTag(std::int32_t& kind);
    bool ReadEntity(JwwEntitySet& set, std::int32_t kind, bool inBlockDef);
    template <class T>
    bool ReadElement(std::vector<T>& list, std::size_t step, bool (JwsWalk::*readBody)(T&));
    bool ReadLine(JwwLine& line) { return ReadFixedPart(RecordBytes(line)); }
    bool ReadArc(JwwArc& arc) { return ReadFixedPart(RecordBytes(arc)); }
    bool ReadMainPoint(JwwPoint& point) { return ReadPoint(point, 1.0); }
    bool ReadBlockDefPoint(JwwPoint& point) { return ReadPoint(point, 0.0); }
    bool ReadPoint(JwwPoint& point, double plainScale);
    bool ReadText(JwwText& text);
    bool ReadDimension(JwwDimension& dim);
    bool ReadSolid(JwwSolid& solid);
    bool ReadBlock(JwwBlockInsertion& block) { return ReadFixedPart(RecordBytes(block)); }
    bool ReadBlockDefinitions();
    bool ReadBlockDefinition(JwwBlockDefinition& def, std::int32_t position, std::int32_t total);
    bool ReadEntityHeader(JwwEntityHeader& header) { return ReadFixedPart(RecordBytes(header)); }
    bool ReadFixedPart(std::span<std::uint8_t> record);
    bool ReadString(JwwString& text);
    bool ReadUnicodeLength(std::uint64_t& units);

    bool Fail(IoError code, Phrase reason);
    // A read that stopped inside `where`: at the end of the file, or on a failed read.
    bool FailInside(Phrase where) {
        if (in_.ReadFailed()) return Fail(IoError::ReadError, Phrase(MessageId::ReadErrorInside, {std::move(where)}));
        return Fail(IoError::EndsEarly, Phrase(MessageId::FileEndsInside, {std::move(where)}));
    }
    bool Narrow() const { return doc_.version < kFirstVersionWithPenWidth; }
    std::size_t FileSize(std::size_t recordSize) const { return Narrow() ? recordSize - kPenWidthSize : recordSize; }

    JwsFigure& doc_;
    Cursor& in_;
    std::string name_;
    Pass& pass_;
    IoStatus status_;
    std::array<std::int64_t, 8> classIndex_{-1, -1, -1, -1, -1, -1, -1, -1};  // by kind; -1 = not seen
    std::int64_t counter_ = 1;
};

// The first pass: reads every entity into a scratch element of its kind and counts it, per
// section (0 the main list, j block definition j); texts are skipped, nothing is stored.
class CountingPass {
public:
    void BeginSection(JwwEntitySet& /*set*/, std::size_t count) {
        CloseSection();
        section_ = nextSection_++;
        need_ += HeapBytes(count * sizeof(JwwOrderEntry));
    }
    void EndSection(JwwEntitySet& /*set*/) {}
    template <class T>
    T& NewElement(std::vector<T>& /*list*/, std::size_t /*step*/) {
        T& scratch = std::get<T>(scratch_);
        scratch = T{};
        return scratch;
    }
    template <class T>
    void LoseElement(std::vector<T>& /*list*/) {}
    void KeepElement(JwwEntitySet& /*set*/, std::int32_t kind, std::size_t /*position*/) {
        if (open_ == nullptr) {
            open_ = &counts_.emplace_back(SectionCounts{static_cast<std::uint32_t>(section_), {}}).counts;
        }
        ++(*open_)[static_cast<std::size_t>(kind)];
    }
    void BeginDefinitions(JwsFigure& /*doc*/, std::size_t count) {
        need_ += HeapBytes(count * sizeof(JwwBlockDefinition)) + count * kMarkingBytesPerDefinition;
    }
    JwwBlockDefinition& Definition(JwsFigure& /*doc*/, std::size_t /*j*/) {
        scratchDefinition_ = JwwBlockDefinition{};
        return scratchDefinition_;
    }
    template <class Cursor>
    bool TextField(Cursor& in, std::size_t n, TextForm /*form*/, JwwString& /*text*/) {
        need_ += TextBytes(n);
        return in.Skip(n);
    }
    template <class Cursor>
    void RestOfFile(Cursor& in, JwsFigure& /*doc*/) {
        need_ += TextBytes(in.Remaining());
    }

    static const Phrase& Refusal() {
        static const Phrase none;
        return none;
    }
    // The bytes of memory the filling pass will take, about.
    std::size_t Need() {
        CloseSection();
        return need_;
    }
    std::vector<SectionCounts> TakeCounts() { return std::move(counts_); }

private:
    // Adds the lists of the section counted last, and its counts (with the room their vector
    // grows into), to what the filling pass will take.
    void CloseSection() {
        if (open_ == nullptr) return;
        for (std::size_t kind = kKindLine; kind <= kKindBlock; ++kind) {
            need_ += HeapBytes((*open_)[kind] * kElementBytes[kind]);
        }
        need_ += 2 * sizeof(SectionCounts);
        open_ = nullptr;
    }

    std::vector<SectionCounts> counts_;
    std::array<std::uint32_t, kKindBlock + 1>* open_ = nullptr;  // the counts of this section, once it has any
    std::size_t section_ = 0;
    std::size_t nextSection_ = 0;
    std::size_t need_ = sizeof(JwwLayerGroup) * kJwsLayerGroups;
    std::tuple<JwwLine, JwwArc, JwwPoint, JwwText, JwwDimension, JwwSolid, JwwBlockInsertion> scratch_;
    JwwBlockDefinition scratchDefinition_;
};

// The second pass: reads every entity into a new element of its list and names it in the
// section's order; texts are kept, cleaned of control characters. Each list is given the room
// the counting pass found for its section.
class FillingPass {
public:
    // refusal: why the figure is not to be read at all (empty when it is).
    FillingPass(std::vector<SectionCounts> counts, Phrase refusal)
        : counts_(std::move(counts)), refusal_(std::move(refusal)) {}

    const Phrase& Refusal() const { return refusal_; }

    void BeginSection(JwwEntitySet& set, std::size_t count) {
        set.order.assign(count, JwwOrderEntry{});
        const std::size_t section = nextSection_++;
        // Sections without entities have no counts; the others come in order.
        if (nextCounts_ >= counts_.size() || counts_[nextCounts_].section != section) return;
        const auto& n = counts_[nextCounts_++].counts;
        set.lines.reserve(n[kKindLine]);
        set.arcs.reserve(n[kKindArc]);
        set.points.reserve(n[kKindPoint]);
        set.texts.reserve(n[kKindText]);
        set.dims.reserve(n[kKindDimension]);
        set.solids.reserve(n[kKindSolid]);
        set.blocks.reserve(n[kKindBlock]);
    }
    void EndSection(JwwEntitySet& set) {
        CutBack(set.lines);
        CutBack(set.arcs);
        CutBack(set.points);
        CutBack(set.texts);
        CutBack(set.dims);
        CutBack(set.solids);
        CutBack(set.blocks);
    }
    // A zero-filled element at the end of the list, first making room for the next multiple of
    // step elements when the list is full.
    template <class T>
    T& NewElement(std::vector<T>& list, std::size_t step) {
        if (list.size() == list.capacity()) list.reserve((list.size() / step + 1) * step);
        return list.emplace_back();
    }
    template <class T>
    void LoseElement(std::vector<T>& list) {
        list.pop_back();
    }
    void KeepElement(JwwEntitySet& set, std::int32_t kind, std::size_t position) {
        set.order[position] = JwwOrderEntry{kind, static_cast<std::int32_t>(set.CountOf(kind) - 1)};
    }
    void BeginDefinitions(JwsFigure& doc, std::size_t count) { doc.blockDefs.resize(count); }
    JwwBlockDefinition& Definition(JwsFigure& doc, std::size_t j) { return doc.blockDefs[j]; }
    // Cleaned in place where the cursor can show the bytes (a file cursor shows at most its
    // window), else from a copy.
    template <class Cursor>
    bool TextField(Cursor& in, std::size_t n, TextForm form, JwwString& text) {
        const auto shown = in.Peek(n);
        const bool inPlace = shown.size() == n;
        std::string copy;
        if (!inPlace && !in.ReadString(copy, n)) return false;
        const std::string_view raw = inPlace ? std::string_view(reinterpret_cast<const char*>(shown.data()), n) : copy;
        if (form == TextForm::Unicode) {
            text = JwwString(StripControlsUtf16(raw), TextForm::Unicode);
        } else if (IsFreeOfControls(raw)) {
            text.bytes.assign(raw);  // the usual case: nothing to strip
            text.form = TextForm::Ansi;
        } else {
            text = JwwString(StripControls(raw));
        }
        return !inPlace || in.Skip(n);
    }
    // Everything after the last block definition, kept for the writer to put back: the image
    // section from version 700 on, bytes no reader looks at before it (JwsFigure::trailingBytes).
    template <class Cursor>
    void RestOfFile(Cursor& in, JwsFigure& doc) {
        in.ReadString(doc.trailingBytes, in.Remaining());
    }

private:
    // Gives back the room of a list whose elements are all read when more than half of it would
    // stay unused: a short list (one per block definition) must not keep a whole growth step,
    // and a long one is not copied again for the little its last step left over.
    template <class T>
    static void CutBack(std::vector<T>& list) {
        if (list.capacity() - list.size() > list.size()) list.shrink_to_fit();
    }

    std::vector<SectionCounts> counts_;
    Phrase refusal_;
    std::size_t nextSection_ = 0;  // sections come in the order the counting pass met them
    std::size_t nextCounts_ = 0;
};

template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::Fail(IoError code, Phrase reason) {
    if (status_.ok()) status_ = IoStatus::Failure(code, name_, in_.Offset(), std::move(reason));
    return false;
}

template <class Cursor, class Pass>
IoStatus JwsWalk<Cursor, Pass>::Walk() {
    status_ = IoStatus::Success(name_);
    doc_.layerGroups.assign(kJwsLayerGroups, JwwLayerGroup{});
    std::int64_t count = 0;
    if (!ReadHeader()) {
        FailInside(MessageId::PlaceHeader);
    } else if (!pass_.Refusal().Empty()) {
        status_ = IoStatus::Failure(IoError::FigureTooLarge, name_, 0, pass_.Refusal());
    } else if (!ReadCount(count)) {
        FailInside(MessageId::PlaceEntityCount);
    } else if (CheckRoom(count, 2 + FileSize(kPointSize), MessageId::CountWordEntity)) {
        pass_.BeginSection(doc_, static_cast<std::size_t>(count));
        if (ReadObjects(doc_, static_cast<std::int32_t>(count), ObjectPlace{}) && ReadBlockDefinitions()) {
            pass_.RestOfFile(in_, doc_);
        }
    }
    return status_;
}

template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadHeader() {
    std::string signature;
    if (!in_.ReadString(signature, kJwsSignatureSize) || !in_.Skip(kJwsFillerSize)) return false;
    doc_.signature = signature;
    doc_.version = in_.I32();
    doc_.basePointX = in_.F64();
    doc_.basePointY = in_.F64();
    for (auto& group : doc_.layerGroups) group.scale = in_.F64();
    for (auto& v : doc_.headerInts) v = in_.I32();
    for (auto& v : doc_.headerReals) v = in_.F64();
    doc_.extentMinX = in_.F64();
    doc_.extentMinY = in_.F64();
    doc_.extentMaxX = in_.F64();
    doc_.extentMaxY = in_.F64();
    return in_.ok();
}

template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadCount(std::int64_t& count) {
    const std::uint16_t shortCount = in_.U16();
    count = shortCount == kLongCountMarker ? in_.I32() : shortCount;
    return in_.ok();
}

// A count read from the file must fit in what the file still holds, each object needing at least
// bytesEach bytes, before anything is allocated for it.
template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::CheckRoom(std::int64_t count, std::size_t bytesEach, MessageId what, const Phrase& of) {
    const Phrase stated = of.Empty() ? Phrase(MessageId::StatedCount, {what, std::to_string(count)})
                                     : Phrase(MessageId::StatedCountOf, {what, std::to_string(count), of});
    if (count < 0) return Fail(IoError::CountTooLarge, Phrase(MessageId::CountIsNegative, {stated}));
    const auto room = static_cast<std::uint64_t>(in_.Remaining()) / bytesEach;
    if (static_cast<std::uint64_t>(count) > room) {
        return Fail(IoError::CountTooLarge,
                    Phrase(MessageId::CountCannotFit, {stated, std::to_string(in_.Remaining())}));
    }
    return true;
}

template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadObjects(JwwEntitySet& set, std::int32_t count, const ObjectPlace& place) {
    const bool inBlockDef = place.definition > 0;
    std::int32_t read = 0;
    while (read < count) {
        std::int32_t kind = kKindNone;
        if (!ReadTag(kind))
            return FailInside(Phrase(MessageId::PlaceClassTagOf, {EntityWhere(read + 1, count, place)}));
        if (kind == kKindNone) continue;  // an unknown class: the next two bytes are the next tag
        if (!ReadEntity(set, kind, inBlockDef)) return FailInside(EntityWhere(read + 1, count, place));
        pass_.KeepElement(set, kind, static_cast<std::size_t>(read));
        ++read;
        ++counter_;
    }
    pass_.EndSection(set);
    return true;
}

template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadTag(std::int32_t& kind) {
    kind = kKindNone;
    const std::uint16_t tag = in_.U16();
    if (!in_.ok()) return false;
    std::int64_t index = 0;
    if (tag == kNewClassTag) {
        in_.U16();  // schema number
        const std::uint16_t length = in_.U16();
        if (!in_.ok()) return false;
        // Compared in place and skipped whole, however long: a name longer than any class name
        // matches none and only takes its index.
        const auto name = in_.Peek(length);
        if (name.size() != length) return false;
        in_.Skip(length);
        const std::string_view text(reinterpret_cast<const char*>(name.data()), name.size());
        for (std::int32_t k = kKindLine; k <= kKindBlock; ++k) {
            if (text == kJwsClassNames[static_cast<std::size_t>(k)]) {
                classIndex_[static_cast<std::size_t>(k)] = counter_;
                kind = k;
            }
        }
        ++counter_;
        return true;
    }
    if (tag == kLongClassRefTag) {
        index = in_.U32() & ~kLongClassRefBit;
        if (!in_.ok()) return false;
    } else {
        index = static_cast<std::int64_t>(tag) - kClassRefBase;
    }
    for (std::int32_t k = kKindLine; k <= kKindBlock; ++k) {
        if (classIndex_[static_cast<std::size_t>(k)] == index) kind = k;
    }
    return true;
}

// Reads a body into the element the pass gives; a body cut short loses the element again.
template <class Cursor, class Pass>
template <class T>
bool JwsWalk<Cursor, Pass>::ReadElement(std::vector<T>& list, std::size_t step, bool (JwsWalk::*readBody)(T&)) {
    if ((this->*readBody)(pass_.NewElement(list, step))) return true;
    pass_.LoseElement(list);
    return false;
}

template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadEntity(JwwEntitySet& set, std::int32_t kind, bool inBlockDef) {
    const std::size_t textStep = inBlockDef ? kBlockTextStep : kListStep;
    switch (kind) {
        case kKindLine: return ReadElement(set.lines, kListStep, &JwsWalk::ReadLine);
        case kKindArc: return ReadElement(set.arcs, kListStep, &JwsWalk::ReadArc);
        case kKindPoint:
            return ReadElement(set.points, kListStep,
                               inBlockDef ? &JwsWalk::ReadBlockDefPoint : &JwsWalk::ReadMainPoint);
        case kKindText: return ReadElement(set.texts, textStep, &JwsWalk::ReadText);
        case kKindDimension: return ReadElement(set.dims, textStep, &JwsWalk::ReadDimension);
        case kKindSolid: return ReadElement(set.solids, kListStep, &JwsWalk::ReadSolid);
        case kKindBlock: return ReadElement(set.blocks, kListStep, &JwsWalk::ReadBlock);
        default: return false;
    }
}

// Reads a fixed part straight into the record, or, for files without pen widths, through a
// buffer, leaving penWidth at 0.
template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadFixedPart(std::span<std::uint8_t> record) {
    if (!Narrow()) return in_.ReadBytes(record.data(), record.size());
    constexpr std::size_t kPenWidthAt = offsetof(JwwEntityHeader, penWidth);
    std::array<std::uint8_t, kTextFixedSize> buffer{};
    const std::size_t n = record.size() - kPenWidthSize;
    if (!in_.ReadBytes(buffer.data(), n)) return false;
    std::memcpy(record.data(), buffer.data(), kPenWidthAt);
    std::memset(record.data() + kPenWidthAt, 0, kPenWidthSize);
    std::memcpy(record.data() + kPenWidthAt + kPenWidthSize, buffer.data() + kPenWidthAt, n - kPenWidthAt);
    return true;
}

template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadPoint(JwwPoint& point, double plainScale) {
    if (!ReadFixedPart(RecordBytes(point, kPointSize))) return false;
    if (point.header.penStyle == 100) {
        point.pointCode = in_.I32();
        point.pointAngle = in_.F64();
        point.pointScale = in_.F64();
        return in_.ok();
    }
    point.pointCode = 0;
    point.pointAngle = 0;
    point.pointScale = plainScale;
    return true;
}

template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadText(JwwText& text) {
    JwwTextFixed fixed{};
    if (!ReadFixedPart(RecordBytes(fixed))) return false;
    static_cast<JwwTextFixed&>(text) = fixed;
    return ReadString(text.fontName) && ReadString(text.text);
}

template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadDimension(JwwDimension& dim) {
    if (!ReadEntityHeader(dim.header) || !ReadLine(dim.dimLine) || !ReadText(dim.dimText)) return false;
    if (doc_.version >= kFirstVersionWithDimensionAux) {
        dim.auxMode = in_.U16();
        return in_.ok() && ReadLine(dim.auxLine1) && ReadLine(dim.auxLine2) && ReadBlockDefPoint(dim.auxPoint1) &&
               ReadBlockDefPoint(dim.auxPoint2) && ReadBlockDefPoint(dim.auxPoint3) && ReadBlockDefPoint(dim.auxPoint4);
    }
    // Older files have no auxiliary part: it takes the dimension's own attributes.
    dim.auxMode = 0;
    for (JwwLine* line : {&dim.auxLine1, &dim.auxLine2}) {
        *line = JwwLine{};
        line->header = dim.header;
    }
    for (JwwPoint* point : {&dim.auxPoint1, &dim.auxPoint2, &dim.auxPoint3, &dim.auxPoint4}) {
        *point = JwwPoint{};
        point->header = dim.header;
        point->header.penStyle = 0;
    }
    return true;
}

template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadSolid(JwwSolid& solid) {
    if (!ReadFixedPart(RecordBytes(solid, kSolidSize))) return false;
    solid.color = solid.header.penColor == 10 ? in_.I32() : 0;
    return in_.ok();
}

template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadBlockDefinitions() {
    std::int64_t count = 0;
    if (!ReadCount(count)) return FailInside(MessageId::PlaceBlockDefinitionCount);
    // Tag, fixed part, a one-byte name length and a 16-bit entity count at the least.
    if (!CheckRoom(count, 2 + FileSize(kBlockDefFixedSize) + 1 + 2, MessageId::CountWordBlockDefinition)) return false;
    const auto total = static_cast<std::int32_t>(count);
    pass_.BeginDefinitions(doc_, static_cast<std::size_t>(count));
    for (std::int32_t j = 0; j < total; ++j) {
        if (!ReadBlockDefinition(pass_.Definition(doc_, static_cast<std::size_t>(j)), j + 1, total)) return false;
    }
    return true;
}

template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadBlockDefinition(JwwBlockDefinition& def, std::int32_t position, std::int32_t total) {
    const Phrase where(MessageId::PlaceBlockDefinition, {std::to_string(position), std::to_string(total)});
    // Whatever the tag names, a block definition follows; only a new class takes an index.
    const std::uint16_t tag = in_.U16();
    if (tag == kNewClassTag) {
        in_.U16();
        in_.Skip(in_.U16());
        ++counter_;
    } else if (tag == kLongClassRefTag) {
        in_.Skip(4);
    }
    if (!in_.ok()) return FailInside(Phrase(MessageId::PlaceClassTagOf, {where}));

    JwwBlockDefinitionFixed fixed{};
    if (!ReadFixedPart(RecordBytes(fixed))) return FailInside(where);
    if ((fixed.stamp & kLongStampBit) != 0) {
        if (!in_.Skip(kLongStampSize)) return FailInside(where);
        fixed.stamp = static_cast<std::uint32_t>(position);
    }
    static_cast<JwwBlockDefinitionFixed&>(def) = fixed;
    if (!ReadString(def.name)) return FailInside(Phrase(MessageId::PlaceNameOf, {where}));

    std::int64_t count = 0;
    if (!ReadCount(count)) return FailInside(Phrase(MessageId::PlaceEntityCountOf, {where}));
    if (!CheckRoom(count, 2 + FileSize(kPointSize), MessageId::CountWordEntity, where)) return false;
    pass_.BeginSection(def, static_cast<std::size_t>(count));
    ++counter_;  // the definition object itself, before its entities
    return ReadObjects(def, static_cast<std::int32_t>(count), ObjectPlace{position, total});
}

// A text field: the Ansi form (a byte length, or 0xFF and a 16-bit length, or 0xFF 0xFFFF and a
// 32-bit length) or the Unicode form (0xFF 0xFFFE, then a length in code units in the same
// three steps).
template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadString(JwwString& text) {
    const std::uint8_t shortLength = in_.U8();
    if (!in_.ok()) return false;
    std::uint64_t length = shortLength;
    TextForm form = TextForm::Ansi;
    if (shortLength == kLongTextByte) {
        const std::uint16_t wordLength = in_.U16();
        if (wordLength == kUnicodeTextMarker) {
            form = TextForm::Unicode;
            if (!ReadUnicodeLength(length)) return false;
            length *= 2;
        } else if (wordLength == kLongTextMarker) {
            length = in_.U32();
        } else {
            length = wordLength;
        }
    }
    if (!in_.ok() || length > in_.Remaining()) return false;
    return pass_.TextField(in_, static_cast<std::size_t>(length), form, text);
}

template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadUnicodeLength(std::uint64_t& units) {
    units = in_.U8();
    if (units == kLongTextByte) {
        units = in_.U16();
        if (units == kLongTextMarker) units = in_.U32();
    }
    return in_.ok();
}

// Why a figure that would take `need` bytes of memory is not read from a file of `size` bytes;
// empty when it is within the budget.
Phrase MemoryRefusal(std::size_t need, std::size_t size) {
    const std::uint64_t budget = FigureMemoryBudget(size);
    if (need <= budget) return {};
    return Phrase(MessageId::FigureTooLargeForMemory, {MegaBytes(need), MegaBytes(budget), MegaBytes(size)});
}

// The counting pass into a scratch figure, then the filling pass, each over a cursor of its own;
// a figure over the memory budget gets only its header.
template <class Cursor>
IoStatus LoadTwice(JwsFigure& doc, Cursor& counting, Cursor& filling, const std::string& name) {
    CountingPass counter;
    {
        JwsFigure scratch;
        JwsWalk<Cursor, CountingPass>(scratch, counting, name, counter).Walk();
    }
    FillingPass filler(counter.TakeCounts(), MemoryRefusal(counter.Need(), filling.Size()));
    return JwsWalk<Cursor, FillingPass>(doc, filling, name, filler).Walk();
}

}  // namespace

bool JwsFigure::IsJwsFile(const std::filesystem::path& path) {
    try {
        std::vector<std::uint8_t> prefix;
        if (!ReadFilePrefix(path, kJwsSignatureSize, prefix) || prefix.size() != kJwsSignatureSize) return false;
        return std::equal(prefix.begin(), prefix.end(), kJwsSignature.begin());
    } catch (...) {
        return false;
    }
}

// The file is read through windows, never whole: a large figure needs no copy of its file in
// memory beside the figure.
IoStatus JwsFigure::LoadFromFile(const std::filesystem::path& path) {
    std::string name;
    try {
        name = path.string();
        Clear();
        FileByteReader counting;
        FileByteReader filling;
        if (IoStatus opened = counting.Open(path); !opened) return opened;
        if (IoStatus opened = filling.Open(path); !opened) return opened;
        IoStatus status = LoadTwice(*this, counting, filling, name);
        MarkUsedBlocks();
        return status;
    } catch (const std::exception& e) {  // allocation, or a path without a narrow form
        return IoStatus::Thrown(e, name, MessageId::CannotReadBecause);
    }
}

IoStatus JwsFigure::LoadFromSource(ByteSource& source, const std::string& name) {
    if (const std::span<const std::uint8_t> held = source.Held(); held.size() == source.Size()) {
        return LoadFromBytes(held, name);
    }
    try {
        Clear();
        FileByteReader counting;
        FileByteReader filling;
        counting.Open(source);
        filling.Open(source);
        IoStatus status = LoadTwice(*this, counting, filling, name);
        MarkUsedBlocks();
        return status;
    } catch (const std::exception& e) {  // allocation: nothing else throws here
        return IoStatus::Thrown(e, name, MessageId::CannotReadBecause);
    }
}

IoStatus JwsFigure::LoadFromBytes(std::span<const std::uint8_t> bytes, const std::string& name) {
    try {
        Clear();
        ByteReader counting(bytes);
        ByteReader filling(bytes);
        IoStatus status = LoadTwice(*this, counting, filling, name);
        MarkUsedBlocks();
        return status;
    } catch (const std::exception& e) {  // allocation: nothing else throws here
        return IoStatus::Thrown(e, name, MessageId::CannotReadBecause);
    }
}

// Marks the definitions reachable from the main list's block insertions. The walk goes through a
// list of the definitions reached; a definition's own insertions are followed only the first
// time it is reached, so definitions that reach themselves end the walk instead of growing it
// without end.
void JwsFigure::MarkUsedBlocks() {
    for (auto& def : blockDefs) {
        def.used = 0;
        def.usedIndex = -1;
    }
    if (blocks.empty()) return;

    const FirstDefinitionIndex firstByNumber(blockDefs);
    std::vector<std::size_t> reached;  // definitions in the order they were first reached
    const auto reach = [&](const std::vector<JwwBlockInsertion>& insertions) {
        for (const auto& insertion : insertions) {
            const std::size_t found = firstByNumber.Find(insertion.blockNumber);
            if (found == FirstDefinitionIndex::kNone || blockDefs[found].used != 0) continue;
            blockDefs[found].used = 1;
            reached.push_back(found);
        }
    };
    reach(blocks);
    // An index, not a range: reach appends to the list it walks.
    for (std::size_t at = 0; at < reached.size(); ++at) {  // NOLINT(modernize-loop-convert)
        reach(blockDefs[reached[at]].blocks);
    }
    std::int32_t next = 0;
    for (auto& def : blockDefs) {
        if (def.used != 0) def.usedIndex = next++;
    }
}

}  // namespace morvane
