/*
 * Holds two shortcuts that work on a file's bytes against the slower road through a loaded figure,
 * and returns the first disagreement as text. StampedCopyDifference makes the copy twice, from
 * held memory and through StreamedSource, and only when both agree on having copied does it ask
 * FullRoadBytes for the bytes to match. StampCountDifference runs the count over the same two
 * kinds of source, with the reader's figure as the measure.
 */
#include "figures/stamped_copy_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "common/byte_writer.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"

namespace morvane {

// failure is not cleared here, so the caller passes it in empty and looks at it before using the
// bytes returned.
std::vector<std::uint8_t> FullRoadBytes(std::span<const std::uint8_t> bytes, const JwsWriteOptions& options,
                                        std::string& failure) {
    JwsFigure doc;
    if (const IoStatus read = doc.LoadFromBytes(bytes); !read) {
        failure = "a file the reader does not read completely: " + read.Describe();
        return {};
    }
    StampCurveAttribute(doc);
    std::vector<std::uint8_t> written;
    if (const IoStatus saved = doc.SaveToBytes(written, doc.version, options); !saved) {
        failure = "a figure the writer does not write: " + saved.Describe();
    }
    return written;
}

std::string StampedCopyDifference(std::span<const std::uint8_t> bytes, const JwsCopyTuning& tuning,
                                  const JwsWriteOptions& options, JwsCopyOutcome* outcome) {
    std::vector<std::uint8_t> copy;
    MemorySink sink(copy);
    const JwsCopyOutcome copied = WriteStampedCopy(bytes, sink, options, tuning);
    // Filled before the first check, so the caller has the outcome even when a difference is
    // returned.
    if (outcome != nullptr) *outcome = copied;
    if (copied.result == JwsCopyResult::Failed) {
        return "the copy failed on bytes in memory: " + copied.status.Describe();
    }
    std::vector<std::uint8_t> streamedCopy;
    MemorySink streamedSink(streamedCopy);
    StreamedSource streamed(bytes);
    const JwsCopyOutcome streamedOutcome = WriteStampedCopy(streamed, streamedSink, options, tuning);
    if (streamedOutcome.result != copied.result || streamedOutcome.refusal != copied.refusal) {
        return "the copy of the streamed bytes says otherwise: " +
               std::string(Message(Language::English, RefusalMessage(streamedOutcome.refusal)));
    }
    // A refusal that both sources share counts as agreement, and there are no copied bytes to
    // compare.
    if (!copied.Copied()) return {};
    if (streamedCopy != copy) return "the copy of the streamed bytes differs";

    std::string failure;
    const std::vector<std::uint8_t> full = FullRoadBytes(bytes, options, failure);
    if (!failure.empty()) return "the copy was made of " + failure;
    if (copy == full) return {};
    // With both ends given, the search stops at the shorter sequence: when a 90-byte copy matches
    // the first 90 of 100 bytes, the position reported is 90.
    const auto at = std::mismatch(full.begin(), full.end(), copy.begin(), copy.end());
    return "the copy differs from the full road at byte " + std::to_string(at.first - full.begin()) + " (sizes " +
           std::to_string(full.size()) + " written, " + std::to_string(copy.size()) + " copied)";
}

std::string StampCountDifference(std::span<const std::uint8_t> bytes) {
    JwsFigure doc;
    const bool read = static_cast<bool>(doc.LoadFromBytes(bytes));
    const StampCount expected = read ? CountUnstamped(doc) : StampCount{};
    // The version of the file header (offset 200), when the file has one.
    std::int32_t version = 0;
    // Read from the raw bytes and left at 0 for anything shorter than 204, so only a file that
    // names version 300 gets the exception below.
    if (bytes.size() >= 204) std::memcpy(&version, bytes.data() + 200, sizeof version);
    MemorySource held(bytes);
    StreamedSource streamed(bytes);
    for (ByteSource* source : {static_cast<ByteSource*>(&held), static_cast<ByteSource*>(&streamed)}) {
        const std::string how = source == &held ? " (bytes held)" : " (bytes streamed)";
        StampCount count;
        const bool counted = CountUnstampedWithoutFigure(*source, count);
        if (counted && !read) return "a count for a file the reader does not read completely" + how;
        // Version 300 excuses a missing count, but a count that is given must still match.
        if (!counted && read && version != 300) return "no count for a file the reader reads" + how;
        if (counted && (count.entities != expected.entities || count.unstamped != expected.unstamped)) {
            return "counted " + std::to_string(count.unstamped) + " of " + std::to_string(count.entities) +
                   " unstamped, the reader " + std::to_string(expected.unstamped) + " of " +
                   std::to_string(expected.entities) + how;
        }
    }
    return {};
}

std::span<const JwsCopyTuning> CopyTuningsToCompare() {
    // Static, since the span returned still refers to this array after the call has ended.
    static const std::array<JwsCopyTuning, 5> tunings = {
        JwsCopyTuning{},
        JwsCopyTuning{JwsCopyTuning::kSmallestChunk, UINT64_MAX},
        JwsCopyTuning{JwsCopyTuning::kSmallestChunk, 0},
        JwsCopyTuning{JwsCopyTuning::kSmallestChunk + 77, UINT64_MAX},
        JwsCopyTuning{JwsCopyTuning::kSmallestChunk + 77, 0},
    };
    return tunings;
}

}  // namespace morvane
