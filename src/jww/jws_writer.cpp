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
#include "jww/jws_figure.h"
#include "jww/jws_format.h"
#include "jww/jws_grammar.h"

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

// Drops "%temp%" from a cleaned text that begins with kTempImagePrefix.
void DropTempImagePath(JwwString& text) {
    if (!IsTempImageReference(text.bytes, text.form)) return;
    const std::size_t unit = text.form == TextForm::Unicode ? 2 : 1;
    text.bytes.erase(kImageMarkLength * unit, (kTempImagePrefix.size() - kImageMarkLength) * unit);
}

// The state of one save: the target version's layout and the numbering of classes and objects.
class JwsWriter {
public:
    JwsWriter(const JwsFigure& doc, ByteWriter& out, std::int32_t version, const JwsWriteOptions& options)
        : doc_(doc), out_(out), layout_(version), options_(options), firstByNumber_(doc.blockDefs) {}

    // A failure when the figure cannot be written as it stands; nothing is written then.
    IoStatus CheckFigure() const;
    void WriteHeader();
    void WriteEntities();
    // True when a text was too long for any text form (and the output is incomplete).
    bool TextTooLong() const { return tooLong_; }

private:
    void WriteObjects(const JwwEntitySet& set);
    void WriteClassTag(std::int32_t kind) { out_.Bytes(WrittenClassTag(kind, layout_, numbering_).View()); }
    template <std::int32_t kKind>
    HeaderAttributes WriteEntityHeader(const JwwEntityHeader& header);
    void WriteString(const JwwString& source, bool imageReference = false);
    void WriteTextField(std::string_view bytes, bool unicode);
    void WriteCount(std::size_t n);
    std::int32_t BlockNumberFor(std::int32_t number) const;

    // A record that is its fixed part and, when its header as written says so, its optional part.
    template <std::int32_t kKind, class T>
    void WriteRecord(const T& record);
    template <std::int32_t kKind, class T>
    void WriteBody(KindConstant<kKind> /*kind*/, const T& record) {
        WriteRecord<kKind>(record);
    }
    void WriteBody(KindConstant<kKindText> /*kind*/, const JwwText& text) { WriteText(text, true); }
    void WriteBody(KindConstant<kKindDimension> /*kind*/, const JwwDimension& dim);
    void WriteBody(KindConstant<kKindBlock> /*kind*/, const JwwBlockInsertion& block);
    void WriteText(const JwwText& text, bool entityText);
    void WriteBlockDefinition(const JwwBlockDefinition& def);

    const JwsFigure& doc_;
    ByteWriter& out_;
    JwsLayout layout_;
    JwsWriteOptions options_;
    ClassNumbering numbering_;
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
        if (!IsEntityKind(entry.kind)) continue;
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
    out_.I32(layout_.Version());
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
// version that adds a section must not give one to a file that never had it (KeepsTrailingBytes
// says when they go back).
void JwsWriter::WriteEntities() {
    const bool trailing = KeepsTrailingBytes(JwsLayout(doc_.version), layout_);
    // A written image section that holds images names them by their "^@BM%temp%" references,
    // which must then stay; everywhere else the references are rewritten.
    rewriteImageReferences_ = !(trailing && KeepsTempImageReferences(layout_, doc_.trailingBytes));

    WriteCount(doc_.ElementCount());
    WriteObjects(doc_);

    WriteCount(doc_.UsedBlockCount());
    for (const auto& def : doc_.blockDefs) {
        if (def.used != 0) WriteBlockDefinition(def);
    }
    if (trailing) out_.Bytes(doc_.trailingBytes);
}

void JwsWriter::WriteObjects(const JwwEntitySet& set) {
    for (const JwwOrderEntry& entry : set.order) {
        VisitListOf(set, entry.kind, [this, &entry](auto kind, const auto& list) {
            WriteClassTag(kind);
            WriteBody(kind, list[At(entry)]);
            numbering_.CountObject();
        });
    }
}

// CheckFigure has made sure that every count fits the 32-bit form.
void JwsWriter::WriteCount(std::size_t n) {
    std::array<std::uint8_t, 6> bytes;
    out_.Bytes(bytes.data(), PutCount(static_cast<std::uint32_t>(n), bytes));
}

// Normalises a copy of the header to values the target version knows, then writes it.
// Returns its attributes as written.
template <std::int32_t kKind>
HeaderAttributes JwsWriter::WriteEntityHeader(const JwwEntityHeader& header) {
    const HeaderAttributes h = NormalizedAttributes<kKind>(
        {header.penColor, header.penWidth, header.layer, header.layerGroup, header.penStyle}, layout_, options_);
    // Assembled in place and written at once, as the header lies in the file.
    std::array<std::uint8_t, sizeof(JwwEntityHeader)> bytes;
    PutHeader(bytes.data(), layout_, header.curveAttr, h, header.flags);
    // Of a size known at compile time, so that the copy is a plain move.
    if (layout_.HasPenWidth()) {
        out_.Bytes(bytes.data(), kHeaderSize);
    } else {
        out_.Bytes(bytes.data(), kHeaderSize - kPenWidthSize);
    }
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

void JwsWriter::WriteTextField(std::string_view bytes, bool unicode) {
    const std::size_t units = unicode ? bytes.size() / 2 : bytes.size();
    if (units > kLongestText) {
        tooLong_ = true;  // no form holds it; never cut a text
        return;
    }
    std::array<std::uint8_t, 10> length;
    out_.Bytes(length.data(), PutTextLength(units, unicode ? TextForm::Unicode : TextForm::Ansi, length));
    out_.Bytes(bytes);
}

std::int32_t JwsWriter::BlockNumberFor(std::int32_t number) const {
    const std::size_t found = firstByNumber_.Find(number);
    if (found == FirstDefinitionIndex::kNone) return WrittenBlockNumber(number, false, false, 0);
    const auto& def = doc_.blockDefs[found];
    return WrittenBlockNumber(number, true, def.used != 0, def.usedIndex);
}

// A point's code part and a solid's colour follow when the header as written says so, so the
// file reads back whatever the writer's defaults are (a default pen colour of 10 marks a solid
// that carries its colour).
template <std::int32_t kKind, class T>
void JwsWriter::WriteRecord(const T& record) {
    const HeaderAttributes written = WriteEntityHeader<kKind>(record.header);
    constexpr KindRule kRule = RuleOf(kKind);
    const bool optional = CarriesOptionalPart(kKind, written.penStyle, written.penColor);
    out_.Bytes(RecordPart(record, kHeaderSize, kRule.fixedSize + (optional ? kRule.optionalSize : 0)));
}

void JwsWriter::WriteText(const JwwText& text, bool entityText) {
    const JwwTextFixed& fixed = text;
    WriteEntityHeader<kKindText>(fixed.header);
    out_.Bytes(RecordPart(fixed, kHeaderSize, RuleOf(kKindText).fixedSize));
    WriteString(text.fontName);
    WriteString(text.text, entityText);
}

void JwsWriter::WriteBody(KindConstant<kKindDimension> /*kind*/, const JwwDimension& dim) {
    ForEachDimensionPart(dim, layout_.HasDimensionAux(), [this](auto part, const auto& member) {
        constexpr DimensionPart kPart = decltype(part)::value;
        if constexpr (kPart.type == DimensionPartType::Header) {
            WriteEntityHeader<kPart.kind>(member);
        } else if constexpr (kPart.type == DimensionPartType::AuxMode) {
            out_.U16(member);
        } else if constexpr (kPart.type == DimensionPartType::Text) {
            WriteText(member, false);  // not a text entity's: an image reference in it stays
        } else {
            WriteRecord<kPart.kind>(member);
        }
        return true;
    });
}

void JwsWriter::WriteBody(KindConstant<kKindBlock> /*kind*/, const JwwBlockInsertion& block) {
    WriteEntityHeader<kKindBlock>(block.header);
    out_.Bytes(RecordPart(block, kHeaderSize, offsetof(JwwBlockInsertion, blockNumber)));
    out_.I32(BlockNumberFor(block.blockNumber));
}

void JwsWriter::WriteBlockDefinition(const JwwBlockDefinition& def) {
    WriteClassTag(kKindBlockDef);
    WriteEntityHeader<kKindBlockDef>(def.header);
    out_.I32(BlockNumberFor(def.number));
    out_.I32(def.defAttr);
    // The top bit would announce the 64-bit form of the stamp, which is never written: a stamp
    // that had it would make the reader take the name's bytes for that form.
    out_.U32(def.stamp & ~kLongStampBit);
    WriteString(def.name);
    WriteCount(def.ElementCount());
    numbering_.CountObject();  // the definition object, before its entities
    WriteObjects(def);
}

}  // namespace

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
