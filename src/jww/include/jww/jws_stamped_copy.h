#pragma once
// Stamping a .jws file without building its figure: the file is read once through a few reused
// chunks, each entity header is patched in place (curve attribute 1 and the writer's attribute
// normalisation, which never changes a size), the class tags and block numbers are written as
// the writer numbers them, and everything else is copied. The result is byte for byte what
// LoadFromFile, StampCurveAttribute and SaveToSink at the file's own version write; for a file
// where the writer would change a size (JwsCopyRefusal in jws_grammar.h) the copy says so and the
// caller takes the full road instead.
//
// Block definitions that no insertion reaches are left out, and the others numbered as the
// writer numbers them; which ones those are the copy learns only at the file's end, after the
// main list it has already written. A file where that changes anything is walked a second
// time: the sink starts over first.
//
// The copy cannot know some things before its end (a text the reader cleans further on), so a
// refused or failed copy may have handed part of its output to the sink already: the caller must
// forget that part before it takes the full road.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/io_status.h"
#include "common/messages.h"
#include "jww/jws_figure.h"

namespace morvane {

class ByteSource;
class RestartableSink;
struct StampCount;

// Why a copy does not apply: jws_grammar.h lists the reasons with the rules they stand for.
enum class JwsCopyRefusal : std::uint8_t;
// What the refusal says, in the user's language.
MessageId RefusalMessage(JwsCopyRefusal refusal);

enum class JwsCopyResult : std::uint8_t {
    Copied,         // the sink holds the whole stamped file
    NotApplicable,  // the writer would change a size: take the full road
    Failed,         // the source could not be opened or read, or the sink failed (status says)
};

struct JwsCopyOutcome {
    JwsCopyResult result = JwsCopyResult::Copied;
    JwsCopyRefusal refusal{};  // when NotApplicable; 0 (None) otherwise
    IoStatus status;           // when Failed

    bool Copied() const { return result == JwsCopyResult::Copied; }
};

// How the copy moves its bytes; the defaults suit every caller but the tests.
struct JwsCopyTuning {
    static constexpr std::size_t kSmallestChunk = 512;  // the file header and any fixed part fit
    std::size_t chunkSize = std::size_t{256} * 1024;
    // A source larger than this is read and written on two more threads while the walk goes on;
    // smaller ones do not pay for starting threads.
    std::uint64_t threadsFrom = std::uint64_t{4} * 1024 * 1024;
};

// The chunks, kept from one copy to the next: a run keeps one for each thread that converts, so
// that a run of small files does not take fresh memory for each. At most the chunks of one copy.
class JwsCopyMemory {
public:
    // leastSize: the least a block is made. Kept from one copy to the next, blocks are at once as
    // large as the default tuning's chunks need: a run of files of growing sizes then takes them
    // once, not again for each larger file (each new block is a mapping that holds up every
    // thread's page faults while it is made); only the pages a chunk uses are ever touched.
    explicit JwsCopyMemory(std::size_t leastSize = 2 * JwsCopyTuning{}.chunkSize) : least_(leastSize) {}

    // count blocks of size bytes each, their content undefined.
    std::span<std::uint8_t* const> Blocks(std::size_t count, std::size_t size);

private:
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::vector<std::uint8_t*> pointers_;
    std::size_t size_ = 0;
    std::size_t least_;
};

// Writes the stamped file to sink. Never throws; memory use is a few chunks whatever the file,
// taken from memory when given.
JwsCopyOutcome WriteStampedCopy(ByteSource& source, RestartableSink& sink, const JwsWriteOptions& options = {},
                                const JwsCopyTuning& tuning = {}, JwsCopyMemory* memory = nullptr);
JwsCopyOutcome WriteStampedCopy(std::span<const std::uint8_t> source, RestartableSink& sink,
                                const JwsWriteOptions& options = {}, const JwsCopyTuning& tuning = {},
                                JwsCopyMemory* memory = nullptr);

// The count CountUnstamped gives for the figure of a .jws file, found by the copy's walk without
// building the figure or writing anything: true, with count, when the reader reads the whole
// file; false when it does not, or when the walk cannot tell (a version the writer raises): the
// caller reads the figure then, and the reader says why it fails. Never throws.
bool CountUnstampedWithoutFigure(ByteSource& source, StampCount& count, JwsCopyMemory* memory = nullptr);

}  // namespace morvane
