#include "jwk/jwk_figure.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <optional>

#include "common/byte_reader.h"
#include "common/extended_float.h"
#include "common/file_bytes.h"
#include "common/sjis_cleaning.h"
#include "common/text_numbers.h"
#include "jwk/jwk_translator.h"
#include "jww/figure_memory.h"

namespace morvane {

namespace {

constexpr std::size_t kHeaderFieldCount = 9;
// A scale this small (or zero, negative, unreadable) would blow every coordinate up.
constexpr Extended kSmallestScale = 1e-14L;

// Header block 2 is one text of comma-separated fields; all 200 bytes, zero bytes included,
// belong to it. Missing fields stay "0", and the ninth runs to the next comma or the block's end.
std::array<std::string, kHeaderFieldCount> SplitHeaderFields(std::string_view block) {
    std::array<std::string, kHeaderFieldCount> fields;
    fields.fill("0");
    std::string_view rest = block;
    for (auto& field : fields) {
        const auto comma = rest.find(',');
        if (comma == std::string_view::npos) {
            field = rest;
            break;
        }
        field = rest.substr(0, comma);
        rest = rest.substr(comma + 1);
        if (rest.empty()) break;
    }
    return fields;
}

// The raw text at each offset a text record can name (its pool offset is 16 bits): up to the
// first zero byte after it, or to the end of the pool. The lengths are found in one pass from the
// end, so that many records naming long texts cost no more than the pool's length.
class PoolTexts {
public:
    explicit PoolTexts(std::string_view pool) : pool_(pool), lengths_(std::min(pool.size(), kNamedOffsets)) {
        std::size_t end = pool.find('\0', lengths_.size());  // where the text running past the named offsets ends
        if (end == std::string_view::npos) end = pool.size();
        for (std::size_t i = lengths_.size(); i-- > 0;) {
            if (pool[i] == '\0') end = i;
            lengths_[i] = static_cast<std::uint32_t>(end - i);
        }
    }

    // Empty for an offset at or past the end of the pool.
    std::string_view At(std::size_t offset) const {
        if (offset >= lengths_.size()) return {};
        return pool_.substr(offset, lengths_[offset]);
    }

private:
    static constexpr std::size_t kNamedOffsets = std::size_t{1} << 16;
    std::string_view pool_;
    std::vector<std::uint32_t> lengths_;  // pools are at most 2^31 - 1 bytes
};

std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Reads the sections of one file into a cleared document, stopping at the first failure.
class JwkReader {
public:
    JwkReader(JwkFigure& doc, std::span<const std::uint8_t> bytes, const std::string& name)
        : doc_(doc), in_(bytes), name_(name) {}

    IoStatus Run() {
        if (!in_.Skip(kJwkHeaderBlockSize))
            return Failure(IoError::EndsEarly, Phrase(MessageId::JwkEndsInsideHeaderBlock, {"1"}));
        std::string block2;
        if (!in_.ReadString(block2, kJwkHeaderBlockSize)) {
            return Failure(IoError::EndsEarly, Phrase(MessageId::JwkEndsInsideHeaderBlock, {"2"}));
        }
        if (!ReadHeaderFields(block2)) return Failure(IoError::BadValue, MessageId::JwkScaleOutOfRange);
        if (!WithinMemoryBudget()) return status_;
        if (!FitsInFile(counts_.lines, kJwkLineSize, MessageId::JwkRecordLine)) return status_;
        ReadLines();
        if (!FitsInFile(counts_.arcs, kJwkArcSize, MessageId::JwkRecordArc)) return status_;
        ReadArcs();
        if (!FitsInFile(counts_.points, kJwkPointSize, MessageId::JwkRecordPoint)) return status_;
        ReadPoints();
        if (!FitsInFile(counts_.texts, kJwkTextSize, MessageId::JwkRecordText)) return status_;
        ReadTexts();
        if (!in_.ok()) return Failure(IoError::EndsEarly, MessageId::JwkEndsInsideRecord);
        if (!ReadTextPool()) return status_;
        return IoStatus::Success(name_);
    }

private:
    bool ReadHeaderFields(std::string_view block) {
        const auto fields = SplitHeaderFields(block);
        JwkHeader& h = doc_.header;
        counts_.lines = TextToInt(fields[0]);
        counts_.arcs = TextToInt(fields[1]);
        counts_.points = TextToInt(fields[2]);
        counts_.texts = TextToInt(fields[3]);
        h.textPoolSize = TextToInt(fields[7]);
        const std::optional<float> scale = TextToSingle(fields[8]);
        h.scale = scale.value_or(1);
        if (static_cast<Extended>(h.scale) <= kSmallestScale) h.scale = 1;
        return scale.has_value();
    }

    // Every text of the translation holds its own copy of the pooled text it names, so a small
    // file whose texts all name one long text would take gigabytes. What those copies will take
    // is counted from the records and the pool before any array is sized, and a figure whose
    // copies exceed its file's budget is refused (the header values stay). The records' own
    // translation is allowed beside the budget: it is bounded by the records the file holds,
    // though a translated record is larger than the file's (a point 63 bytes against 12), and
    // counting it against the budget would refuse plain large figures. A file whose sections do
    // not all fit is left to the reading, which says where it ends.
    bool WithinMemoryBudget() {
        ByteReader ahead = in_;
        const auto skip = [&ahead](std::int32_t count, std::size_t recordSize) {
            return count >= 0 && static_cast<std::size_t>(count) <= ahead.Remaining() / recordSize &&
                   ahead.Skip(static_cast<std::size_t>(count) * recordSize);
        };
        if (!skip(counts_.lines, kJwkLineSize) || !skip(counts_.arcs, kJwkArcSize) ||
            !skip(counts_.points, kJwkPointSize) || counts_.texts < 0) {
            return true;
        }
        const auto texts = static_cast<std::size_t>(counts_.texts);
        const std::span<const std::uint8_t> records = ahead.Peek(texts * kJwkTextSize);
        if (records.size() != texts * kJwkTextSize || !ahead.Skip(records.size())) return true;
        const auto poolSize = static_cast<std::size_t>(std::max(doc_.header.textPoolSize, 0));
        if (poolSize > ahead.Remaining()) return true;

        const std::uint64_t figure =
            TranslatedFigureBytes(static_cast<std::size_t>(counts_.lines), static_cast<std::size_t>(counts_.arcs),
                                  static_cast<std::size_t>(counts_.points), texts);
        std::uint64_t textBytes = 0;
        if (poolSize > 0 && texts > 0) {
            const PoolTexts pool(AsText(ahead.Peek(poolSize)));
            ByteReader record(records);
            for (std::size_t i = 0; i < texts; ++i) {
                record.Skip(kJwkTextPoolOffsetAt);
                textBytes += TranslatedTextBytes(pool.At(record.U16()));
                record.Skip(kJwkTextSize - kJwkTextPoolOffsetAt - 2);
            }
        }
        const std::uint64_t budget = figure + FigureMemoryBudget(in_.Size());
        const std::uint64_t need = figure + textBytes;
        if (need <= budget) return true;
        status_ = IoStatus::Failure(
            IoError::FigureTooLarge, name_, 0,
            Phrase(MessageId::JwkTextsTooLargeForMemory, {MegaBytes(need), MegaBytes(budget), MegaBytes(in_.Size()),
                                                          std::to_string(texts), MegaBytes(textBytes)}));
        return false;
    }

    // A count is checked against the bytes still left before its array is sized, so a damaged
    // header can neither exhaust memory nor make the reader run past the file.
    bool FitsInFile(std::int32_t count, std::size_t recordSize, MessageId what) {
        if (count < 0) {
            Failure(IoError::CountTooLarge, Phrase(MessageId::JwkCountNegative, {what, std::to_string(count)}));
            return false;
        }
        if (static_cast<std::size_t>(count) > in_.Remaining() / recordSize) {
            Failure(IoError::CountTooLarge,
                    Phrase(MessageId::JwkRecordsNeedMore,
                           {std::to_string(count), what, std::to_string(static_cast<std::size_t>(count) * recordSize),
                            std::to_string(in_.Remaining())}));
            return false;
        }
        return true;
    }

    void ReadLines() {
        doc_.lines.resize(static_cast<std::size_t>(counts_.lines));
        for (auto& line : doc_.lines) in_.ReadBlock(line);
    }

    void ReadArcs() {
        doc_.arcs.resize(static_cast<std::size_t>(counts_.arcs));
        for (auto& arc : doc_.arcs) {
            arc.centerX = in_.F32();
            arc.centerY = in_.F32();
            arc.radius = in_.F32();
            arc.flatness = static_cast<float>(static_cast<Extended>(in_.U16()) / 10000);
            arc.startAngle = AngleDegrees(in_.I32());
            arc.endAngle = AngleDegrees(in_.I32());
            arc.tiltAngle = AngleDegrees(in_.I32());
            arc.lineType = in_.U8();
            arc.color = in_.U8();
            arc.layerByte = in_.U8();
            arc.unused1 = in_.U8();
            arc.flags = in_.U8();
            arc.unused2 = in_.U8();
        }
    }

    // Stored as degrees x 65536; the integer is taken to single precision before the division.
    static float AngleDegrees(std::int32_t stored) {
        return static_cast<float>(static_cast<Extended>(static_cast<float>(stored)) / 65536);
    }

    void ReadPoints() {
        doc_.points.resize(static_cast<std::size_t>(counts_.points));
        for (auto& point : doc_.points) in_.ReadBlock(point);
    }

    void ReadTexts() {
        doc_.texts.resize(static_cast<std::size_t>(counts_.texts));
        for (auto& text : doc_.texts) {
            text.x1 = in_.F32();
            text.y1 = in_.F32();
            text.x2 = in_.F32();
            text.y2 = in_.F32();
            text.poolOffset = in_.U16();
            in_.Skip(2);
            text.textType = in_.U8();
            text.layerByte = in_.U8();
            text.flags = in_.U8();
            text.flagsHigh = in_.U8();
        }
    }

    // Each text runs from its offset to the first zero byte, or to the end of the pool when the
    // last text has none; an offset at or past the end of the pool gives the empty text.
    bool ReadTextPool() {
        const std::int32_t size = doc_.header.textPoolSize;
        if (size <= 0) return true;
        if (static_cast<std::size_t>(size) > in_.Remaining()) {
            Failure(IoError::CountTooLarge,
                    Phrase(MessageId::JwkTextPoolTooLarge, {std::to_string(size), std::to_string(in_.Remaining())}));
            return false;
        }
        const PoolTexts pool(AsText(in_.Peek(static_cast<std::size_t>(size))));
        for (auto& text : doc_.texts) text.text = StripControls(pool.At(static_cast<std::size_t>(text.poolOffset)));
        return true;
    }

    IoStatus Failure(IoError code, Phrase reason) {
        status_ = IoStatus::Failure(code, name_, in_.Offset(), std::move(reason));
        return status_;
    }

    // The record counts of the header, needed only while the sections are read.
    struct RecordCounts {
        std::int32_t lines = 0, arcs = 0, points = 0, texts = 0;
    };

    JwkFigure& doc_;
    RecordCounts counts_;
    ByteReader in_;
    const std::string& name_;
    IoStatus status_;
};

}  // namespace

void JwkFigure::Clear() {
    header = JwkHeader{};
    lines.clear();
    lines.shrink_to_fit();
    arcs.clear();
    arcs.shrink_to_fit();
    points.clear();
    points.shrink_to_fit();
    texts.clear();
    texts.shrink_to_fit();
    minX = minY = maxX = maxY = 0;
}

bool JwkFigure::IsJwkFile(const std::filesystem::path& path) {
    try {
        std::vector<std::uint8_t> prefix;
        if (!ReadFilePrefix(path, kJwkSignature.size(), prefix)) return false;
        const std::string_view text(reinterpret_cast<const char*>(prefix.data()), prefix.size());
        return text == kJwkSignature;
    } catch (const std::exception&) {
        return false;
    }
}

IoStatus JwkFigure::LoadFromFile(const std::filesystem::path& path) {
    std::string name;
    try {
        name = path.string();
        Clear();
        std::vector<std::uint8_t> bytes;
        if (IoStatus read = ReadFileBytes(path, bytes); !read) return read;
        return LoadFromBytes(bytes, name);
    } catch (const std::exception& e) {
        // Also a path that has no narrow form on this system.
        Clear();
        return IoStatus::Thrown(e, name, MessageId::CannotReadBecause);
    }
}

IoStatus JwkFigure::LoadFromBytes(std::span<const std::uint8_t> bytes, const std::string& name) {
    Clear();
    IoStatus status;
    try {
        status = JwkReader(*this, bytes, name).Run();
    } catch (const std::bad_alloc&) {
        status = IoStatus::Failure(IoError::OutOfMemory, name, 0, MessageId::NoMemoryForFigure);
    } catch (const std::exception& e) {
        status = IoStatus::Thrown(e, name);
    }
    return status;
}

}  // namespace morvane
