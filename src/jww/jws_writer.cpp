// Writing JwsFigure as a .jws figure file: the version adjustment, the header, the entity and
// block-definition sections with their class tags, and the attribute normalisation.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "common/byte_writer.h"
#include "common/fixed_fields.h"
#include "common/sjis_cleaning.h"
#include "common/utf16_cleaning.h"
#include "first_definition_index.h"
#include "jww/jws_figure.h"
#include "jww/jws_format.h"
#include "jww/jws_write_rules.h"

namespace morvane {

namespace {

// Bytes [from, to) of a record, for writing the part after its attribute header as one block.
template <class T>
std::span<const std::uint8_t> RecordPart(const T& record, std::size_t from, std::size_t to) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(&record), sizeof(T))
        .subspan(from, to - from);
}

// The position an order entry names (checked by CheckFigure before anything is written).
std::size_t At(const JwwOrderEntry& entry) { return static_cast<std::size_t>(entry.index); }

// Counts are written as 32-bit signed values at most.
constexpr std::size_t kLargestCount = 0x7FFFFFFF;

// "^@BM%temp%name" refers to an image by a temporary path; it is written as "^@BMname".
constexpr std::string_view kTempImagePrefix = "^@BM%temp%";
constexpr std::size_t kImageMarkLength = 4;  // "^@BM"

std::string Utf16Units(std::string_view ascii) {
    std::string units;
    for (const char c : ascii) {
        units.push_back(c);
        units.push_back('\0');
    }
    return units;
}

// Drops "%temp%" from a cleaned text that begins with kTempImagePrefix.
void DropTempImagePath(JwwString& text) {
    if (!IsTempImageReference(text.bytes, text.form)) return;
    const std::size_t unit = text.form == TextForm::Unicode ? 2 : 1;
    text.bytes.erase(kImageMarkLength * unit, (kTempImagePrefix.size() - kImageMarkLength) * unit);
}

// The state of one save: the target version, the class indexes and the next index.
class JwsWriter {
public:
    JwsWriter(const JwsFigure& doc, ByteWriter& out, std::int32_t version, const JwsWriteOptions& options)
        : doc_(doc), out_(out), version_(version), options_(options), firstByNumber_(doc.blockDefs) {}

    // A failure when the figure cannot be written as it stands; nothing is written then.
    IoStatus CheckFigure() const;
    void WriteHeader();
    void WriteEntities();
    // True when a text was too long for any text form (and the output is incomplete).
    bool TextTooLong() const { return tooLong_; }

private:
    void WriteObjects(const JwwEntitySet& set);
    void WriteObject(const JwwEntitySet& set, const JwwOrderEntry& entry);
    void WriteClassTag(std::int32_t kind);
    HeaderAttributes WriteEntityHeader(std::int32_t kind, const JwwEntityHeader& header);
    void WriteString(const JwwString& source, bool imageReference = false);
    void WriteTextField(std::string_view bytes, bool unicode);
    void WriteCount(std::size_t n);
    void WriteClassRef(std::int64_t index);
    std::int32_t BlockNumberFor(std::int32_t number) const;

    void WriteLine(const JwwLine& line);
    void WriteArc(const JwwArc& arc);
    void WritePoint(const JwwPoint& point);
    void WriteText(const JwwText& text, bool entityText);
    void WriteDimension(const JwwDimension& dim);
    void WriteSolid(const JwwSolid& solid);
    void WriteBlock(const JwwBlockInsertion& block);
    void WriteBlockDefinition(const JwwBlockDefinition& def);

    bool Wide() const { return version_ >= kFirstVersionWithPenWidth; }
    bool WritesTrailingBytes() const;

    const JwsFigure& doc_;
    ByteWriter& out_;
    std::int32_t version_;
    JwsWriteOptions options_;
    std::array<std::int64_t, 9> classIndex_{};  // by kind code; 0 = not yet written
    std::int64_t next_ = 1;
    bool rewriteImageReferences_ = true;
    bool tooLong_ = false;
    FirstDefinitionIndex firstByNumber_;
};

IoStatus Refused(IoError code, Phrase reason) { return IoStatus::Failure(code, {}, 0, std::move(reason)); }

// A figure whose lists and order disagree would be written as a corrupt file (or read outside a
// list), so such a figure is refused instead.
IoStatus CheckEntitySet(const JwwEntitySet& set, const Phrase& where) {
    std::size_t named = 0;
    for (std::size_t i = 0; i < set.order.size(); ++i) {
        const JwwOrderEntry& entry = set.order[i];
        if (entry.kind < kKindLine || entry.kind > kKindBlock) continue;
        if (entry.index < 0 || static_cast<std::size_t>(entry.index) >= set.CountOf(entry.kind)) {
            return Refused(IoError::InconsistentFigure,
                           Phrase(MessageId::OrderEntryNamesNothing, {std::to_string(i + 1), where}));
        }
        ++named;
    }
    if (named != set.ElementCount()) {
        return Refused(
            IoError::InconsistentFigure,
            Phrase(MessageId::OrderCountDisagrees, {where, std::to_string(named), std::to_string(set.ElementCount())}));
    }
    if (named > kLargestCount) {
        return Refused(IoError::CountTooLarge, Phrase(MessageId::TooManyEntitiesForCount, {where}));
    }
    return IoStatus::Success();
}

IoStatus JwsWriter::CheckFigure() const {
    if (doc_.layerGroups.size() < kJwsLayerGroups) {
        return Refused(IoError::InconsistentFigure,
                       Phrase(MessageId::TooFewLayerGroups, {std::to_string(doc_.layerGroups.size())}));
    }
    if (IoStatus checked = CheckEntitySet(doc_, MessageId::PlaceTheFigure); !checked) return checked;
    for (std::size_t i = 0; i < doc_.blockDefs.size(); ++i) {
        const auto& def = doc_.blockDefs[i];
        if (def.used == 0) continue;
        if (IoStatus checked = CheckEntitySet(def, Phrase(MessageId::PlaceDefinitionNumber, {std::to_string(i + 1)}));
            !checked) {
            return checked;
        }
    }
    if (doc_.UsedBlockCount() > kLargestCount) {
        return Refused(IoError::CountTooLarge, MessageId::TooManyBlockDefinitions);
    }
    return IoStatus::Success();
}

void JwsWriter::WriteHeader() {
    std::array<std::uint8_t, kJwsSignatureSize> signature{};
    PutFixedText(signature, doc_.signature, static_cast<std::int32_t>(kJwsSignatureSize));
    out_.Bytes(signature);
    std::array<std::uint8_t, kJwsFillerSize> filler{};
    FillBytes(filler, kJwsFillerByte, static_cast<std::int32_t>(kJwsFillerSize));
    out_.Bytes(filler);
    out_.I32(version_);
    out_.F64(doc_.basePointX);
    out_.F64(doc_.basePointY);
    for (std::size_t g = 0; g < kJwsLayerGroups; ++g) out_.F64(doc_.layerGroups[g].scale);
    for (const auto v : doc_.headerInts) out_.I32(v);
    for (const auto v : doc_.headerReals) out_.F64(v);
    out_.F64(doc_.extentMinX);
    out_.F64(doc_.extentMinY);
    out_.F64(doc_.extentMaxX);
    out_.F64(doc_.extentMaxY);
}

// The bytes after the last block definition are put back as they were read, and nothing is
// made up where there were none: Jw_cad's own figure files end at their last definition, and a
// version that adds a section must not give one to a file that never had it. They go back only
// in the layout they were read in: from version 700 on they are the image section, before 700
// no version reads them (they are kept all the same, so the file changes nowhere else). Written
// across 700 they would be taken for an image section, or be one no reader looks for, so then
// nothing follows the definitions.
bool JwsWriter::WritesTrailingBytes() const {
    return (version_ >= kFirstVersionWithImageSection) == (doc_.version >= kFirstVersionWithImageSection);
}

void JwsWriter::WriteEntities() {
    // A written image section that holds images names them by their "^@BM%temp%" references,
    // which must then stay; everywhere else the references are rewritten.
    rewriteImageReferences_ = !(WritesTrailingBytes() && KeepsTempImageReferences(version_, doc_.trailingBytes));

    WriteCount(doc_.ElementCount());
    WriteObjects(doc_);

    WriteCount(doc_.UsedBlockCount());
    for (const auto& def : doc_.blockDefs) {
        if (def.used != 0) WriteBlockDefinition(def);
    }
    if (WritesTrailingBytes()) out_.Bytes(doc_.trailingBytes);
}

void JwsWriter::WriteObjects(const JwwEntitySet& set) {
    for (const JwwOrderEntry& entry : set.order) {
        if (entry.kind < kKindLine || entry.kind > kKindBlock) continue;
        WriteClassTag(entry.kind);
        WriteObject(set, entry);
        ++next_;
    }
}

void JwsWriter::WriteObject(const JwwEntitySet& set, const JwwOrderEntry& entry) {
    switch (entry.kind) {
        case kKindLine: return WriteLine(set.lines[At(entry)]);
        case kKindArc: return WriteArc(set.arcs[At(entry)]);
        case kKindPoint: return WritePoint(set.points[At(entry)]);
        case kKindText: return WriteText(set.texts[At(entry)], true);
        case kKindDimension: return WriteDimension(set.dims[At(entry)]);
        case kKindSolid: return WriteSolid(set.solids[At(entry)]);
        case kKindBlock: return WriteBlock(set.blocks[At(entry)]);
        default: return;
    }
}

void JwsWriter::WriteClassTag(std::int32_t kind) {
    auto& index = classIndex_[static_cast<std::size_t>(kind)];
    if (index != 0) return WriteClassRef(index);
    const std::string_view name = kJwsClassNames[static_cast<std::size_t>(kind)];
    out_.U16(kNewClassTag);
    out_.U16(static_cast<std::uint16_t>(static_cast<std::uint32_t>(version_) & 0xFFFFu));
    out_.U16(static_cast<std::uint16_t>(name.size()));
    out_.Bytes(name);
    index = next_++;
}

void JwsWriter::WriteClassRef(std::int64_t index) {
    if (index < kLongClassRefTag) {
        out_.U16(static_cast<std::uint16_t>(kClassRefBase + index));
    } else {
        out_.U16(kLongClassRefTag);
        out_.U32(static_cast<std::uint32_t>(index) + kLongClassRefBit);
    }
}

// CheckFigure has made sure that every count fits the 32-bit form.
void JwsWriter::WriteCount(std::size_t n) {
    if (n < kLongCountMarker) {
        out_.U16(static_cast<std::uint16_t>(n));
    } else {
        out_.U16(kLongCountMarker);
        out_.I32(static_cast<std::int32_t>(n));
    }
}

// Normalises a copy of the header to values the target version knows, then writes it.
// Returns its attributes as written.
HeaderAttributes JwsWriter::WriteEntityHeader(std::int32_t kind, const JwwEntityHeader& header) {
    const HeaderAttributes h = NormalizedAttributes(
        kind, {header.penColor, header.penWidth, header.layer, header.layerGroup, header.penStyle}, version_, options_);
    // Assembled in place and written at once, as the wide header lies in the file.
    std::array<std::uint8_t, sizeof(JwwEntityHeader)> bytes;
    const auto put = [&bytes](std::size_t offset, const auto value) {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    };
    put(offsetof(JwwEntityHeader, curveAttr), header.curveAttr);
    put(offsetof(JwwEntityHeader, penStyle), h.penStyle);
    put(offsetof(JwwEntityHeader, penColor), h.penColor);
    put(offsetof(JwwEntityHeader, penWidth), h.penWidth);
    put(offsetof(JwwEntityHeader, layer), h.layer);
    put(offsetof(JwwEntityHeader, layerGroup), h.layerGroup);
    put(offsetof(JwwEntityHeader, flags), header.flags);
    if (Wide()) {
        out_.Bytes(bytes.data(), bytes.size());
        return h;
    }
    // Below version 351 the pen width is not in the file.
    constexpr std::size_t kWidthAt = offsetof(JwwEntityHeader, penWidth);
    out_.Bytes(bytes.data(), kWidthAt);
    out_.Bytes(bytes.data() + kWidthAt + kPenWidthSize, bytes.size() - kWidthAt - kPenWidthSize);
    return h;
}

// Cleans the text and writes it in the form it was read in. Most texts need no cleaning and are
// written as they stand, without a copy.
void JwsWriter::WriteString(const JwwString& source, bool imageReference) {
    const bool unicode = source.form == TextForm::Unicode;
    const bool rewrite = imageReference && rewriteImageReferences_;
    if (!unicode && IsCleanForWrite(source.bytes) && !(rewrite && IsTempImageReference(source.bytes, TextForm::Ansi))) {
        return WriteTextField(source.bytes, false);
    }
    JwwString text(unicode ? CleanTextForWriteUtf16(source.bytes) : CleanTextForWrite(source.bytes), source.form);
    if (rewrite) DropTempImagePath(text);
    WriteTextField(text.bytes, unicode);
}

// Lengths of 0xFFFE and more take the 32-bit form, since 0xFFFE and 0xFFFF are markers in the
// 16-bit one.
void JwsWriter::WriteTextField(std::string_view bytes, bool unicode) {
    const std::size_t length = unicode ? bytes.size() / 2 : bytes.size();
    if (length > 0xFFFFFFFFu) {
        tooLong_ = true;  // no form holds it; never cut a text
        return;
    }
    if (unicode) {
        out_.U8(kLongTextByte);
        out_.U16(kUnicodeTextMarker);
    }
    if (length < kLongTextByte) {
        out_.U8(static_cast<std::uint8_t>(length));
    } else if (length < kUnicodeTextMarker) {
        out_.U8(kLongTextByte);
        out_.U16(static_cast<std::uint16_t>(length));
    } else {
        out_.U8(kLongTextByte);
        out_.U16(kLongTextMarker);
        out_.U32(static_cast<std::uint32_t>(length));
    }
    out_.Bytes(bytes);
}

std::int32_t JwsWriter::BlockNumberFor(std::int32_t number) const {
    const std::size_t found = firstByNumber_.Find(number);
    if (found == FirstDefinitionIndex::kNone) return 0;
    const auto& def = doc_.blockDefs[found];
    return def.used != 0 ? def.usedIndex : number;
}

void JwsWriter::WriteLine(const JwwLine& line) {
    WriteEntityHeader(kKindLine, line.header);
    out_.Bytes(RecordPart(line, kHeaderSize, kLineSize));
}

void JwsWriter::WriteArc(const JwwArc& arc) {
    WriteEntityHeader(kKindArc, arc.header);
    out_.Bytes(RecordPart(arc, kHeaderSize, kArcSize));
}

// A point's code part and a solid's colour follow when the header as written says so, so the
// file reads back whatever the writer's defaults are (a default pen colour of 10 marks a solid
// that carries its colour).
void JwsWriter::WritePoint(const JwwPoint& point) {
    const bool withCode = WriteEntityHeader(kKindPoint, point.header).penStyle == kPointCodePenStyle;
    out_.Bytes(RecordPart(point, kHeaderSize, withCode ? kPointSize + kPointCodeSize : kPointSize));
}

void JwsWriter::WriteText(const JwwText& text, bool entityText) {
    const JwwTextFixed& fixed = text;
    WriteEntityHeader(kKindText, fixed.header);
    out_.Bytes(RecordPart(fixed, kHeaderSize, kTextFixedSize));
    WriteString(text.fontName);
    WriteString(text.text, entityText);
}

void JwsWriter::WriteDimension(const JwwDimension& dim) {
    WriteEntityHeader(kKindDimension, dim.header);
    WriteLine(dim.dimLine);
    WriteText(dim.dimText, false);
    if (version_ < kFirstVersionWithDimensionAux) return;
    out_.U16(dim.auxMode);
    WriteLine(dim.auxLine1);
    WriteLine(dim.auxLine2);
    for (const JwwPoint* point : {&dim.auxPoint1, &dim.auxPoint2, &dim.auxPoint3, &dim.auxPoint4}) WritePoint(*point);
}

void JwsWriter::WriteSolid(const JwwSolid& solid) {
    const bool withColor = WriteEntityHeader(kKindSolid, solid.header).penColor == kOwnColorPenColor;
    out_.Bytes(RecordPart(solid, kHeaderSize, withColor ? kSolidSize + 4 : kSolidSize));
}

void JwsWriter::WriteBlock(const JwwBlockInsertion& block) {
    WriteEntityHeader(kKindBlock, block.header);
    out_.Bytes(RecordPart(block, kHeaderSize, offsetof(JwwBlockInsertion, blockNumber)));
    out_.I32(BlockNumberFor(block.blockNumber));
}

void JwsWriter::WriteBlockDefinition(const JwwBlockDefinition& def) {
    WriteClassTag(kKindBlockDef);
    WriteEntityHeader(kKindBlockDef, def.header);
    out_.I32(BlockNumberFor(def.number));
    out_.I32(def.defAttr);
    // The top bit would announce the 64-bit form of the stamp, which is never written: a stamp
    // that had it would make the reader take the name's bytes for that form.
    out_.U32(def.stamp & ~kLongStampBit);
    WriteString(def.name);
    WriteCount(def.ElementCount());
    ++next_;  // the definition object, before its entities
    WriteObjects(def);
}

}  // namespace

// The version written: old versions are raised to the oldest the format still describes, 300 to
// the first one with pen widths.
std::int32_t AdjustedVersion(std::int32_t requested) {
    if (requested <= 230) return 230;
    if (requested == 300) return 351;
    return requested;
}

bool IsTempImageReference(std::string_view bytes, TextForm form) {
    static const std::string unicodePrefix = Utf16Units(kTempImagePrefix);
    return bytes.starts_with(form == TextForm::Unicode ? std::string_view(unicodePrefix) : kTempImagePrefix);
}

bool KeepsTempImageReferences(std::int32_t version, std::string_view trailingBytes) {
    // An image section that holds images names them by their "^@BM%temp%" references.
    if (version < kFirstVersionWithImageSection || trailingBytes.size() < 4) return false;
    std::uint32_t images = 0;
    std::memcpy(&images, trailingBytes.data(), sizeof images);
    return images > 0;
}

IoStatus JwsFigure::SaveToSink(ByteSink& sink, std::int32_t requestedVersion, const JwsWriteOptions& options) const {
    try {
        ByteWriter out(sink);
        JwsWriter writer(*this, out, AdjustedVersion(requestedVersion), options);
        if (IoStatus checked = writer.CheckFigure(); !checked) return checked;
        writer.WriteHeader();
        writer.WriteEntities();
        if (writer.TextTooLong()) {
            return IoStatus::Failure(IoError::TextTooLong, {}, out.Offset(), MessageId::TextTooLongForFormat);
        }
        if (!out.Flush()) {
            return IoStatus::Failure(IoError::WriteFailed, {}, out.Offset(), MessageId::OutputTookFewerBytes);
        }
        return IoStatus::Success();
    } catch (const std::exception& e) {  // allocation: nothing else throws here
        return IoStatus::Thrown(e, {});
    }
}

IoStatus JwsFigure::SaveToBytes(std::vector<std::uint8_t>& out, std::int32_t requestedVersion,
                                const JwsWriteOptions& options) const {
    out.clear();
    MemorySink sink(out);
    IoStatus status = SaveToSink(sink, requestedVersion, options);
    if (!status) out.clear();
    return status;
}

}  // namespace morvane
