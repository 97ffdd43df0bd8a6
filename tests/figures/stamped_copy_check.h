#pragma once
// The check of the stamped copy (jww/jws_stamped_copy.h) for the fuzz target and the tests, on
// any bytes: whenever the copy says Copied, the full road (LoadFromBytes, StampCurveAttribute,
// SaveToBytes at the file's own version) reads the whole file and writes exactly the copy's
// bytes. A copy that refuses or fails is always right: the full road runs then.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/byte_source.h"
#include "jww/jws_stamped_copy.h"

namespace morvane {

// Bytes in memory offered as an opened file offers them: read at offsets, never held whole, so
// that readers take the road they take for a file.
class StreamedSource final : public ByteSource {
public:
    explicit StreamedSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.Size(); }
    bool ReadAt(std::uint64_t offset, void* dest, std::size_t n, std::size_t& got) override {
        return bytes_.ReadAt(offset, dest, n, got);
    }

private:
    MemorySource bytes_;
};

// The full road's bytes for a file: the whole file read, stamped and written at its own
// version. Empty, with the reason in failure, when the read or the write fails.
std::vector<std::uint8_t> FullRoadBytes(std::span<const std::uint8_t> bytes, const JwsWriteOptions& options,
                                        std::string& failure);

// Empty when the copy agrees with the full road, from the bytes in memory and streamed alike;
// outcome, when given, receives the copy's.
std::string StampedCopyDifference(std::span<const std::uint8_t> bytes, const JwsCopyTuning& tuning = {},
                                  const JwsWriteOptions& options = {}, JwsCopyOutcome* outcome = nullptr);

// Empty when the count of CountUnstampedWithoutFigure agrees with the reader's, from the bytes in
// memory and streamed alike: it gives a count exactly when the reader reads the whole file
// (version 300 aside, where it leaves the count to the reader), and the count is
// CountUnstamped's of the figure read.
std::string StampCountDifference(std::span<const std::uint8_t> bytes);

// The tunings that walk the same bytes in other ways: chunks of the smallest size and a little
// more (every field in turn across a chunk's edge), each with and without the reader and writer threads,
// and the default.
std::span<const JwsCopyTuning> CopyTuningsToCompare();

}  // namespace morvane
