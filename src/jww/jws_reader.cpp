// Reading a .jws figure file into JwsFigure: the signature test, the load itself and the pass that
// marks the block definitions the figure uses.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/byte_reader.h"
#include "common/file_byte_reader.h"
#include "common/file_bytes.h"
#include "common/sjis_cleaning.h"
#include "common/utf16_cleaning.h"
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

std::string EntityWhere(std::int64_t i, std::int64_t n, const ObjectPlace& place) {
    std::string where = "entity " + std::to_string(i) + " of " + std::to_string(n);
    if (place.definition > 0) {
        where +=
            " of block definition " + std::to_string(place.definition) + " of " + std::to_string(place.definitions);
    }
    return where;
}

// Growth steps of the lists, for a section that holds more objects than the counting walk found
// (a file that changed between the walks).
constexpr std::size_t kListStep = 1000;
constexpr std::size_t kBlockTextStep = 500;  // texts and dimensions inside a block definition

// Appends a zero-filled element, first making room for the next multiple of step elements when
// the list is full.
template <class T>
T& AppendZeroed(std::vector<T>& list, std::size_t step) {
    if (list.size() == list.capacity()) list.reserve((list.size() / step + 1) * step);
    return list.emplace_back();
}

// Gives back the room of a list whose elements are all read when more than half of it would stay
// unused: a short list (one per block definition) must not keep a whole growth step, and a long
// one is not copied again for the little its last step left over.
template <class T>
void CutBack(std::vector<T>& list) {
    if (list.capacity() - list.size() > list.size()) list.shrink_to_fit();
}

void CutBackLists(JwwEntitySet& set) {
    CutBack(set.lines);
    CutBack(set.arcs);
    CutBack(set.points);
    CutBack(set.texts);
    CutBack(set.dims);
    CutBack(set.solids);
    CutBack(set.blocks);
}

// The number of objects of each kind (indexed by kind code) in one entity section.
using KindCounts = std::array<std::int32_t, kKindBlock + 1>;

// One walk over the file: the byte cursor, the class table and the shared index counter.
// A load walks the file twice. The counting walk stores no entity; it only counts each
// section's objects by kind, so that the filling walk gives every list its size once. Growing
// the lists instead (in steps, each growth copying the list) touched about twice the memory the
// figure needs, and on large figures that cost more time than the reading itself.
// The cursor is a ByteReader over bytes in memory or a FileByteReader over a file.
enum class ReaderWalk { Count, Fill };

template <class Cursor>
class JwsReader {
public:
    JwsReader(JwsFigure& doc, Cursor& in, std::string name, ReaderWalk walk)
        : doc_(doc), in_(in), name_(std::move(name)), counting_(walk == ReaderWalk::Count) {}

    // True when the whole file was read; the document holds what was read in any case.
    bool Load();
    const IoStatus& Status() const { return status_; }
    // After a counting walk: the counts of the main entity section, then of each block definition.
    std::vector<KindCounts> TakeCounts() { return std::move(counts_); }
    // Before a filling walk: the counts a counting walk found.
    void SizeListsBy(std::vector<KindCounts> counts) { counts_ = std::move(counts); }

private:
    bool ReadHeader();
    bool ReadCount(std::int64_t& count);
    bool CheckRoom(std::int64_t count, std::size_t bytesEach, const std::string& what, const std::string& of = {});
    bool ReadObjects(JwwEntitySet& set, std::int32_t count, const ObjectPlace& place);
    bool ReadTag(std::int32_t& kind);
    bool ReadEntityBody(JwwEntitySet& set, std::int32_t kind, bool inBlockDef);
    template <class T>
    bool ReadElement(std::vector<T>& list, std::size_t step, bool (JwsReader::*readBody)(T&));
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
    bool CountEntityBody(std::int32_t kind);
    void SizeLists(JwwEntitySet& set, std::size_t section) const;

    bool Fail(IoError code, const std::string& reason);
    // A read that stopped inside `where`: at the end of the file, or on a failed read.
    bool FailInside(const std::string& where) {
        if (in_.ReadFailed()) return Fail(IoError::ReadError, "read error inside " + where);
        return Fail(IoError::EndsEarly, "file ends inside " + where);
    }
    bool Narrow() const { return doc_.version < kFirstVersionWithPenWidth; }
    std::size_t FileSize(std::size_t recordSize) const { return Narrow() ? recordSize - kPenWidthSize : recordSize; }

    JwsFigure& doc_;
    Cursor& in_;
    std::string name_;
    IoStatus status_;
    std::array<std::int64_t, 8> classIndex_{-1, -1, -1, -1, -1, -1, -1, -1};  // by kind; -1 = not seen
    std::int64_t counter_ = 1;
    const bool counting_;
    std::vector<KindCounts> counts_;  // per section: 0 the main list, j block definition j
};

template <class Cursor>
bool JwsReader<Cursor>::Fail(IoError code, const std::string& reason) {
    if (status_.ok()) status_ = IoStatus::Failure(code, name_, in_.Offset(), reason);
    return false;
}

template <class Cursor>
bool JwsReader<Cursor>::Load() {
    status_ = IoStatus::Success(name_);
    doc_.layerGroups.assign(kJwsLayerGroups, JwwLayerGroup{});
    if (!ReadHeader()) return FailInside("the header");

    std::int64_t count = 0;
    if (!ReadCount(count)) return FailInside("the entity count");
    if (!CheckRoom(count, 2 + FileSize(kPointSize), "entity count")) return false;
    if (counting_) {
        counts_.push_back(KindCounts{});
    } else {
        doc_.order.assign(static_cast<std::size_t>(count), JwwOrderEntry{});
        SizeLists(doc_, 0);
    }
    if (!ReadObjects(doc_, static_cast<std::int32_t>(count), ObjectPlace{})) return false;
    if (!ReadBlockDefinitions()) return false;

    const auto rest = in_.Remaining();
    if (!counting_) in_.ReadString(doc_.trailingBytes, rest);
    return true;
}

// Gives each list of the section the size the counting walk found, all at once; a list that
// finds more objects than counted still grows in steps.
template <class Cursor>
void JwsReader<Cursor>::SizeLists(JwwEntitySet& set, std::size_t section) const {
    if (section >= counts_.size()) return;
    const KindCounts& n = counts_[section];
    const auto size = [&n](auto& list, std::int32_t kind) {
        list.reserve(static_cast<std::size_t>(n[static_cast<std::size_t>(kind)]));
    };
    size(set.lines, kKindLine);
    size(set.arcs, kKindArc);
    size(set.points, kKindPoint);
    size(set.texts, kKindText);
    size(set.dims, kKindDimension);
    size(set.solids, kKindSolid);
    size(set.blocks, kKindBlock);
}

template <class Cursor>
bool JwsReader<Cursor>::ReadHeader() {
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

template <class Cursor>
bool JwsReader<Cursor>::ReadCount(std::int64_t& count) {
    const std::uint16_t shortCount = in_.U16();
    count = shortCount == kLongCountMarker ? in_.I32() : shortCount;
    return in_.ok();
}

// A count read from the file must fit in what the file still holds, each object needing at least
// bytesEach bytes, before anything is allocated for it.
template <class Cursor>
bool JwsReader<Cursor>::CheckRoom(std::int64_t count, std::size_t bytesEach, const std::string& what,
                                  const std::string& of) {
    const std::string stated = what + " " + std::to_string(count) + of;
    if (count < 0) return Fail(IoError::CountTooLarge, stated + " is negative");
    const auto room = static_cast<std::uint64_t>(in_.Remaining()) / bytesEach;
    if (static_cast<std::uint64_t>(count) > room) {
        return Fail(IoError::CountTooLarge,
                    stated + " cannot fit in the " + std::to_string(in_.Remaining()) + " bytes left");
    }
    return true;
}

template <class Cursor>
bool JwsReader<Cursor>::ReadObjects(JwwEntitySet& set, std::int32_t count, const ObjectPlace& place) {
    const bool inBlockDef = place.definition > 0;
    std::int32_t read = 0;
    std::size_t orderPos = 0;  // the order list was sized to count before
    while (read < count) {
        std::int32_t kind = kKindNone;
        if (!ReadTag(kind)) return FailInside("the class tag of " + EntityWhere(read + 1, count, place));
        if (kind == kKindNone) continue;  // an unknown class: the next two bytes are the next tag
        if (counting_) {
            if (!CountEntityBody(kind)) return FailInside(EntityWhere(read + 1, count, place));
        } else {
            if (!ReadEntityBody(set, kind, inBlockDef)) return FailInside(EntityWhere(read + 1, count, place));
            set.order[orderPos++] = JwwOrderEntry{kind, static_cast<std::int32_t>(set.CountOf(kind) - 1)};
        }
        ++read;
        ++counter_;
    }
    CutBackLists(set);
    return true;
}

template <class Cursor>
bool JwsReader<Cursor>::ReadTag(std::int32_t& kind) {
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

// Adds a zero-filled element and reads its body; a body cut short drops the element again.
template <class Cursor>
template <class T>
bool JwsReader<Cursor>::ReadElement(std::vector<T>& list, std::size_t step, bool (JwsReader::*readBody)(T&)) {
    if ((this->*readBody)(AppendZeroed(list, step))) return true;
    list.pop_back();
    return false;
}

// Reads one entity body into a scratch element and counts it for the current section.
template <class Cursor>
bool JwsReader<Cursor>::CountEntityBody(std::int32_t kind) {
    const auto scratch = [this](auto element, bool (JwsReader::*readBody)(decltype(element)&)) {
        return (this->*readBody)(element);
    };
    bool read = false;
    switch (kind) {
        case kKindLine: read = scratch(JwwLine{}, &JwsReader::ReadLine); break;
        case kKindArc: read = scratch(JwwArc{}, &JwsReader::ReadArc); break;
        case kKindPoint: read = scratch(JwwPoint{}, &JwsReader::ReadMainPoint); break;
        case kKindText: read = scratch(JwwText{}, &JwsReader::ReadText); break;
        case kKindDimension: read = scratch(JwwDimension{}, &JwsReader::ReadDimension); break;
        case kKindSolid: read = scratch(JwwSolid{}, &JwsReader::ReadSolid); break;
        case kKindBlock: read = scratch(JwwBlockInsertion{}, &JwsReader::ReadBlock); break;
        default: return false;
    }
    if (read) ++counts_.back()[static_cast<std::size_t>(kind)];
    return read;
}

template <class Cursor>
bool JwsReader<Cursor>::ReadEntityBody(JwwEntitySet& set, std::int32_t kind, bool inBlockDef) {
    const std::size_t textStep = inBlockDef ? kBlockTextStep : kListStep;
    switch (kind) {
        case kKindLine: return ReadElement(set.lines, kListStep, &JwsReader::ReadLine);
        case kKindArc: return ReadElement(set.arcs, kListStep, &JwsReader::ReadArc);
        case kKindPoint:
            return ReadElement(set.points, kListStep,
                               inBlockDef ? &JwsReader::ReadBlockDefPoint : &JwsReader::ReadMainPoint);
        case kKindText: return ReadElement(set.texts, textStep, &JwsReader::ReadText);
        case kKindDimension: return ReadElement(set.dims, textStep, &JwsReader::ReadDimension);
        case kKindSolid: return ReadElement(set.solids, kListStep, &JwsReader::ReadSolid);
        case kKindBlock: return ReadElement(set.blocks, kListStep, &JwsReader::ReadBlock);
        default: return false;
    }
}

// Reads a fixed part straight into the record, or, for files without pen widths, through a
// buffer, leaving penWidth at 0.
template <class Cursor>
bool JwsReader<Cursor>::ReadFixedPart(std::span<std::uint8_t> record) {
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

template <class Cursor>
bool JwsReader<Cursor>::ReadPoint(JwwPoint& point, double plainScale) {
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

template <class Cursor>
bool JwsReader<Cursor>::ReadText(JwwText& text) {
    JwwTextFixed fixed{};
    if (!ReadFixedPart(RecordBytes(fixed))) return false;
    static_cast<JwwTextFixed&>(text) = fixed;
    return ReadString(text.fontName) && ReadString(text.text);
}

template <class Cursor>
bool JwsReader<Cursor>::ReadDimension(JwwDimension& dim) {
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

template <class Cursor>
bool JwsReader<Cursor>::ReadSolid(JwwSolid& solid) {
    if (!ReadFixedPart(RecordBytes(solid, kSolidSize))) return false;
    solid.color = solid.header.penColor == 10 ? in_.I32() : 0;
    return in_.ok();
}

template <class Cursor>
bool JwsReader<Cursor>::ReadBlockDefinitions() {
    std::int64_t count = 0;
    if (!ReadCount(count)) return FailInside("the block definition count");
    // Tag, fixed part, a one-byte name length and a 16-bit entity count at the least.
    if (!CheckRoom(count, 2 + FileSize(kBlockDefFixedSize) + 1 + 2, "block definition count")) return false;
    const auto total = static_cast<std::int32_t>(count);
    if (counting_) {
        for (std::int32_t j = 0; j < total; ++j) {
            JwwBlockDefinition scratch;
            if (!ReadBlockDefinition(scratch, j + 1, total)) return false;
        }
        return true;
    }
    doc_.blockDefs.resize(static_cast<std::size_t>(count));
    for (std::int32_t j = 0; j < total; ++j) {
        if (!ReadBlockDefinition(doc_.blockDefs[static_cast<std::size_t>(j)], j + 1, total)) return false;
    }
    return true;
}

template <class Cursor>
bool JwsReader<Cursor>::ReadBlockDefinition(JwwBlockDefinition& def, std::int32_t position, std::int32_t total) {
    const std::string where = "block definition " + std::to_string(position) + " of " + std::to_string(total);
    // Whatever the tag names, a block definition follows; only a new class takes an index.
    const std::uint16_t tag = in_.U16();
    if (tag == kNewClassTag) {
        in_.U16();
        in_.Skip(in_.U16());
        ++counter_;
    } else if (tag == kLongClassRefTag) {
        in_.Skip(4);
    }
    if (!in_.ok()) return FailInside("the class tag of " + where);

    JwwBlockDefinitionFixed fixed{};
    if (!ReadFixedPart(RecordBytes(fixed))) return FailInside(where);
    if ((fixed.stamp & kLongStampBit) != 0) {
        if (!in_.Skip(kLongStampSize)) return FailInside(where);
        fixed.stamp = static_cast<std::uint32_t>(position);
    }
    static_cast<JwwBlockDefinitionFixed&>(def) = fixed;
    if (!ReadString(def.name)) return FailInside("the name of " + where);

    std::int64_t count = 0;
    if (!ReadCount(count)) return FailInside("the entity count of " + where);
    if (!CheckRoom(count, 2 + FileSize(kPointSize), "entity count", " of " + where)) return false;
    if (counting_) {
        counts_.push_back(KindCounts{});
    } else {
        def.order.assign(static_cast<std::size_t>(count), JwwOrderEntry{});
        SizeLists(def, static_cast<std::size_t>(position));
    }
    ++counter_;  // the definition object itself, before its entities
    return ReadObjects(def, static_cast<std::int32_t>(count), ObjectPlace{position, total});
}

// A text field: the Ansi form (a byte length, or 0xFF and a 16-bit length, or 0xFF 0xFFFF and a
// 32-bit length) or the Unicode form (0xFF 0xFFFE, then a length in code units in the same
// three steps). Control characters are removed.
template <class Cursor>
bool JwsReader<Cursor>::ReadString(JwwString& text) {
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
    const auto n = static_cast<std::size_t>(length);
    if (counting_) return in_.Skip(n);
    // Cleaned in place where the cursor can show the bytes (a file cursor shows at most its
    // window), else from a copy.
    const auto shown = in_.Peek(n);
    const bool inPlace = shown.size() == n;
    std::string copy;
    if (!inPlace && !in_.ReadString(copy, n)) return false;
    const std::string_view raw = inPlace ? std::string_view(reinterpret_cast<const char*>(shown.data()), n) : copy;
    if (form == TextForm::Unicode) {
        text = JwwString(StripControlsUtf16(raw), TextForm::Unicode);
    } else if (IsFreeOfControls(raw)) {
        text.bytes.assign(raw);  // the usual case: nothing to strip
        text.form = TextForm::Ansi;
    } else {
        text = JwwString(StripControls(raw));
    }
    return !inPlace || in_.Skip(n);
}

// The counting walk, then the filling walk, each over a cursor of its own.
template <class Cursor>
IoStatus LoadTwice(JwsFigure& doc, Cursor& counting, Cursor& filling, const std::string& name) {
    std::vector<KindCounts> counts;
    {
        JwsFigure scratch;
        JwsReader<Cursor> counter(scratch, counting, name, ReaderWalk::Count);
        counter.Load();
        counts = counter.TakeCounts();
    }
    JwsReader<Cursor> reader(doc, filling, name, ReaderWalk::Fill);
    reader.SizeListsBy(std::move(counts));
    reader.Load();
    return reader.Status();
}

template <class Cursor>
bool JwsReader<Cursor>::ReadUnicodeLength(std::uint64_t& units) {
    units = in_.U8();
    if (units == kLongTextByte) {
        units = in_.U16();
        if (units == kLongTextMarker) units = in_.U32();
    }
    return in_.ok();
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
        return IoStatus::Thrown(e, name, "cannot read: ");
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
        return IoStatus::Thrown(e, name, "cannot read: ");
    }
}

// Marks the definitions reachable from the main list's block insertions. The walk goes through a
// list of insertions, each with the definition it reaches; a definition's own insertions join the
// list only the first time it is reached, so definitions that reach themselves end the walk
// instead of growing it without end.
void JwsFigure::MarkUsedBlocks() {
    for (auto& def : blockDefs) {
        def.used = 0;
        def.usedIndex = -1;
    }
    if (blocks.empty()) return;

    std::unordered_map<std::int32_t, std::size_t> firstByNumber;
    for (std::size_t i = blockDefs.size(); i-- > 0;) firstByNumber[blockDefs[i].number] = i;
    std::vector<std::size_t> reached;  // definitions in the order they were first reached
    const auto reach = [&](const std::vector<JwwBlockInsertion>& insertions) {
        for (const auto& insertion : insertions) {
            const auto found = firstByNumber.find(insertion.blockNumber);
            if (found == firstByNumber.end() || blockDefs[found->second].used != 0) continue;
            blockDefs[found->second].used = 1;
            reached.push_back(found->second);
        }
    };
    reach(blocks);
    for (std::size_t at = 0; at < reached.size(); ++at) reach(blockDefs[reached[at]].blocks);
    std::int32_t next = 0;
    for (auto& def : blockDefs) {
        if (def.used != 0) def.usedIndex = next++;
    }
}

}  // namespace morvane
