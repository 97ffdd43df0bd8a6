// The stamped copy of a .jws file (jws_stamped_copy.h): a walk over the file that follows the
// reader's reading of it (jws_grammar.h) and the writer's writing, patches what the writer
// changes in place, writes the writer's class tags and counts where they differ from the file's,
// leaves out the block definitions the writer leaves out, and refuses where the writer would
// change a size.
//
// The source is read into chunks; the walk makes sure that the bytes it looks at are in the
// current chunk (Need), and when they are not, everything before the walk's position, which is
// final, goes to the sink and the rest is put in front of the next chunk. What goes to the sink
// are pieces of the chunks, handed on whole and never copied again, and the few bytes of a tag
// or count written otherwise than the file has them; for large files a reader thread reads
// ahead of the walk and a writer thread writes behind it (ChunkRing).
//
// A first walk takes the block numbering as it stands (definition j numbered j, all in use) and
// notes the numbers the insertions name; when at the end the writer's numbering turns out to be
// another, a second walk writes the file with it (BlockPlan).
#include "jww/jws_stamped_copy.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "common/file_byte_reader.h"
#include "common/sjis_cleaning.h"
#include "common/utf16_cleaning.h"
#include "jws_figure_memory.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_format.h"
#include "jww/jws_grammar.h"

namespace morvane {

namespace {

// What the copy keeps track of to number the block definitions stays small: this many
// definitions when the writer renumbers them, distinct insertion numbers of the main list outside
// 0 .. kMostNumberedRoot, and distinct links between definitions. Beyond that the full road
// decides.
constexpr std::size_t kMostRenumberedDefinitions = std::size_t{1} << 16;
constexpr std::int64_t kMostNumberedRoot = std::int64_t{1} << 20;
constexpr std::size_t kMostOtherRoots = std::size_t{1} << 12;
constexpr std::size_t kMostBlockLinks = std::size_t{1} << 16;

// Where the fields lie in a file with pen widths (wide) or without: what the layout of any such
// version says of sizes and offsets.
constexpr JwsLayout WidthLayout(bool wide) { return JwsLayout(wide ? kFirstVersionWithPenWidth : 0); }

// A run of bytes that goes to the sink: of the chunk's bytes, or of its extra bytes (a tag or a
// count written otherwise than the file has it).
struct Piece {
    bool extra;
    std::size_t from;
    std::size_t size;
};

// A chunk of the source: room for the end of the previous chunk that the walk still needs (an
// object cut by the chunk's edge, at most a chunk long), then the bytes read into it; and what
// of it goes to the sink.
struct Chunk {
    std::uint8_t* bytes = nullptr;  // 2 x the chunk size
    std::size_t got = 0;            // bytes read, from the chunk size on
    std::vector<Piece> pieces;
    std::vector<std::uint8_t> extra;
};

// The chunks' round: read from the source, walked, their pieces written to the sink, read again.
// For large files a reader thread reads ahead and a writer thread writes behind the walk, so that
// the system's copying into and out of the process overlaps the walk; otherwise the walk's own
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

    // The next chunk of the source, in order, without pieces; nullptr when the source could not be
    // read.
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

    // The chunk's pieces go to the sink after those sent before, and the chunk is read into
    // again afterwards; false once a write has failed.
    bool Send(Chunk* chunk) {
        if (!threaded_) {
            WritePieces(*chunk);
            free_.push_back(chunk);
            return out_.ok();
        }
        {
            const std::lock_guard lock(mutex_);
            if (writeFailed_) {
                Free(chunk);
                return false;
            }
            sent_.push_back(chunk);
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

    bool Read(Chunk& chunk) {
        chunk.got = std::min(chunkSize_, in_.Remaining());
        return in_.ReadBytes(chunk.bytes + chunkSize_, chunk.got);
    }

    void WritePieces(Chunk& chunk) {
        for (const Piece& piece : chunk.pieces) {
            out_.Bytes((piece.extra ? chunk.extra.data() : chunk.bytes) + piece.from, piece.size);
        }
        chunk.pieces.clear();
        chunk.extra.clear();
    }

    // Under the mutex: the chunk's pieces are dropped and it is read into again.
    void Free(Chunk* chunk) {
        chunk->pieces.clear();
        chunk->extra.clear();
        free_.push_back(chunk);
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
            Chunk* chunk = sent_.front();
            sent_.pop_front();
            lock.unlock();
            WritePieces(*chunk);
            const bool ok = out_.ok();
            lock.lock();
            free_.push_back(chunk);
            if (!ok) {  // the chunks still waiting are not written; the walk learns it at its next Send
                writeFailed_ = true;
                for (Chunk* waiting : sent_) Free(waiting);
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
    std::condition_variable sendable_;  // for the writer: a chunk to write, the end of the file, or the end
    std::vector<Chunk*> free_;
    std::deque<Chunk*> read_;
    std::deque<Chunk*> sent_;
    bool stopping_ = false;
    bool finishing_ = false;
    bool readFailed_ = false;
    bool writeFailed_ = false;
    std::thread reader_;
    std::thread writer_;
};

// The numbers the block insertions name, as the first walk meets them: those of the main list,
// and the distinct ones each definition's own insertions name (its links).
class BlockNumbers {
public:
    // An insertion of number n in the main list; false when there are more numbers than kept.
    bool Root(std::int32_t n) {
        largestRoot_ = std::max<std::int64_t>(largestRoot_, n);
        if (n >= 0 && n < kMostNumberedRoot) {
            if (static_cast<std::size_t>(n) >= roots_.size()) roots_.resize(static_cast<std::size_t>(n) + 1, false);
            roots_[static_cast<std::size_t>(n)] = true;
            return true;
        }
        if (std::find(otherRoots_.begin(), otherRoots_.end(), n) == otherRoots_.end()) otherRoots_.push_back(n);
        return otherRoots_.size() <= kMostOtherRoots;
    }
    std::int64_t LargestRoot() const { return largestRoot_; }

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

    // The definitions the roots reach, directly or through other definitions, of count numbered
    // as find says (ReachBlockDefinitions).
    template <class Find>
    std::vector<bool> Reached(std::size_t count, Find&& find) const {
        std::vector<bool> reached(count, false);
        ReachBlockDefinitions(
            find,
            [this](const auto& reach) {
                for (std::size_t n = 0; n < roots_.size(); ++n) {
                    if (roots_[n]) reach(static_cast<std::int32_t>(n));
                }
                for (const std::int32_t n : otherRoots_) reach(n);
            },
            [this](std::size_t j, const auto& reach) {
                const auto from = static_cast<std::int32_t>(j);
                auto link = std::lower_bound(links_.begin(), links_.end(), std::make_pair(from, INT32_MIN));
                for (; link != links_.end() && link->first == from; ++link) reach(link->second);
            },
            [&reached](std::size_t j) {
                if (reached[j]) return false;
                reached[j] = true;
                return true;
            });
        return reached;
    }

private:
    std::vector<bool> roots_;  // by number: inserted by the main list
    std::vector<std::int32_t> otherRoots_;
    std::int64_t largestRoot_ = -1;
    std::vector<std::pair<std::int32_t, std::int32_t>> links_;  // (definition, number it inserts), sorted
    std::vector<std::int32_t> pending_;                         // numbers the current definition inserts
};

// The writer's numbering of the block definitions, for the second walk: which are written, and
// the number every insertion and definition is written with.
class BlockPlan {
public:
    BlockPlan(std::vector<std::int32_t> numbers, const std::vector<bool>& reached)
        : first_(numbers.size(), [&numbers](std::size_t j) { return numbers[j]; }), usedIndex_(numbers.size(), -1) {
        for (std::size_t j = 0; j < reached.size(); ++j) {
            if (reached[j]) usedIndex_[j] = static_cast<std::int32_t>(used_++);
        }
    }
    // The position among the written definitions, -1 for a definition left out.
    std::int32_t UsedIndex(std::size_t j) const { return usedIndex_[j]; }
    std::size_t UsedCount() const { return used_; }
    std::int32_t WrittenNumber(std::int32_t number) const {
        const std::size_t found = first_.Find(number);
        if (found == FirstDefinitionIndex::kNone) return WrittenBlockNumber(number, false, false, 0);
        return WrittenBlockNumber(number, true, usedIndex_[found] >= 0, usedIndex_[found]);
    }

private:
    FirstDefinitionIndex first_;
    std::vector<std::int32_t> usedIndex_;
    std::size_t used_ = 0;
};

// What the first walk leaves for the second: why it must run, or why neither can.
struct FirstWalkResult {
    JwsCopyOutcome outcome;
    std::optional<BlockPlan> plan;  // set when the second walk is to run with it
};

// One walk over the source from its first byte. Without a plan (the first walk) it writes the
// block numbers as they stand; with one, as the plan says. Every step returns false once the
// copy is refused or has failed; outcome_ says which. Given a count, it writes nothing and
// counts the entity headers as CountUnstamped does.
template <class Cursor>
class StampedCopyWalk {
public:
    StampedCopyWalk(std::uint64_t size, ChunkRing<Cursor>& ring, const JwsWriteOptions& options, const BlockPlan* plan,
                    StampCount* count = nullptr)
        : size_(size),
          ring_(ring),
          options_(options),
          plan_(plan),
          count_(count),
          from_(ring.ChunkSize()),
          filled_(ring.ChunkSize()),
          pos_(ring.ChunkSize()),
          writing_(count == nullptr) {}

    FirstWalkResult Walk();

private:
    // The window over the source.
    bool Need(std::size_t n) { return n <= filled_ - pos_ || Refill(n); }
    bool Refill(std::size_t n);
    // Skips n bytes of the source, however many chunks they take.
    bool Skip(std::uint64_t n);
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
    std::string_view TextAt(std::size_t offset, std::size_t n) const {
        return std::string_view(reinterpret_cast<const char*>(chunk_ + pos_ + offset), n);
    }
    // The fields at the walk's position, for the grammar's readers of counts and text lengths.
    auto Fields() {
        return [this](std::size_t offset, auto& value) {
            if (!Need(offset + sizeof value)) return false;
            value = ValueAt<std::remove_reference_t<decltype(value)>>(offset);
            return true;
        };
    }

    // The output: the bytes from from_ to the walk's position go to the sink unless omitted.
    void KeepPending() {
        if (writing_ && pos_ > from_) current_->pieces.push_back({false, from_, pos_ - from_});
        from_ = pos_;
    }
    // The n source bytes at the walk's position go to the sink as `written` instead; the walk
    // moves past them.
    bool Replace(std::uint64_t n, std::span<const std::uint8_t> written) {
        KeepPending();
        if (writing_) {
            current_->pieces.push_back({true, current_->extra.size(), written.size()});
            current_->extra.insert(current_->extra.end(), written.begin(), written.end());
        }
        const bool writing = std::exchange(writing_, false);
        const bool skipped = Skip(n);
        writing_ = writing;
        from_ = pos_;
        return skipped;
    }
    // The tag or count at the walk's position, of n bytes, as the writer writes it.
    bool WriteAs(std::size_t n, std::span<const std::uint8_t> written) {
        if (written.size() != n) return Replace(n, written);
        std::memcpy(chunk_ + pos_, written.data(), n);
        pos_ += n;
        return true;
    }
    // From here on the walk writes or leaves out what it walks.
    void Writing(bool writing) {
        KeepPending();
        writing_ = writing;
    }

    bool Header();
    // A count; size, when given, receives its size in the file.
    bool Count(std::int64_t& count, std::size_t* size = nullptr);
    bool Objects(std::int64_t count, std::int32_t definition);
    bool Tag(std::int32_t& kind);
    // The walk's code for each kind, and for files with and without pen widths: where the fields
    // lie is then known at compile time.
    template <class Visit>
    decltype(auto) WithWidth(Visit&& visit) {
        return read_.HasPenWidth() ? visit(std::true_type{}) : visit(std::false_type{});
    }
    bool Entity(std::int32_t kind, std::int32_t definition) {
        return read_.HasPenWidth() ? Entity<true>(kind, definition) : Entity<false>(kind, definition);
    }
    template <bool kWide>
    bool Entity(std::int32_t kind, std::int32_t definition) {
        return VisitKind(
            kind, [this, definition](auto k) { return this->template Body<decltype(k)::value, kWide>(definition); });
    }
    template <std::int32_t kKind, bool kWide>
    bool Body(std::int32_t definition);
    struct PatchedHeader {
        HeaderAttributes source;   // as read
        HeaderAttributes written;  // as the writer writes it
    };
    // Both run for every header, and a call costs as much as their work: always inline.
    template <std::int32_t kKind, bool kWide>
    [[gnu::always_inline]] inline PatchedHeader PatchHeader();
    template <std::int32_t kKind, bool kWide>
    [[gnu::always_inline]] inline bool Record();
    template <bool kWide>
    bool Dimension() {
        return [this]<std::size_t... I>(std::index_sequence<I...>) {
            return (this->template DimensionPartAt<I, kWide>() && ...);
        }
        (std::make_index_sequence<kDimensionParts.size()>{});
    }
    template <std::size_t kPart, bool kWide>
    bool DimensionPartAt();
    template <bool kWide>
    bool Insertion(std::int32_t definition);

    bool TextField(bool imageReference);
    bool UnusualTextField(const TextLength& length, std::uint64_t field, bool& walkedPast);
    bool Definitions();
    bool DefinitionTag();
    bool Definition(std::int32_t position);
    bool RestOfFile();

    // Where the writer writes otherwise: in a definition met by the first walk, which may turn
    // out to be left out, the refusal waits for the end, and the walk goes on without writing
    // (true); anywhere else the copy is refused (false).
    bool Deny(JwsCopyRefusal why) {
        if (plan_ != nullptr || definition_ < 0) return Refuse(why);
        if (deferred_.first == JwsCopyRefusal::None) deferred_ = {why, definition_};
        Survey();
        return true;
    }
    // The first walk writes no more: the second one will.
    void Survey() {
        Writing(false);
        surveying_ = true;
    }
    // One more entity header counted, as stamped as the last one read.
    void CountHeader() {
        ++count_->entities;
        if (!headerStamped_) ++count_->unstamped;
    }
    bool Refuse(JwsCopyRefusal why) {
        if (outcome_.result == JwsCopyResult::Copied) outcome_ = {JwsCopyResult::NotApplicable, why, {}};
        return false;
    }
    bool Fail(IoError code, MessageId reason) {
        if (outcome_.result == JwsCopyResult::Copied) {
            outcome_ = {JwsCopyResult::Failed, JwsCopyRefusal::None,
                        IoStatus::Failure(code, {}, size_ - Left(), reason)};
        }
        return false;
    }
    // After the first walk: whether the writer numbers the definitions as they stand, and else
    // the plan for the second.
    FirstWalkResult Numbering();
    bool Reach(std::vector<bool>& reached);
    bool PlanAhead();

    std::uint64_t size_;
    ChunkRing<Cursor>& ring_;
    JwsWriteOptions options_;
    const BlockPlan* plan_;
    StampCount* count_;              // when counting
    bool headerStamped_ = false;     // the last header's curve attribute, counted
    bool dimensionStamped_ = false;  // the last dimension's own
    JwsCopyOutcome outcome_;

    Chunk* current_ = nullptr;
    std::uint8_t* chunk_ = nullptr;  // current_'s bytes
    std::size_t from_ = 0;           // chunk_[from_, pos_) goes to the sink next, unless left out
    std::size_t filled_ = 0;         // chunk_[.., filled_) holds source bytes
    std::size_t pos_ = 0;            // the walk's position in chunk_; the bytes before it are final
    std::uint64_t chunkOffset_ = 0;  // the source offset of chunk_[ChunkSize()]
    bool writing_;                   // what is walked goes to the sink
    bool surveying_ = false;         // the first walk goes on only to number the definitions

    JwsLayout read_{0};     // the file's layout
    JwsLayout written_{0};  // the written version's
    // The reader's numbering of what is in the file, and the writer's of what is written.
    ClassNumbering readNumbering_;
    ClassNumbering writtenNumbering_;
    std::int64_t definitions_ = 0;
    std::int32_t definition_ = -1;  // the 0-based definition being walked, -1 in the main list
    BlockNumbers blockNumbers_;
    std::vector<std::int32_t> numbers_;  // the definitions' numbers, while few enough
    bool numberedInOrder_ = true;        // definition j has number j
    bool tooManyNumbers_ = false;        // more than tracked: no renumbering then
    std::pair<JwsCopyRefusal, std::int32_t> deferred_{JwsCopyRefusal::None, -1};  // and its definition
    // Where the main list's insertions lie in a file the chunk holds whole, and their numbers.
    std::vector<std::pair<std::size_t, std::int32_t>> mainInsertions_;
    std::optional<BlockPlan> ownPlan_;  // made by PlanAhead
    bool sawTempImageReference_ = false;
    std::string imageSectionStart_;  // the first bytes after the last definition
    FigureMemory memory_;            // what the reader would take for the figure
};

template <class Cursor>
bool StampedCopyWalk<Cursor>::Refill(std::size_t n) {
    if (n > Left()) return Refuse(JwsCopyRefusal::Unreadable);
    const std::size_t room = ring_.ChunkSize();
    if (n > room) return Refuse(JwsCopyRefusal::LargeText);
    Chunk* next = ring_.NextRead();
    if (next == nullptr) return Fail(IoError::ReadError, MessageId::SourceReadFailed);
    const std::size_t kept = filled_ - pos_;  // below n, so within the room before the new bytes
    if (kept > 0) std::memcpy(next->bytes + room - kept, chunk_ + pos_, kept);
    if (current_ != nullptr) {
        KeepPending();
        if (!ring_.Send(current_)) return Fail(IoError::WriteFailed, MessageId::OutputTookFewerBytes);
    }
    chunkOffset_ += current_ != nullptr ? filled_ - room : 0;
    current_ = next;
    chunk_ = next->bytes;
    from_ = pos_ = room - kept;
    filled_ = room + next->got;
    return true;
}

template <class Cursor>
bool StampedCopyWalk<Cursor>::Skip(std::uint64_t n) {
    if (n > Left()) return Refuse(JwsCopyRefusal::Unreadable);
    while (n > filled_ - pos_) {
        n -= filled_ - pos_;
        pos_ = filled_;
        if (!Refill(1)) return false;
    }
    pos_ += static_cast<std::size_t>(n);
    return true;
}

template <class Cursor>
FirstWalkResult StampedCopyWalk<Cursor>::Walk() {
    std::int64_t count = 0;
    if (!Header() || !Count(count) || !Objects(count, -1) || !Definitions()) return {outcome_, {}};
    memory_.Text(static_cast<std::size_t>(Left()));
    // A figure the reader refuses for the memory it would take is not written by the full road.
    if (!FigureMemory::Refusal(memory_.Need(), static_cast<std::size_t>(size_)).Empty()) {
        Refuse(JwsCopyRefusal::Unreadable);
        return {outcome_, {}};
    }
    if (plan_ == nullptr && count_ == nullptr) {
        FirstWalkResult numbering = Numbering();
        if (numbering.plan || !numbering.outcome.Copied()) return numbering;
    }
    if (!RestOfFile()) return {outcome_, {}};
    if (sawTempImageReference_ && !KeepsTempImageReferences(written_, imageSectionStart_)) {
        Refuse(JwsCopyRefusal::ImageReference);
        return {outcome_, {}};
    }
    KeepPending();
    if (current_ != nullptr && !ring_.Send(current_)) {
        Fail(IoError::WriteFailed, MessageId::OutputTookFewerBytes);
        return {outcome_, {}};
    }
    current_ = nullptr;
    if (!ring_.Finish()) Fail(IoError::WriteFailed, MessageId::OutputTookFewerBytes);
    return {outcome_, {}};
}

// Which definitions the insertions met reach; false, the copy refused, when there are too many
// definitions to find them by number.
template <class Cursor>
bool StampedCopyWalk<Cursor>::Reach(std::vector<bool>& reached) {
    const auto count = static_cast<std::size_t>(definitions_);
    if (numberedInOrder_) {
        reached = blockNumbers_.Reached(count, [count](std::int32_t number) {
            return number >= 0 && static_cast<std::size_t>(number) < count ? static_cast<std::size_t>(number)
                                                                           : FirstDefinitionIndex::kNone;
        });
        return true;
    }
    if (tooManyNumbers_) return Refuse(JwsCopyRefusal::ManyBlocks);
    const FirstDefinitionIndex first(count, [this](std::size_t j) { return numbers_[j]; });
    reached = blockNumbers_.Reached(count, [&first](std::int32_t number) { return first.Find(number); });
    return true;
}

template <class Cursor>
FirstWalkResult StampedCopyWalk<Cursor>::Numbering() {
    std::vector<bool> reached;
    if (!Reach(reached)) return {outcome_, {}};
    const auto [why, where] = deferred_;
    if (why != JwsCopyRefusal::None && reached[static_cast<std::size_t>(where)]) {
        Refuse(why);
        return {outcome_, {}};
    }
    const bool inOrder = numberedInOrder_ && blockNumbers_.LargestRoot() < definitions_;
    const bool allReached = std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
    if (inOrder && allReached && !surveying_) return {outcome_, {}};  // written as it stands
    if (tooManyNumbers_) {
        Refuse(JwsCopyRefusal::ManyBlocks);
        return {outcome_, {}};
    }
    return {outcome_, BlockPlan(std::move(numbers_), reached)};
}

// A file the chunk holds whole: its definitions are walked first without writing, to number
// them, and the insertions of the main list already walked are given their numbers; then the
// walk writes the definitions with that plan. Nothing of the file has gone to the sink yet.
template <class Cursor>
bool StampedCopyWalk<Cursor>::PlanAhead() {
    KeepPending();
    const std::size_t countAt = pos_;
    const ClassNumbering readNumbering = readNumbering_;
    const FigureMemory memory = memory_;
    surveying_ = true;
    Writing(false);
    if (!Count(definitions_)) return false;
    tooManyNumbers_ = static_cast<std::size_t>(definitions_) > kMostRenumberedDefinitions;
    if (!tooManyNumbers_) numbers_.reserve(static_cast<std::size_t>(definitions_));
    for (std::int64_t j = 0; j < definitions_; ++j) {
        if (!Definition(static_cast<std::int32_t>(j))) return false;
    }
    definition_ = -1;
    std::vector<bool> reached;
    if (!Reach(reached)) return false;
    if (tooManyNumbers_) return Refuse(JwsCopyRefusal::ManyBlocks);
    plan_ = &ownPlan_.emplace(std::move(numbers_), reached);
    for (const auto& [at, number] : mainInsertions_) {
        const std::int32_t written = plan_->WrittenNumber(number);
        std::memcpy(chunk_ + at, &written, sizeof written);
    }
    pos_ = from_ = countAt;
    readNumbering_ = readNumbering;
    memory_ = memory;
    surveying_ = false;
    writing_ = true;
    return true;
}

// The header is copied but for its filler, which the writer always writes as full stops, and its
// version, which it writes as it adjusts it.
template <class Cursor>
bool StampedCopyWalk<Cursor>::Header() {
    if (!Need(kJwsHeaderSize)) return false;
    constexpr std::size_t kVersionAt = kJwsSignatureSize + kJwsFillerSize;
    read_ = JwsLayout(ValueAt<std::int32_t>(kVersionAt));
    written_ = JwsLayout(AdjustedVersion(read_.Version()));
    if (read_.HasPenWidth() != written_.HasPenWidth()) return Refuse(JwsCopyRefusal::Version);
    std::memset(chunk_ + pos_ + kJwsSignatureSize, kJwsFillerByte, kJwsFillerSize);
    PatchAt(kVersionAt, written_.Version());
    pos_ += kJwsHeaderSize;
    return true;
}

// A count, in the writer's form when it is written.
template <class Cursor>
bool StampedCopyWalk<Cursor>::Count(std::int64_t& count, std::size_t* sizeInFile) {
    std::size_t size = 0;
    if (!ReadCountField(Fields(), count, size)) return false;
    if (sizeInFile != nullptr) *sizeInFile = size;
    if (count < 0) return Refuse(JwsCopyRefusal::Unreadable);
    if (writing_ && size != WrittenCountSize(static_cast<std::uint64_t>(count)) && !Deny(JwsCopyRefusal::LengthForm)) {
        return false;
    }
    pos_ += size;
    return true;
}

// definition: the 0-based block definition the objects belong to, -1 for the main list.
template <class Cursor>
bool StampedCopyWalk<Cursor>::Objects(std::int64_t count, std::int32_t definition) {
    memory_.BeginSection(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count;) {
        std::int32_t kind = kKindNone;
        if (!Tag(kind)) return false;
        if (kind == kKindNone) continue;  // a class tag the reader skips: the next tag follows
        if (!Entity(kind, definition)) return false;
        memory_.Element(kind);
        readNumbering_.CountObject();
        if (writing_) writtenNumbering_.CountObject();
        ++i;
    }
    return true;
}

// A class tag as the reader takes it (kind: kKindNone for one that names no kind), written as the
// writer writes the tag of that kind: the class in full the first time in what is written, with
// the written version's schema number, and afterwards a reference to the index it received.
template <class Cursor>
bool StampedCopyWalk<Cursor>::Tag(std::int32_t& kind) {
    if (!Need(kShortRefSize)) return false;
    const auto tag = ValueAt<std::uint16_t>(0);
    std::size_t size = kShortRefSize;
    switch (FormOfTag(tag)) {
        case TagForm::ShortRef: {
            kind = readNumbering_.EntityKindOf(ShortRefIndex(tag));
            // The usual case: the reference the writer writes.
            const std::int64_t index = writtenNumbering_.IndexOf(kind);  // 0 for no kind
            if (writing_ && index != 0 && tag == kClassRefBase + index) {
                pos_ += kShortRefSize;
                return true;
            }
            break;
        }
        case TagForm::LongRef:
            if (!Need(kLongRefSize)) return false;
            kind = readNumbering_.EntityKindOf(LongRefIndex(ValueAt<std::uint32_t>(2)));
            size = kLongRefSize;
            break;
        case TagForm::NewClass: {
            if (!Need(kNewClassTagSize)) return false;
            const auto length = ValueAt<std::uint16_t>(4);
            size = kNewClassTagSize + length;
            if (length > kLongestClassName) {
                kind = kKindNone;
                if (!Skip(size)) return false;
                readNumbering_.Introduce(kKindNone);
                return !writing_ || Deny(JwsCopyRefusal::UnknownClass);
            }
            if (!Need(size)) return false;
            kind = EntityKindOfClass(TextAt(kNewClassTagSize, length));
            readNumbering_.Introduce(kind);
            break;
        }
    }
    if (kind == kKindNone) {
        if (!Skip(size)) return false;
        return !writing_ || Deny(JwsCopyRefusal::UnknownClass);
    }
    if (!writing_) {
        pos_ += size;
        return true;
    }
    return WriteAs(size, WrittenClassTag(kind, written_, writtenNumbering_).View());
}

// Stamps and normalises the header at the walk's position, in place.
// What is not written keeps its bytes: a later walk over them reads them as the file has them.
template <class Cursor>
template <std::int32_t kKind, bool kWide>
typename StampedCopyWalk<Cursor>::PatchedHeader StampedCopyWalk<Cursor>::PatchHeader() {
    constexpr JwsLayout kFields = WidthLayout(kWide);
    std::uint8_t* const bytes = chunk_ + pos_;
    PatchedHeader header{AttributesAt(bytes, kFields), {}};
    if (!writing_) {
        if (count_ != nullptr) {
            std::uint32_t curveAttr = 0;
            header_bytes::Get(bytes, offsetof(JwwEntityHeader, curveAttr), curveAttr);
            headerStamped_ = curveAttr == kFigureCurveAttribute;
            CountHeader();
        }
        return header;
    }
    header.written = NormalizedAttributes<kKind>(header.source, written_, options_);
    std::memcpy(bytes + offsetof(JwwEntityHeader, curveAttr), &kFigureCurveAttribute, sizeof kFigureCurveAttribute);
    PutAttributes(bytes, kFields, header.written);
    return header;
}

template <class Cursor>
template <std::int32_t kKind, bool kWide>
bool StampedCopyWalk<Cursor>::Body(std::int32_t definition) {
    if constexpr (kKind == kKindDimension) {
        return Dimension<kWide>();
    } else if constexpr (kKind == kKindBlock) {
        return Insertion<kWide>(definition);
    } else {
        if (!Record<kKind, kWide>()) return false;
        // The text of a text entity is the one field whose image references the writer rewrites.
        for (std::size_t field = 0; field < RuleOf(kKind).textFields; ++field) {
            if (!TextField(kKind == kKindText && field == 1)) return false;
        }
        return true;
    }
}

// A fixed part and its optional part, which the file carries when its header as read says so and
// the writer when its header as written does: the two must agree.
template <class Cursor>
template <std::int32_t kKind, bool kWide>
bool StampedCopyWalk<Cursor>::Record() {
    constexpr KindRule kRule = RuleOf(kKind);
    constexpr std::size_t kFixed = WidthLayout(kWide).FileSize(kRule.fixedSize);
    if (!Need(kFixed)) return false;
    const PatchedHeader header = PatchHeader<kKind, kWide>();
    std::size_t size = kFixed;
    if constexpr (kRule.optional != OptionalPart::None) {
        const HeaderAttributes& source = header.source;
        const bool optional = CarriesOptionalPart(kKind, source.penStyle, source.penColor);
        if (writing_ && optional != CarriesOptionalPart(kKind, header.written.penStyle, header.written.penColor) &&
            !Deny(JwsCopyRefusal::OptionalPart)) {
            return false;
        }
        if (optional) size += kRule.optionalSize;
        if (!Need(size)) return false;
    }
    pos_ += size;
    return true;
}

template <class Cursor>
template <std::size_t kPart, bool kWide>
bool StampedCopyWalk<Cursor>::DimensionPartAt() {
    constexpr DimensionPart kThePart = kDimensionParts[kPart];
    if (kThePart.aux && !read_.HasDimensionAux()) {
        // The reader gives the auxiliary lines and points the dimension's own header.
        if (count_ != nullptr && kThePart.type != DimensionPartType::AuxMode) {
            headerStamped_ = dimensionStamped_;
            CountHeader();
        }
        return true;
    }
    if constexpr (kThePart.type == DimensionPartType::Header) {
        constexpr std::size_t kSize = WidthLayout(kWide).HeaderSize();
        if (!Need(kSize)) return false;
        PatchHeader<kThePart.kind, kWide>();
        dimensionStamped_ = headerStamped_;
        pos_ += kSize;
        return true;
    } else if constexpr (kThePart.type == DimensionPartType::AuxMode) {
        if (!Need(sizeof(JwwDimension::auxMode))) return false;
        pos_ += sizeof(JwwDimension::auxMode);
        return true;
    } else if constexpr (kThePart.type == DimensionPartType::Text) {
        // Its text is not a text entity's: an image reference in it stays.
        return Record<kThePart.kind, kWide>() && TextField(false) && TextField(false);
    } else {
        return Record<kThePart.kind, kWide>();
    }
}

// An insertion's number as the writer writes it: with a plan, as it says; without, definition j
// is taken for number j, which holds when Numbering finds so at the end. The writer puts 0 for a
// number no definition has: inside a definition the count of definitions is known; in the main
// list it is not yet, and a positive number must turn out to be one of the definitions.
template <class Cursor>
template <bool kWide>
bool StampedCopyWalk<Cursor>::Insertion(std::int32_t definition) {
    constexpr JwsLayout kFields = WidthLayout(kWide);
    if (!Need(kFields.FixedSize(kKindBlock))) return false;
    PatchHeader<kKindBlock, kWide>();
    constexpr std::size_t numberAt = kFields.FieldOffset(offsetof(JwwBlockInsertion, blockNumber));
    const auto number = ValueAt<std::int32_t>(numberAt);
    if (count_ != nullptr) {
        // Counting: no number is written.
    } else if (plan_ != nullptr) {
        if (writing_) PatchAt(numberAt, plan_->WrittenNumber(number));
    } else if (definition < 0) {
        if (writing_ && number < 0) PatchAt(numberAt, std::int32_t{0});
        if (!blockNumbers_.Root(number)) return Refuse(JwsCopyRefusal::ManyBlocks);
        if (size_ <= ring_.ChunkSize()) mainInsertions_.emplace_back(pos_ + numberAt, number);
    } else {
        if (writing_ && (number < 0 || number >= definitions_)) PatchAt(numberAt, std::int32_t{0});
        blockNumbers_.Links(number);
    }
    pos_ += kFields.FixedSize(kKindBlock);
    return true;
}

// A text field in either form, which the writer writes in the same length form and which neither
// the reader's nor the writer's cleaning may change.
template <class Cursor>
bool StampedCopyWalk<Cursor>::TextField(bool imageReference) {
    TextLength length;
    if (!ReadTextLength(Fields(), length)) return false;
    const std::uint64_t field = length.prefix + length.Bytes();
    memory_.Text(static_cast<std::size_t>(length.Bytes()));
    // Out of the usual case, a text written, in the writer's form, that the chunk holds:
    if (!writing_ || field > filled_ - pos_ || length.prefix != WrittenTextLengthSize(length.units, length.form)) {
        bool walkedPast = false;
        if (!UnusualTextField(length, field, walkedPast)) return false;
        if (walkedPast) return true;
    }
    const std::string_view text = TextAt(length.prefix, static_cast<std::size_t>(length.Bytes()));
    const bool unchanged =
        length.form == TextForm::Unicode ? IsUnchangedByCleaningUtf16(text) : IsUnchangedByCleaning(text);
    if (!unchanged && !Deny(JwsCopyRefusal::TextCleaned)) return false;
    if (writing_ && imageReference && IsTempImageReference(text, length.form)) sawTempImageReference_ = true;
    pos_ += static_cast<std::size_t>(field);
    return true;
}

// A text field of `field` bytes not written, or not in the writer's form, or not yet in the chunk:
// false when the walk stops; walkedPast when it is not written and the walk is past it, else the
// chunk holds it.
template <class Cursor>
bool StampedCopyWalk<Cursor>::UnusualTextField(const TextLength& length, std::uint64_t field, bool& walkedPast) {
    if (field > Left()) return Refuse(JwsCopyRefusal::Unreadable);
    if (writing_ && length.prefix != WrittenTextLengthSize(length.units, length.form) &&
        !Deny(JwsCopyRefusal::LengthForm)) {
        return false;
    }
    if (writing_ && field > ring_.ChunkSize() && !Deny(JwsCopyRefusal::LargeText)) return false;
    walkedPast = !writing_;
    return walkedPast ? Skip(field) : Need(static_cast<std::size_t>(field));
}

template <class Cursor>
bool StampedCopyWalk<Cursor>::Definitions() {
    if (plan_ == nullptr && count_ == nullptr && size_ <= ring_.ChunkSize() && !PlanAhead()) return false;
    if (plan_ == nullptr) {
        if (!Count(definitions_)) return false;
        // An insertion of the main list whose number no definition has is written as 0.
        if (blockNumbers_.LargestRoot() >= definitions_) Survey();
        tooManyNumbers_ = static_cast<std::size_t>(definitions_) > kMostRenumberedDefinitions;
        if (!tooManyNumbers_) numbers_.reserve(static_cast<std::size_t>(definitions_));
    } else {
        // Written: the number of the definitions in use, in the writer's form.
        std::size_t size = 0;
        if (!Count(definitions_, &size)) return false;
        pos_ -= size;  // the count's bytes are in the chunk
        std::array<std::uint8_t, 6> written;
        if (!WriteAs(size,
                     std::span(written).first(PutCount(static_cast<std::uint32_t>(plan_->UsedCount()), written)))) {
            return false;
        }
    }
    memory_.Definitions(static_cast<std::size_t>(definitions_));
    for (std::int64_t j = 0; j < definitions_; ++j) {
        if (!Definition(static_cast<std::int32_t>(j))) return false;
    }
    definition_ = -1;
    Writing(count_ == nullptr && (plan_ != nullptr || !surveying_));
    return true;
}

// The reader takes any tag before a definition; the writer writes CDataList's.
template <class Cursor>
bool StampedCopyWalk<Cursor>::DefinitionTag() {
    if (!Need(kShortRefSize)) return false;
    std::size_t size = kShortRefSize;
    switch (FormOfTag(ValueAt<std::uint16_t>(0))) {
        case TagForm::ShortRef: break;
        case TagForm::LongRef: size = kLongRefSize; break;
        case TagForm::NewClass:
            if (!Need(kNewClassTagSize)) return false;
            size = kNewClassTagSize + ValueAt<std::uint16_t>(4);
            readNumbering_.Introduce(kKindNone);
            break;
    }
    if (!writing_) return Skip(size);
    const ClassTagBytes written = WrittenClassTag(kKindBlockDef, written_, writtenNumbering_);
    if (size <= ring_.ChunkSize() && !Need(size)) return false;
    return WriteAs(size, written.View());
}

template <class Cursor>
bool StampedCopyWalk<Cursor>::Definition(std::int32_t position) {
    definition_ = position;
    const bool kept = plan_ == nullptr ? !surveying_ : plan_->UsedIndex(static_cast<std::size_t>(position)) >= 0;
    Writing(count_ == nullptr && kept);
    if (!DefinitionTag() || !Need(read_.FixedSize(kKindBlockDef))) return false;
    WithWidth([this](auto wide) { this->template PatchHeader<kKindBlockDef, decltype(wide)::value>(); });
    const std::size_t numberAt = read_.FieldOffset(offsetof(JwwBlockDefinitionFixed, number));
    const auto number = ValueAt<std::int32_t>(numberAt);
    if (plan_ != nullptr) {
        if (writing_) PatchAt(numberAt, plan_->UsedIndex(static_cast<std::size_t>(position)));
    } else {
        if (number != position) {
            numberedInOrder_ = false;
            Survey();
        }
        if (!tooManyNumbers_) numbers_.push_back(number);
    }
    const bool longStamp =
        (ValueAt<std::uint32_t>(read_.FieldOffset(offsetof(JwwBlockDefinitionFixed, stamp))) & kLongStampBit) != 0;
    pos_ += read_.FixedSize(kKindBlockDef);
    if (longStamp) {
        if (writing_ && !Deny(JwsCopyRefusal::LongStamp)) return false;
        if (!Skip(kLongStampSize)) return false;
    }
    std::int64_t count = 0;
    if (!TextField(false) || !Count(count)) return false;
    readNumbering_.CountObject();  // the definition object, before its entities
    if (writing_) writtenNumbering_.CountObject();
    blockNumbers_.BeginDefinition();
    if (!Objects(count, position)) return false;
    return plan_ != nullptr || count_ != nullptr || blockNumbers_.EndDefinition(position) ||
           Refuse(JwsCopyRefusal::ManyBlocks);
}

// What follows the last definition is written back as it was read (the image section from
// version 700 on), and nothing where there is nothing: the copy is at the file's own version.
template <class Cursor>
bool StampedCopyWalk<Cursor>::RestOfFile() {
    if (Left() == 0) return true;
    const std::size_t start = std::min<std::size_t>(sizeof(std::uint32_t), Left());
    if (!Need(start)) return false;
    imageSectionStart_.assign(TextAt(0, start));
    return Skip(Left());
}

// open(in) opens the source afresh in the optional cursor in, for each walk.
template <class Cursor, class Open>
JwsCopyOutcome CopyFrom(Open&& open, RestartableSink& sink, const JwsWriteOptions& options, const JwsCopyTuning& tuning,
                        JwsCopyMemory* memory, StampCount* count = nullptr) {
    JwsCopyMemory own(0);  // for this copy only: no larger than it needs
    JwsCopyMemory& chunks = memory != nullptr ? *memory : own;
    std::optional<BlockPlan> plan;
    for (;;) {
        std::optional<Cursor> in;
        open(in);
        // No larger than the file, which then fits in one chunk: the chunks of a small file come
        // from memory the process already has instead of pages the system must provide afresh.
        const std::size_t chunkSize =
            std::max(std::min<std::size_t>(tuning.chunkSize, in->Size()), JwsCopyTuning::kSmallestChunk);
        FirstWalkResult result;
        {
            ChunkRing<Cursor> ring(*in, sink, chunkSize, in->Size() > tuning.threadsFrom, chunks);
            result = StampedCopyWalk<Cursor>(in->Size(), ring, options, plan ? &*plan : nullptr, count).Walk();
        }
        if (!result.plan || plan) return result.outcome;
        plan = std::move(result.plan);
        sink.StartOver();  // what the first walk wrote, with the definitions as they stood
    }
}

}  // namespace

MessageId RefusalMessage(JwsCopyRefusal refusal) {
    switch (refusal) {
        case JwsCopyRefusal::None: return MessageId::CopyRefusalNone;
        case JwsCopyRefusal::Unreadable: return MessageId::CopyRefusalUnreadable;
        case JwsCopyRefusal::Version: return MessageId::CopyRefusalVersion;
        case JwsCopyRefusal::UnknownClass: return MessageId::CopyRefusalUnknownClass;
        case JwsCopyRefusal::LengthForm: return MessageId::CopyRefusalLengthForm;
        case JwsCopyRefusal::TextCleaned: return MessageId::CopyRefusalTextCleaned;
        case JwsCopyRefusal::ImageReference: return MessageId::CopyRefusalImageReference;
        case JwsCopyRefusal::OptionalPart: return MessageId::CopyRefusalOptionalPart;
        case JwsCopyRefusal::LongStamp: return MessageId::CopyRefusalLongStamp;
        case JwsCopyRefusal::LargeText: return MessageId::CopyRefusalLargeText;
        case JwsCopyRefusal::ManyBlocks: return MessageId::CopyRefusalManyBlocks;
    }
    return MessageId::CopyRefusalNone;
}

std::span<std::uint8_t* const> JwsCopyMemory::Blocks(std::size_t count, std::size_t size) {
    if (size > size_) {  // larger blocks for all: the old ones go
        blocks_.clear();
        pointers_.clear();
        size_ = std::max(size, least_);
    }
    while (blocks_.size() < count) {
        blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(size_));
        pointers_.push_back(blocks_.back().get());
    }
    return std::span<std::uint8_t* const>(pointers_.data(), count);
}

JwsCopyOutcome WriteStampedCopy(ByteSource& source, RestartableSink& sink, const JwsWriteOptions& options,
                                const JwsCopyTuning& tuning, JwsCopyMemory* memory) {
    if (const std::span<const std::uint8_t> held = source.Held(); held.size() == source.Size()) {
        return WriteStampedCopy(held, sink, options, tuning, memory);
    }
    try {
        return CopyFrom<FileByteReader>(
            [&source](std::optional<FileByteReader>& in) {
                in.emplace(JwsCopyTuning::kSmallestChunk);  // the chunks are read past its window
                in->Open(source);
            },
            sink, options, tuning, memory);
    } catch (const std::exception& e) {  // allocation, a thread that cannot start
        return {JwsCopyResult::Failed, JwsCopyRefusal::None, IoStatus::Thrown(e, {})};
    }
}

namespace {

// Takes everything and keeps nothing.
class DiscardingSink final : public RestartableSink {
public:
    bool Write(const void* /*data*/, std::size_t /*n*/) override { return true; }
    void StartOver() override {}
};

}  // namespace

bool CountUnstampedWithoutFigure(ByteSource& source, StampCount& count, JwsCopyMemory* memory) {
    count = {};
    DiscardingSink sink;
    try {
        JwsCopyOutcome outcome;
        if (const std::span<const std::uint8_t> held = source.Held(); held.size() == source.Size()) {
            outcome = CopyFrom<ByteReader>([held](std::optional<ByteReader>& in) { in.emplace(held); }, sink, {}, {},
                                           memory, &count);
        } else {
            outcome = CopyFrom<FileByteReader>(
                [&source](std::optional<FileByteReader>& in) {
                    in.emplace(JwsCopyTuning::kSmallestChunk);
                    in->Open(source);
                },
                sink, {}, {}, memory, &count);
        }
        return outcome.Copied();
    } catch (const std::exception&) {  // allocation, a thread that cannot start: the reader says
        return false;
    }
}

JwsCopyOutcome WriteStampedCopy(std::span<const std::uint8_t> source, RestartableSink& sink,
                                const JwsWriteOptions& options, const JwsCopyTuning& tuning, JwsCopyMemory* memory) {
    try {
        return CopyFrom<ByteReader>([source](std::optional<ByteReader>& in) { in.emplace(source); }, sink, options,
                                    tuning, memory);
    } catch (const std::exception& e) {
        return {JwsCopyResult::Failed, JwsCopyRefusal::None, IoStatus::Thrown(e, {})};
    }
}

}  // namespace morvane
