#pragma once
// Stamping a .jws file without building its figure: the file is read once through a few reused
// chunks, each entity header is patched in place (curve attribute 1 and the writer's attribute
// normalisation, which never changes a size) and everything else is copied. The result is
// byte for byte what LoadFromFile, StampCurveAttribute and SaveToSink at the file's own version
// write; for a file where the writer would change anything else (a text it cleans, a block
// definition it drops, a form it writes differently, an old version ...) the copy says so and
// the caller takes the full road instead.
//
// The copy cannot know some of that before its end (whether every block definition is used, a
// text the reader cleans further on), so a refused or failed copy may have handed part of its
// output to the sink already: the caller must forget that part before it takes the full road.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "common/io_status.h"
#include "jww/jws_figure.h"

namespace morvane {

class ByteSink;
class ByteSource;

enum class JwsCopyResult : std::uint8_t {
    Copied,         // the sink holds the whole stamped file
    NotApplicable,  // the writer would change more than the headers: take the full road
    Failed,         // the source could not be opened or read, or the sink failed (status says)
};

// Why a copy does not apply. Most of these files are written correctly by the full road; some
// (Unreadable) are not read completely by it either, and it says why.
enum class JwsCopyRefusal : std::uint8_t {
    None,
    Unreadable,             // the file ends inside its figure, or holds a negative count
    Version,                // below 351, where headers lack pen widths, or a version the writer raises
    UnknownClass,           // a class tag the reader skips, which the writer leaves out
    ClassTag,               // a class tag the writer would write in another form or with another index
    LengthForm,             // a count or text length in a longer form than the writer uses
    TextCleaned,            // a text that the reader's or the writer's cleaning changes
    LargeText,              // a text longer than a chunk (256 KiB)
    ImageReference,         // a "^@BM%temp%" text that the writer shortens
    OptionalPart,           // a point or solid whose optional part the writer's defaults would add
    LongStamp,              // a block definition stamp in the 64-bit form, which the writer shortens
    BlockNumbering,         // definitions not numbered 0, 1, 2 ... in order, or an insertion of a
                            // missing number in the main list
    UnusedBlockDefinition,  // a definition no insertion reaches, which the writer leaves out
    ManyBlockInsertions,    // more distinct insertion numbers than the copy keeps track of
};

std::string_view DescribeRefusal(JwsCopyRefusal refusal);

struct JwsCopyOutcome {
    JwsCopyResult result = JwsCopyResult::Copied;
    JwsCopyRefusal refusal = JwsCopyRefusal::None;  // when NotApplicable
    IoStatus status;                                // when Failed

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
    // count blocks of size bytes each, their content undefined.
    std::span<std::uint8_t* const> Blocks(std::size_t count, std::size_t size);

private:
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::vector<std::uint8_t*> pointers_;
    std::size_t size_ = 0;
};

// Writes the stamped file to sink. Never throws; memory use is a few chunks whatever the file,
// taken from memory when given.
JwsCopyOutcome WriteStampedCopy(ByteSource& source, ByteSink& sink, const JwsWriteOptions& options = {},
                                const JwsCopyTuning& tuning = {}, JwsCopyMemory* memory = nullptr);
JwsCopyOutcome WriteStampedCopy(std::span<const std::uint8_t> source, ByteSink& sink,
                                const JwsWriteOptions& options = {}, const JwsCopyTuning& tuning = {},
                                JwsCopyMemory* memory = nullptr);

}  // namespace morvane
