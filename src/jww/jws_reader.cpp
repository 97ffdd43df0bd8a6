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
#include <type_traits>
#include <utility>
#include <vector>

#include "common/byte_reader.h"
#include "common/file_byte_reader.h"
#include "common/file_bytes.h"
#include "common/sjis_cleaning.h"
#include "common/utf16_cleaning.h"
#include "jws_figure_memory.h"
#include "jww/jws_figure.h"
#include "jww/jws_format.h"
#include "jww/jws_grammar.h"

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
    bool ReadNewClass(std::int32_t& kind);
    bool ReadEntity(JwwEntitySet& set, std::int32_t kind, bool inBlockDef);
    // A record that is its fixed part and, when its header says so, its optional part. What the
    // file leaves out is 0 but a point's scale, plainScale for a point without its code part.
    template <std::int32_t kKind, class T>
    bool ReadRecord(T& record, double plainScale = 0.0);
    bool ReadText(JwwText& text);
    bool ReadDimension(JwwDimension& dim);
    bool ReadBlockDefinitions();
    bool ReadBlockDefinition(JwwBlockDefinition& def, std::int32_t position, std::int32_t total);
    bool ReadFixedPart(std::span<std::uint8_t> record);
    bool ReadString(JwwString& text);

    bool Fail(IoError code, Phrase reason);
    // The cursor's next fields, one after the other, for the grammar's readers of counts and text
    // lengths.
    auto Fields() {
        return [this](std::size_t /*offset*/, auto& value) { return in_.ReadBlock(value); };
    }
    // A read that stopped inside `where`: at the end of the file, or on a failed read.
    bool FailInside(Phrase where) {
        if (in_.ReadFailed()) return Fail(IoError::ReadError, Phrase(MessageId::ReadErrorInside, {std::move(where)}));
        return Fail(IoError::EndsEarly, Phrase(MessageId::FileEndsInside, {std::move(where)}));
    }

    JwsFigure& doc_;
    Cursor& in_;
    std::string name_;
    Pass& pass_;
    IoStatus status_;
    JwsLayout layout_{0};  // the file's, once its header is read
    ClassNumbering numbering_;
};

// The first pass: reads every entity into a scratch element of its kind and counts it, per
// section (0 the main list, j block definition j); texts are skipped, nothing is stored.
class CountingPass {
public:
    void BeginSection(JwwEntitySet& /*set*/, std::size_t count) {
        open_ = nullptr;
        section_ = nextSection_++;
        memory_.BeginSection(count);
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
        memory_.Element(kind);
    }
    void BeginDefinitions(JwsFigure& /*doc*/, std::size_t count) { memory_.Definitions(count); }
    JwwBlockDefinition& Definition(JwsFigure& /*doc*/, std::size_t /*j*/) {
        scratchDefinition_ = JwwBlockDefinition{};
        return scratchDefinition_;
    }
    template <class Cursor>
    bool TextField(Cursor& in, std::size_t n, TextForm /*form*/, JwwString& /*text*/) {
        memory_.Text(n);
        return in.Skip(n);
    }
    template <class Cursor>
    void RestOfFile(Cursor& in, JwsFigure& /*doc*/) {
        memory_.Text(in.Remaining());
    }

    static const Phrase& Refusal() {
        static const Phrase none;
        return none;
    }
    // The bytes of memory the filling pass will take, about.
    std::size_t Need() { return memory_.Need(); }
    std::vector<SectionCounts> TakeCounts() { return std::move(counts_); }

private:
    FigureMemory memory_;
    std::vector<SectionCounts> counts_;
    std::array<std::uint32_t, kKindBlock + 1>* open_ = nullptr;  // the counts of this section, once it has any
    std::size_t section_ = 0;
    std::size_t nextSection_ = 0;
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
        ForEachList(set, [&n](auto kind, auto& list) { list.reserve(n[decltype(kind)::value]); });
    }
    void EndSection(JwwEntitySet& set) {
        ForEachList(set, [](auto /*kind*/, auto& list) { CutBack(list); });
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
    } else if (CheckRoom(count, layout_.SmallestEntity(), MessageId::CountWordEntity)) {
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
    layout_ = JwsLayout(doc_.version);
    return in_.ok();
}

template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadCount(std::int64_t& count) {
    std::size_t size = 0;
    return ReadCountField(Fields(), count, size);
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
        numbering_.CountObject();
    }
    pass_.EndSection(set);
    return true;
}

template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadTag(std::int32_t& kind) {
    kind = kKindNone;
    const std::uint16_t tag = in_.U16();
    if (!in_.ok()) return false;
    switch (FormOfTag(tag)) {
        case TagForm::ShortRef: kind = numbering_.EntityKindOf(ShortRefIndex(tag)); return true;
        case TagForm::LongRef: {
            const std::uint32_t value = in_.U32();
            if (!in_.ok()) return false;
            kind = numbering_.EntityKindOf(LongRefIndex(value));
            return true;
        }
        case TagForm::NewClass: return ReadNewClass(kind);
    }
    return true;
}

// The rest of a tag that introduces a class.
template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadNewClass(std::int32_t& kind) {
    in_.U16();  // schema number
    const std::uint16_t length = in_.U16();
    if (!in_.ok()) return false;
    // Compared in place and skipped whole, however long: a name longer than any class name
    // matches none and only takes its index.
    const auto name = in_.Peek(length);
    if (name.size() != length) return false;
    in_.Skip(length);
    kind = EntityKindOfClass(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
    numbering_.Introduce(kind);
    return true;
}

// Reads the body into the element the pass gives; a body cut short loses the element again.
template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadEntity(JwwEntitySet& set, std::int32_t kind, bool inBlockDef) {
    return VisitListOf(set, kind, [this, inBlockDef](auto kindConstant, auto& list) {
        constexpr std::int32_t kKind = decltype(kindConstant)::value;
        // Texts and dimensions inside a block definition grow in smaller steps.
        const std::size_t step =
            (kKind == kKindText || kKind == kKindDimension) && inBlockDef ? kBlockTextStep : kListStep;
        auto& element = pass_.NewElement(list, step);
        bool read = false;
        if constexpr (kKind == kKindText) {
            read = ReadText(element);
        } else if constexpr (kKind == kKindDimension) {
            read = ReadDimension(element);
        } else {
            // A point of the main list without its code part has scale 1.
            read = ReadRecord<kKind>(element, kKind == kKindPoint && !inBlockDef ? 1.0 : 0.0);
        }
        if (!read) pass_.LoseElement(list);
        return read;
    });
}

// Reads a fixed part straight into the record, or, for files without pen widths, through a
// buffer, leaving penWidth at 0.
template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadFixedPart(std::span<std::uint8_t> record) {
    if (layout_.HasPenWidth()) return in_.ReadBytes(record.data(), record.size());
    std::array<std::uint8_t, kTextFixedSize> buffer{};
    const std::size_t n = layout_.FileSize(record.size());
    if (!in_.ReadBytes(buffer.data(), n)) return false;
    std::memcpy(record.data(), buffer.data(), kPenWidthOffset);
    std::memset(record.data() + kPenWidthOffset, 0, kPenWidthSize);
    std::memcpy(record.data() + kPenWidthOffset + kPenWidthSize, buffer.data() + kPenWidthOffset, n - kPenWidthOffset);
    return true;
}

template <class Cursor, class Pass>
template <std::int32_t kKind, class T>
bool JwsWalk<Cursor, Pass>::ReadRecord(T& record, double plainScale) {
    if (!ReadFixedPart(RecordBytes(record, RuleOf(kKind).fixedSize))) return false;
    const bool optional = CarriesOptionalPart(kKind, record.header.penStyle, record.header.penColor);
    if constexpr (std::is_same_v<T, JwwPoint>) {
        if (!optional) {
            record.pointCode = 0;
            record.pointAngle = 0;
            record.pointScale = plainScale;
            return true;
        }
        record.pointCode = in_.I32();
        record.pointAngle = in_.F64();
        record.pointScale = in_.F64();
    } else if constexpr (std::is_same_v<T, JwwSolid>) {
        record.color = optional ? in_.I32() : 0;
    }
    return in_.ok();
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
    const auto read = [this](auto part, auto& member) {
        constexpr DimensionPart kPart = decltype(part)::value;
        if constexpr (kPart.type == DimensionPartType::Header) {
            return ReadFixedPart(RecordBytes(member));
        } else if constexpr (kPart.type == DimensionPartType::AuxMode) {
            member = in_.U16();
            return in_.ok();
        } else if constexpr (kPart.type == DimensionPartType::Text) {
            return ReadText(member);
        } else {
            // Its points carry scale 0 without their code part, as those of a block definition do.
            return ReadRecord<kPart.kind>(member);
        }
    };
    if (!ForEachDimensionPart(dim, layout_.HasDimensionAux(), read)) return false;
    if (layout_.HasDimensionAux()) return true;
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
bool JwsWalk<Cursor, Pass>::ReadBlockDefinitions() {
    std::int64_t count = 0;
    if (!ReadCount(count)) return FailInside(MessageId::PlaceBlockDefinitionCount);
    // Tag, fixed part, a one-byte name length and a 16-bit entity count at the least.
    if (!CheckRoom(count, layout_.SmallestDefinition(), MessageId::CountWordBlockDefinition)) return false;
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
    const TagForm form = FormOfTag(in_.U16());
    if (form == TagForm::NewClass) {
        in_.U16();  // schema number
        in_.Skip(in_.U16());
        numbering_.Introduce(kKindNone);
    } else if (form == TagForm::LongRef) {
        in_.Skip(kLongRefSize - kShortRefSize);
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
    if (!CheckRoom(count, layout_.SmallestEntity(), MessageId::CountWordEntity, where)) return false;
    pass_.BeginSection(def, static_cast<std::size_t>(count));
    numbering_.CountObject();  // the definition object itself, before its entities
    return ReadObjects(def, static_cast<std::int32_t>(count), ObjectPlace{position, total});
}

// A text field in either form (ReadTextLength), its bytes at most what the file still holds.
template <class Cursor, class Pass>
bool JwsWalk<Cursor, Pass>::ReadString(JwwString& text) {
    TextLength length;
    if (!ReadTextLength(Fields(), length) || length.Bytes() > in_.Remaining()) return false;
    return pass_.TextField(in_, static_cast<std::size_t>(length.Bytes()), length.form, text);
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
    FillingPass filler(counter.TakeCounts(), FigureMemory::Refusal(counter.Need(), filling.Size()));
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

void JwsFigure::MarkUsedBlocks() {
    for (auto& def : blockDefs) {
        def.used = 0;
        def.usedIndex = -1;
    }
    if (blocks.empty()) return;
    const auto insertionsOf = [](const std::vector<JwwBlockInsertion>& insertions, const auto& reach) {
        for (const auto& insertion : insertions) reach(insertion.blockNumber);
    };
    const FirstDefinitionIndex firstByNumber(blockDefs);
    ReachBlockDefinitions(
        firstByNumber.Finder(), [&](const auto& reach) { insertionsOf(blocks, reach); },
        [&](std::size_t j, const auto& reach) { insertionsOf(blockDefs[j].blocks, reach); },
        [this](std::size_t j) { return std::exchange(blockDefs[j].used, std::uint8_t{1}) == 0; });
    std::int32_t next = 0;
    for (auto& def : blockDefs) {
        if (def.used != 0) def.usedIndex = next++;
    }
}

}  // namespace morvane
