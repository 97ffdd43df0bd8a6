// The stamped copy of a .jws file (jws_stamped_copy.h): one walk over the file that follows the
// reader's reading of it and the writer's writing, patches what the writer changes in place and
// refuses where the writer would change a size or drop something.
//
// The source is read into chunks; the walk makes sure that the bytes it looks at are in the
// current chunk (Need), and when they are not, everything before the walk's position, which is
// final, goes to the sink and the rest is put in front of the next chunk. Chunks go to the sink
// whole, never copied again; for large files a reader thread reads ahead of the walk and a
// writer thread writes behind it (ChunkRing).
#include "jww/jws_stamped_copy.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "common/file_byte_reader.h"
#include "common/sjis_cleaning.h"
#include "common/utf16_cleaning.h"
#include "jww/jws_format.h"
#include "jww/jws_write_rules.h"

namespace morvane {

namespace {

// What the copy keeps track of to find the block definitions in use stays small: distinct
// insertion numbers of the main list below this, and this many distinct links between
// definitions. Beyond that the full road decides.
constexpr std::int64_t kMostInsertedNumber = std::int64_t{1} << 20;
constexpr std::size_t kMostBlockLinks = std::size_t{1} << 16;

constexpr std::size_t kLongestClassName = 11;  // "CDataSunpou"
constexpr std::size_t kDimensionFixedSize = kHeaderSize + kLineSize + kTextFixedSize;
constexpr std::size_t kDimensionAuxLinesSize = 2 + 2 * kLineSize;  // auxMode, auxLine1, auxLine2

// A chunk of the source: room for the end of the previous chunk that the walk still needs (an
// object cut by the chunk's edge, at most a chunk long), then the bytes read into it.
struct Chunk {
    std::uint8_t* bytes = nullptr;  // 2 x the chunk size
    std::size_t got = 0;            // bytes read, from the chunk size on
};

// The chunks' round: read from the source, walked, written to the sink, read again. For large
// files a reader thread reads ahead and a writer thread writes behind the walk, so that the
// system's copying into and out of the process overlaps the walk; otherwise the walk's own
// thread reads and writes in turn. Chunks are handed on whole, never copied.
template <class Cursor>
class ChunkRing {
public:
    ChunkRing(Cursor& in, ByteSink& sink, std::size_t chunkSize, bool threaded, JwsCopyMemory& memory)
        : in_(in), out_(sink, 4096), chunkSize_(chunkSize), threaded_(threaded) {
        chunks_.resize(threaded ? 4 : 2);
        const std::span<std::uint8_t* const> blocks = memory.Blocks(chunks_.size(), 2 * chunkSize);
        for (std::size_t i = 0; i < chunks_.size(); ++i) {
            chunks_[i].bytes = blocks[i];
            free_.push_back(&chunks_[i]);
        }
        if (!threaded_) return;
        reader_ = std::thread([this] { ReadLoop(); });
        try {
            writer_ = std::thread([this] { WriteLoop(); });
        } catch (...) {
            Stop();
            throw;
        }
    }
    // Stops both threads; chunks not yet written are dropped.
    ~ChunkRing() { Stop(); }
    ChunkRing(const ChunkRing&) = delete;
    ChunkRing& operator=(const ChunkRing&) = delete;

    std::size_t ChunkSize() const { return chunkSize_; }

    // The next chunk of the source, in order; nullptr when the source could not be read.
    Chunk* NextRead() {
        if (!threaded_) {
            Chunk* chunk = free_.back();
            free_.pop_back();
            return Read(*chunk) ? chunk : nullptr;
        }
        std::unique_lock lock(mutex_);
        readable_.wait(lock, [this] { return !read_.empty() || readFailed_; });
        if (read_.empty()) return nullptr;
        Chunk* chunk = read_.front();
        read_.pop_front();
        return chunk;
    }

    // Bytes [from, to) of chunk go to the sink after those sent before, and the chunk is read
    // into again afterwards; false once a write has failed.
    bool Send(Chunk* chunk, std::size_t from, std::size_t to) {
        if (!threaded_) {
            out_.Bytes(chunk->bytes + from, to - from);
            free_.push_back(chunk);
            return out_.ok();
        }
        {
            const std::lock_guard lock(mutex_);
            if (writeFailed_) {
                free_.push_back(chunk);
                return false;
            }
            sent_.push_back({chunk, from, to});
        }
        sendable_.notify_one();
        return true;
    }

    // Waits until everything sent is with the sink; false when any write failed.
    bool Finish() {
        if (!threaded_) return out_.Flush();
        {
            const std::lock_guard lock(mutex_);
            finishing_ = true;
        }
        sendable_.notify_one();
        writer_.join();
        return !writeFailed_;
    }

private:
    void Stop() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        freed_.notify_all();
        sendable_.notify_all();
        if (reader_.joinable()) reader_.join();
        if (writer_.joinable()) writer_.join();
    }

    struct Piece {
        Chunk* chunk;
        std::size_t from, to;
    };

    bool Read(Chunk& chunk) {
        chunk.got = std::min(chunkSize_, in_.Remaining());
        return in_.ReadBytes(chunk.bytes + chunkSize_, chunk.got);
    }

    void ReadLoop() {
        std::unique_lock lock(mutex_);
        while (in_.Remaining() > 0) {
            freed_.wait(lock, [this] { return stopping_ || !free_.empty(); });
            if (stopping_) return;
            Chunk* chunk = free_.back();
            free_.pop_back();
            lock.unlock();
            const bool ok = Read(*chunk);
            lock.lock();
            if (!ok) {
                readFailed_ = true;
                readable_.notify_one();
                return;
            }
            read_.push_back(chunk);
            readable_.notify_one();
        }
    }

    void WriteLoop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            sendable_.wait(lock, [this] { return stopping_ || finishing_ || !sent_.empty(); });
            if (stopping_) return;
            if (sent_.empty()) {  // finishing, and everything is written
                lock.unlock();
                const bool flushed = out_.Flush();
                lock.lock();
                writeFailed_ = writeFailed_ || !flushed;
                return;
            }
            const Piece piece = sent_.front();
            sent_.pop_front();
            lock.unlock();
            out_.Bytes(piece.chunk->bytes + piece.from, piece.to - piece.from);
            const bool ok = out_.ok();
            lock.lock();
            free_.push_back(piece.chunk);
            if (!ok) {  // the pieces still waiting are not written; the walk learns it at its next Send
                writeFailed_ = true;
                for (const Piece& waiting : sent_) free_.push_back(waiting.chunk);
                sent_.clear();
            }
            freed_.notify_one();
            if (!ok) return;
        }
    }

    Cursor& in_;      // used by the reader thread only, when there is one
    ByteWriter out_;  // used by the writer thread only, when there is one
    std::size_t chunkSize_;
    bool threaded_;
    std::vector<Chunk> chunks_;
    std::mutex mutex_;
    std::condition_variable readable_;  // for the walk: a chunk read, or a read failed
    std::condition_variable freed_;     // for the reader: a chunk to read into, or the end
    std::condition_variable sendable_;  // for the writer: a piece to write, the end of the file, or the end
    std::vector<Chunk*> free_;
    std::deque<Chunk*> read_;
    std::deque<Piece> sent_;
    bool stopping_ = false;
    bool finishing_ = false;
    bool readFailed_ = false;
    bool writeFailed_ = false;
    std::thread reader_;
    std::thread writer_;
};

// Which block definitions are used, found as the reader's MarkUsedBlocks finds them, from the
// insertion numbers the walk meets. The copy applies only when the writer's renumbering changes
// nothing: definition j has number j and every definition is used.
class BlockUse {
public:
    // An insertion of number n in the main list, before the definitions are known; false when
    // there are more numbers than kept track of.
    bool Inserted(std::int32_t n) {
        if (n >= kMostInsertedNumber) return false;
        if (static_cast<std::size_t>(n) >= roots_.size()) roots_.resize(static_cast<std::size_t>(n) + 1, false);
        roots_[static_cast<std::size_t>(n)] = true;
        return true;
    }
    // The largest number the main list inserts (-1 when none).
    std::int64_t LargestInserted() const { return static_cast<std::int64_t>(roots_.size()) - 1; }

    void BeginDefinition() { pending_.clear(); }
    void Links(std::int32_t to) { pending_.push_back(to); }
    // false when there are more distinct links than kept track of.
    bool EndDefinition(std::int32_t from) {
        std::sort(pending_.begin(), pending_.end());
        pending_.erase(std::unique(pending_.begin(), pending_.end()), pending_.end());
        if (links_.size() + pending_.size() > kMostBlockLinks) return false;
        for (const std::int32_t to : pending_) links_.emplace_back(from, to);
        return true;
    }

    // True when every one of the definitions 0 .. count-1 is reached from the main list.
    bool AllUsed(std::size_t count) const {
        std::vector<bool> reached(count, false);
        std::vector<std::int32_t> pending;
        const auto reach = [&](std::int32_t d) {
            if (d < 0 || static_cast<std::size_t>(d) >= count || reached[static_cast<std::size_t>(d)]) return;
            reached[static_cast<std::size_t>(d)] = true;
            pending.push_back(d);
        };
        for (std::size_t n = 0; n < roots_.size(); ++n) {
            if (roots_[n]) reach(static_cast<std::int32_t>(n));
        }
        while (!pending.empty()) {
            const std::int32_t from = pending.back();
            pending.pop_back();
            auto link = std::lower_bound(links_.begin(), links_.end(), std::make_pair(from, INT32_MIN));
            for (; link != links_.end() && link->first == from; ++link) reach(link->second);
        }
        return std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
    }

private:
    std::vector<bool> roots_;                                   // by number: inserted by the main list
    std::vector<std::pair<std::int32_t, std::int32_t>> links_;  // (definition, number it inserts), sorted
    std::vector<std::int32_t> pending_;                         // numbers the current definition inserts
};

// One walk over the source from its first byte. Every step returns false once the copy is
// refused or has failed; outcome_ says which.
template <class Cursor>
class StampedCopyWalk {
public:
    StampedCopyWalk(std::uint64_t size, ChunkRing<Cursor>& ring, const JwsWriteOptions& options)
        : size_(size),
          ring_(ring),
          options_(options),
          from_(ring.ChunkSize()),
          filled_(ring.ChunkSize()),
          pos_(ring.ChunkSize()) {}

    JwsCopyOutcome Walk();

private:
    // The window over the source.
    bool Need(std::size_t n) { return n <= filled_ - pos_ || Refill(n); }
    bool Refill(std::size_t n);
    // Source bytes from the walk's position to the end.
    std::uint64_t Left() const { return size_ - (chunkOffset_ + pos_ - ring_.ChunkSize()); }
    // A value at offset from the walk's position, inside what Need made available.
    template <class T>
    T ValueAt(std::size_t offset) const {
        ByteReader fields(std::span<const std::uint8_t>(chunk_ + pos_, filled_ - pos_));
        fields.Skip(offset);
        T value{};
        fields.ReadBlock(value);
        return value;
    }
    template <class T>
    void PatchAt(std::size_t offset, const T& value) {
        if (offset + sizeof(T) <= filled_ - pos_) std::memcpy(chunk_ + pos_ + offset, &value, sizeof(T));
    }
    // The n bytes at offset from the walk's position, empty when Need did not make them available.
    std::span<std::uint8_t> Ahead(std::size_t offset, std::size_t n) {
        if (offset + n > filled_ - pos_) return {};
        return std::span<std::uint8_t>(chunk_ + pos_ + offset, n);
    }
    std::string_view TextAt(std::size_t offset, std::size_t n) const {
        return std::string_view(reinterpret_cast<const char*>(chunk_ + pos_ + offset), n);
    }

    bool Header();
    bool Count(std::int64_t& count);
    bool Objects(std::int64_t count, std::int32_t definition);
    bool Tag(std::int32_t& kind);
    std::int32_t KindOfClass(std::int64_t index) const;
    bool Entity(std::int32_t kind, std::int32_t definition);
    struct PatchedHeader {
        HeaderAttributes source;   // as read
        HeaderAttributes written;  // as the writer writes it
    };
    template <std::int32_t kKind>
    PatchedHeader PatchHeader(std::size_t at);
    template <std::int32_t kKind>
    bool WithOptionalPart();
    bool Point() { return WithOptionalPart<kKindPoint>(); }
    bool Insertion(std::int32_t definition);
    bool TextFields(bool entityText);
    bool TextField(bool imageReference);
    bool Definitions();
    bool DefinitionTag();
    bool Definition(std::int32_t position);
    bool RestOfFile();

    bool Refuse(JwsCopyRefusal why) {
        if (outcome_.result == JwsCopyResult::Copied) outcome_ = {JwsCopyResult::NotApplicable, why, {}};
        return false;
    }
    bool Fail(IoError code, std::string reason) {
        if (outcome_.result == JwsCopyResult::Copied) {
            outcome_ = {JwsCopyResult::Failed, JwsCopyRefusal::None,
                        IoStatus::Failure(code, {}, size_ - Left(), std::move(reason))};
        }
        return false;
    }

    std::uint64_t size_;
    ChunkRing<Cursor>& ring_;
    JwsWriteOptions options_;
    JwsCopyOutcome outcome_;

    Chunk* current_ = nullptr;
    std::uint8_t* chunk_ = nullptr;  // current_'s bytes
    std::size_t from_ = 0;           // chunk_[from_, filled_) holds source bytes
    std::size_t filled_ = 0;
    std::size_t pos_ = 0;            // the walk's position in chunk_; the bytes before it are final
    std::uint64_t chunkOffset_ = 0;  // the source offset of chunk_[ChunkSize()]

    std::int32_t version_ = 0;
    // The writer's numbering, which a copy must equal: the index each class (by kind code, 8
    // for block definitions) received, 0 while not yet written, and the next index.
    std::array<std::int64_t, kKindBlockDef + 1> classIndex_{};
    std::int64_t next_ = 1;
    std::int64_t definitions_ = 0;
    BlockUse blockUse_;
    bool sawTempImageReference_ = false;
    std::string imageSectionStart_;  // the first bytes after the last definition
};

template <class Cursor>
bool StampedCopyWalk<Cursor>::Refill(std::size_t n) {
    if (n > Left()) return Refuse(JwsCopyRefusal::Unreadable);
    const std::size_t room = ring_.ChunkSize();
    if (n > room) return Refuse(JwsCopyRefusal::LargeText);
    Chunk* next = ring_.NextRead();
    if (next == nullptr) return Fail(IoError::ReadError, "read error");
    const std::size_t kept = filled_ - pos_;  // below n, so within the room before the new bytes
    if (kept > 0) std::memcpy(next->bytes + room - kept, chunk_ + pos_, kept);
    if (current_ != nullptr && !ring_.Send(current_, from_, pos_)) {
        return Fail(IoError::WriteFailed, "the output took fewer bytes than given");
    }
    chunkOffset_ += current_ != nullptr ? filled_ - room : 0;
    current_ = next;
    chunk_ = next->bytes;
    from_ = pos_ = room - kept;
    filled_ = room + next->got;
    return true;
}

template <class Cursor>
JwsCopyOutcome StampedCopyWalk<Cursor>::Walk() {
    std::int64_t count = 0;
    if (!Header() || !Count(count) || !Objects(count, -1) || !Definitions()) return outcome_;
    if (!blockUse_.AllUsed(static_cast<std::size_t>(definitions_))) {
        Refuse(JwsCopyRefusal::UnusedBlockDefinition);
        return outcome_;
    }
    if (!RestOfFile()) return outcome_;
    if (sawTempImageReference_ && !KeepsTempImageReferences(version_, imageSectionStart_)) {
        Refuse(JwsCopyRefusal::ImageReference);
        return outcome_;
    }
    if (current_ != nullptr && !ring_.Send(current_, from_, pos_)) {
        Fail(IoError::WriteFailed, "the output took fewer bytes than given");
        return outcome_;
    }
    current_ = nullptr;
    if (!ring_.Finish()) Fail(IoError::WriteFailed, "the output took fewer bytes than given");
    return outcome_;
}

// The header is copied but for its filler, which the writer always writes as full stops.
template <class Cursor>
bool StampedCopyWalk<Cursor>::Header() {
    if (!Need(kJwsHeaderSize)) return false;
    version_ = ValueAt<std::int32_t>(kJwsSignatureSize + kJwsFillerSize);
    if (version_ < kFirstVersionWithPenWidth || AdjustedVersion(version_) != version_) {
        return Refuse(JwsCopyRefusal::Version);
    }
    std::memset(chunk_ + pos_ + kJwsSignatureSize, kJwsFillerByte, kJwsFillerSize);
    pos_ += kJwsHeaderSize;
    return true;
}

template <class Cursor>
bool StampedCopyWalk<Cursor>::Count(std::int64_t& count) {
    if (!Need(2)) return false;
    const auto shortCount = ValueAt<std::uint16_t>(0);
    if (shortCount != kLongCountMarker) {
        count = shortCount;
        pos_ += 2;
        return true;
    }
    if (!Need(6)) return false;
    count = ValueAt<std::int32_t>(2);
    if (count < 0) return Refuse(JwsCopyRefusal::Unreadable);
    if (count < kLongCountMarker) return Refuse(JwsCopyRefusal::LengthForm);
    pos_ += 6;
    return true;
}

// definition: the 0-based block definition the objects belong to, -1 for the main list.
template <class Cursor>
bool StampedCopyWalk<Cursor>::Objects(std::int64_t count, std::int32_t definition) {
    for (std::int64_t i = 0; i < count; ++i) {
        std::int32_t kind = kKindNone;
        if (!Tag(kind) || !Entity(kind, definition)) return false;
        ++next_;
    }
    return true;
}

// Without branches: in a file of mixed kinds the kind of the next object is no better guessed
// than at random.
template <class Cursor>
std::int32_t StampedCopyWalk<Cursor>::KindOfClass(std::int64_t index) const {
    std::int32_t kind = kKindNone;
    for (std::int32_t k = kKindLine; k <= kKindBlock; ++k) {
        kind |= (classIndex_[static_cast<std::size_t>(k)] == index ? k : 0);
    }
    return index > 0 ? kind : kKindNone;  // 0 marks a class not yet written
}

// A class tag as the reader takes it, which must be the one the writer writes for that kind: the
// class in full the first time, with the version as its schema number, and afterwards a reference
// to the index it received, in the short form below 0x7FFF.
template <class Cursor>
bool StampedCopyWalk<Cursor>::Tag(std::int32_t& kind) {
    if (!Need(2)) return false;
    const auto tag = ValueAt<std::uint16_t>(0);
    if (tag == kNewClassTag) {
        if (!Need(6)) return false;
        const auto schema = ValueAt<std::uint16_t>(2);
        const auto length = ValueAt<std::uint16_t>(4);
        if (length > kLongestClassName) return Refuse(JwsCopyRefusal::UnknownClass);
        if (!Need(6 + std::size_t{length})) return false;
        const std::string_view name = TextAt(6, length);
        kind = kKindNone;
        for (std::int32_t k = kKindLine; k <= kKindBlock; ++k) {
            if (name == kJwsClassNames[static_cast<std::size_t>(k)]) kind = k;
        }
        if (kind == kKindNone) return Refuse(JwsCopyRefusal::UnknownClass);
        auto& index = classIndex_[static_cast<std::size_t>(kind)];
        if (index != 0 || schema != (static_cast<std::uint32_t>(version_) & 0xFFFFu)) {
            return Refuse(JwsCopyRefusal::ClassTag);
        }
        index = next_++;
        pos_ += 6 + std::size_t{length};
        return true;
    }
    if (tag == kLongClassRefTag) {
        if (!Need(6)) return false;
        const auto value = ValueAt<std::uint32_t>(2);
        const std::int64_t index = value & ~kLongClassRefBit;
        kind = KindOfClass(index);
        if (kind == kKindNone) return Refuse(JwsCopyRefusal::UnknownClass);
        if (index < kLongClassRefTag || (value & kLongClassRefBit) == 0) return Refuse(JwsCopyRefusal::ClassTag);
        pos_ += 6;
        return true;
    }
    kind = KindOfClass(static_cast<std::int64_t>(tag) - kClassRefBase);
    if (kind == kKindNone) return Refuse(JwsCopyRefusal::UnknownClass);
    pos_ += 2;
    return true;
}

// Stamps and normalises the header at offset `at` from the walk's position, in place, as plain
// numbers read from and written to their places in the chunk.
template <class Cursor>
template <std::int32_t kKind>
typename StampedCopyWalk<Cursor>::PatchedHeader StampedCopyWalk<Cursor>::PatchHeader(std::size_t at) {
    const std::span<std::uint8_t> bytes = Ahead(at, kHeaderSize);
    PatchedHeader header{};
    if (bytes.size() != kHeaderSize) return header;  // never: Need made the header available
    std::uint8_t* const b = bytes.data();
    const auto get = [b](std::size_t offset, auto& value) { std::memcpy(&value, b + offset, sizeof value); };
    const auto put = [b](std::size_t offset, const auto value) { std::memcpy(b + offset, &value, sizeof value); };
    HeaderAttributes& source = header.source;
    get(offsetof(JwwEntityHeader, penStyle), source.penStyle);
    get(offsetof(JwwEntityHeader, penColor), source.penColor);
    get(offsetof(JwwEntityHeader, penWidth), source.penWidth);
    get(offsetof(JwwEntityHeader, layer), source.layer);
    get(offsetof(JwwEntityHeader, layerGroup), source.layerGroup);
    header.written = NormalizedAttributes(kKind, source, version_, options_);
    const HeaderAttributes& w = header.written;
    put(offsetof(JwwEntityHeader, curveAttr), std::uint32_t{1});
    put(offsetof(JwwEntityHeader, penStyle), w.penStyle);
    put(offsetof(JwwEntityHeader, penColor), w.penColor);
    put(offsetof(JwwEntityHeader, penWidth), w.penWidth);
    put(offsetof(JwwEntityHeader, layer), w.layer);
    put(offsetof(JwwEntityHeader, layerGroup), w.layerGroup);
    return header;
}

template <class Cursor>
bool StampedCopyWalk<Cursor>::Entity(std::int32_t kind, std::int32_t definition) {
    switch (kind) {
        case kKindLine:
            if (!Need(kLineSize)) return false;
            PatchHeader<kKindLine>(0);
            pos_ += kLineSize;
            return true;
        case kKindArc:
            if (!Need(kArcSize)) return false;
            PatchHeader<kKindArc>(0);
            pos_ += kArcSize;
            return true;
        case kKindPoint: return Point();
        case kKindText:
            if (!Need(kTextFixedSize)) return false;
            PatchHeader<kKindText>(0);
            pos_ += kTextFixedSize;
            return TextFields(true);
        case kKindDimension:
            if (!Need(kDimensionFixedSize)) return false;
            PatchHeader<kKindDimension>(0);
            PatchHeader<kKindLine>(kHeaderSize);
            PatchHeader<kKindText>(kHeaderSize + kLineSize);
            pos_ += kDimensionFixedSize;
            if (!TextFields(false)) return false;
            if (version_ < kFirstVersionWithDimensionAux) return true;
            if (!Need(kDimensionAuxLinesSize)) return false;
            PatchHeader<kKindLine>(2);
            PatchHeader<kKindLine>(2 + kLineSize);
            pos_ += kDimensionAuxLinesSize;
            return Point() && Point() && Point() && Point();
        case kKindSolid: return WithOptionalPart<kKindSolid>();
        case kKindBlock: return Insertion(definition);
        default: return false;
    }
}

// A point carries its code part when its pen style is 100, a solid its colour when its pen
// colour is 10: so as it is read, and so it must be written.
template <std::int32_t kKind>
bool CarriesOptionalPart(const HeaderAttributes& header) {
    if constexpr (kKind == kKindPoint) return header.penStyle == kPointCodePenStyle;
    return header.penColor == kOwnColorPenColor;
}

template <class Cursor>
template <std::int32_t kKind>
bool StampedCopyWalk<Cursor>::WithOptionalPart() {
    constexpr std::size_t kFixedSize = kKind == kKindPoint ? kPointSize : kSolidSize;
    constexpr std::size_t kOptionalSize = kKind == kKindPoint ? kPointCodeSize : sizeof(JwwSolid::color);
    if (!Need(kFixedSize)) return false;
    const PatchedHeader header = PatchHeader<kKind>(0);
    const bool optional = CarriesOptionalPart<kKind>(header.source);
    if (optional != CarriesOptionalPart<kKind>(header.written)) return Refuse(JwsCopyRefusal::OptionalPart);
    const std::size_t size = optional ? kFixedSize + kOptionalSize : kFixedSize;
    if (!Need(size)) return false;
    pos_ += size;
    return true;
}

// The writer puts 0 for a number no definition has. Inside a definition the count of definitions
// is known; in the main list it is not yet, and a positive number must turn out to be one of
// the definitions.
template <class Cursor>
bool StampedCopyWalk<Cursor>::Insertion(std::int32_t definition) {
    if (!Need(kBlockSize)) return false;
    PatchHeader<kKindBlock>(0);
    constexpr std::size_t kNumberAt = offsetof(JwwBlockInsertion, blockNumber);
    const auto number = ValueAt<std::int32_t>(kNumberAt);
    if (definition < 0) {
        if (number < 0) {
            PatchAt(kNumberAt, std::int32_t{0});
        } else if (!blockUse_.Inserted(number)) {
            return Refuse(JwsCopyRefusal::ManyBlockInsertions);
        }
    } else if (number < 0 || number >= definitions_) {
        PatchAt(kNumberAt, std::int32_t{0});
    } else {
        blockUse_.Links(number);
    }
    pos_ += kBlockSize;
    return true;
}

template <class Cursor>
bool StampedCopyWalk<Cursor>::TextFields(bool entityText) {
    return TextField(false) && TextField(entityText);
}

// A text field in either form, which must be in the form and length form the writer uses, and
// which neither the reader's nor the writer's cleaning may change.
template <class Cursor>
bool StampedCopyWalk<Cursor>::TextField(bool imageReference) {
    if (!Need(1)) return false;
    std::size_t prefix = 1;
    std::uint64_t length = ValueAt<std::uint8_t>(0);
    TextForm form = TextForm::Ansi;
    if (length == kLongTextByte) {
        if (!Need(3)) return false;
        const auto word = ValueAt<std::uint16_t>(1);
        prefix = 3;
        length = word;
        if (word == kUnicodeTextMarker) {
            form = TextForm::Unicode;
            if (!Need(4)) return false;
            prefix = 4;
            length = ValueAt<std::uint8_t>(3);
            if (length == kLongTextByte) {
                if (!Need(6)) return false;
                prefix = 6;
                length = ValueAt<std::uint16_t>(4);
                if (length == kLongTextMarker) {
                    if (!Need(10)) return false;
                    prefix = 10;
                    length = ValueAt<std::uint32_t>(6);
                }
            }
        } else if (word == kLongTextMarker) {
            if (!Need(7)) return false;
            prefix = 7;
            length = ValueAt<std::uint32_t>(3);
        }
    }
    // The writer's length forms: a byte below 255, a 16-bit length below 0xFFFE, else 32 bits.
    const std::size_t lengthForm = length < kLongTextByte ? 1 : length < kUnicodeTextMarker ? 3 : 7;
    if (prefix != (form == TextForm::Unicode ? 3 + lengthForm : lengthForm)) return Refuse(JwsCopyRefusal::LengthForm);
    const std::uint64_t bytes = form == TextForm::Unicode ? 2 * length : length;
    if (prefix + bytes > Left()) return Refuse(JwsCopyRefusal::Unreadable);
    if (!Need(prefix + static_cast<std::size_t>(bytes))) return false;
    const std::string_view text = TextAt(prefix, static_cast<std::size_t>(bytes));
    const bool unchanged = form == TextForm::Unicode ? IsUnchangedByCleaningUtf16(text) : IsUnchangedByCleaning(text);
    if (!unchanged) return Refuse(JwsCopyRefusal::TextCleaned);
    if (imageReference && IsTempImageReference(text, form)) sawTempImageReference_ = true;
    pos_ += prefix + static_cast<std::size_t>(bytes);
    return true;
}

template <class Cursor>
bool StampedCopyWalk<Cursor>::Definitions() {
    if (!Count(definitions_)) return false;
    // An insertion of the main list whose number no definition has would have been written as 0.
    if (blockUse_.LargestInserted() > 0 && blockUse_.LargestInserted() >= definitions_) {
        return Refuse(JwsCopyRefusal::BlockNumbering);
    }
    for (std::int64_t j = 0; j < definitions_; ++j) {
        if (!Definition(static_cast<std::int32_t>(j))) return false;
    }
    return true;
}

// The reader takes any tag before a definition; the writer writes CDataList's.
template <class Cursor>
bool StampedCopyWalk<Cursor>::DefinitionTag() {
    auto& index = classIndex_[kKindBlockDef];
    const std::string_view name = kJwsClassNames[kKindBlockDef];
    if (index == 0) {
        if (!Need(6 + name.size())) return false;
        if (ValueAt<std::uint16_t>(0) != kNewClassTag ||
            ValueAt<std::uint16_t>(2) != (static_cast<std::uint32_t>(version_) & 0xFFFFu) ||
            ValueAt<std::uint16_t>(4) != name.size() || TextAt(6, name.size()) != name) {
            return Refuse(JwsCopyRefusal::ClassTag);
        }
        index = next_++;
        pos_ += 6 + name.size();
        return true;
    }
    if (index < kLongClassRefTag) {
        if (!Need(2)) return false;
        if (ValueAt<std::uint16_t>(0) != kClassRefBase + index) return Refuse(JwsCopyRefusal::ClassTag);
        pos_ += 2;
        return true;
    }
    if (!Need(6)) return false;
    if (ValueAt<std::uint16_t>(0) != kLongClassRefTag ||
        ValueAt<std::uint32_t>(2) != static_cast<std::uint32_t>(index) + kLongClassRefBit) {
        return Refuse(JwsCopyRefusal::ClassTag);
    }
    pos_ += 6;
    return true;
}

template <class Cursor>
bool StampedCopyWalk<Cursor>::Definition(std::int32_t position) {
    if (!DefinitionTag() || !Need(kBlockDefFixedSize)) return false;
    PatchHeader<kKindBlockDef>(0);
    if (ValueAt<std::int32_t>(offsetof(JwwBlockDefinitionFixed, number)) != position) {
        return Refuse(JwsCopyRefusal::BlockNumbering);
    }
    if ((ValueAt<std::uint32_t>(offsetof(JwwBlockDefinitionFixed, stamp)) & kLongStampBit) != 0) {
        return Refuse(JwsCopyRefusal::LongStamp);
    }
    pos_ += kBlockDefFixedSize;
    std::int64_t count = 0;
    if (!TextField(false) || !Count(count)) return false;
    ++next_;  // the definition object, before its entities
    blockUse_.BeginDefinition();
    if (!Objects(count, position)) return false;
    return blockUse_.EndDefinition(position) || Refuse(JwsCopyRefusal::ManyBlockInsertions);
}

// What follows the last definition is written back as it was read (the image section from
// version 700 on), and nothing where there is nothing: the copy is at the file's own version.
template <class Cursor>
bool StampedCopyWalk<Cursor>::RestOfFile() {
    if (Left() == 0) return true;
    const std::size_t start = std::min<std::size_t>(4, Left());
    if (!Need(start)) return false;
    imageSectionStart_.assign(TextAt(0, start));
    while (Left() > 0) {
        pos_ = filled_;
        if (Left() > 0 && !Refill(1)) return false;
    }
    return true;
}

template <class Cursor>
JwsCopyOutcome CopyFrom(Cursor& in, ByteSink& sink, const JwsWriteOptions& options, const JwsCopyTuning& tuning,
                        JwsCopyMemory* memory) {
    // No larger than the file, which then fits in one chunk: the chunks of a small file come from
    // memory the process already has instead of pages the system must provide afresh each time.
    const std::size_t chunkSize =
        std::max(std::min<std::size_t>(tuning.chunkSize, in.Size()), JwsCopyTuning::kSmallestChunk);
    JwsCopyMemory own;
    ChunkRing<Cursor> ring(in, sink, chunkSize, in.Size() > tuning.threadsFrom, memory != nullptr ? *memory : own);
    return StampedCopyWalk<Cursor>(in.Size(), ring, options).Walk();
}

}  // namespace

std::string_view DescribeRefusal(JwsCopyRefusal refusal) {
    switch (refusal) {
        case JwsCopyRefusal::None: return "none";
        case JwsCopyRefusal::Unreadable: return "the file does not read completely";
        case JwsCopyRefusal::Version: return "a version whose headers or number the writer changes";
        case JwsCopyRefusal::UnknownClass: return "a class tag the reader skips";
        case JwsCopyRefusal::ClassTag: return "a class tag the writer writes otherwise";
        case JwsCopyRefusal::LengthForm: return "a count or text length in a longer form than needed";
        case JwsCopyRefusal::TextCleaned: return "a text that cleaning changes";
        case JwsCopyRefusal::LargeText: return "a text longer than a chunk";
        case JwsCopyRefusal::ImageReference: return "a \"^@BM%temp%\" image reference the writer shortens";
        case JwsCopyRefusal::OptionalPart: return "an optional part the writer adds or drops";
        case JwsCopyRefusal::LongStamp: return "a block definition stamp in the 64-bit form";
        case JwsCopyRefusal::BlockNumbering: return "block numbers the writer changes";
        case JwsCopyRefusal::UnusedBlockDefinition: return "a block definition that no insertion reaches";
        case JwsCopyRefusal::ManyBlockInsertions: return "more block insertion numbers than kept track of";
    }
    return "unknown";
}

std::span<std::uint8_t* const> JwsCopyMemory::Blocks(std::size_t count, std::size_t size) {
    if (size > size_) {  // larger blocks for all: the old ones go
        blocks_.clear();
        pointers_.clear();
        size_ = size;
    }
    while (blocks_.size() < count) {
        blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(size_));
        pointers_.push_back(blocks_.back().get());
    }
    return std::span<std::uint8_t* const>(pointers_.data(), count);
}

JwsCopyOutcome WriteStampedCopy(ByteSource& source, ByteSink& sink, const JwsWriteOptions& options,
                                const JwsCopyTuning& tuning, JwsCopyMemory* memory) {
    if (const std::span<const std::uint8_t> held = source.Held(); held.size() == source.Size()) {
        return WriteStampedCopy(held, sink, options, tuning, memory);
    }
    try {
        FileByteReader in(JwsCopyTuning::kSmallestChunk);  // the chunks are read past its window
        in.Open(source);
        return CopyFrom(in, sink, options, tuning, memory);
    } catch (const std::exception& e) {  // allocation, a thread that cannot start
        return {JwsCopyResult::Failed, JwsCopyRefusal::None, IoStatus::Thrown(e, {})};
    }
}

JwsCopyOutcome WriteStampedCopy(std::span<const std::uint8_t> source, ByteSink& sink, const JwsWriteOptions& options,
                                const JwsCopyTuning& tuning, JwsCopyMemory* memory) {
    try {
        ByteReader in(source);
        return CopyFrom(in, sink, options, tuning, memory);
    } catch (const std::exception& e) {
        return {JwsCopyResult::Failed, JwsCopyRefusal::None, IoStatus::Thrown(e, {})};
    }
}

}  // namespace morvane
