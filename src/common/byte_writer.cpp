/*
 * Gathers small writes in a buffer and passes them to a ByteSink in larger runs. The first write
 * the sink refuses clears ok_, after which nothing more is sent. written_ counts only bytes the
 * sink accepted, not those still waiting in the buffer.
 */
#include "common/byte_writer.h"

#include <algorithm>
#include <cstring>

namespace morvane {

bool MemorySink::Write(const void* data, std::size_t n) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out_.insert(out_.end(), bytes, bytes + n);
    return true;
}

ByteWriter::ByteWriter(ByteSink& sink, std::size_t bufferSize)
    : sink_(sink), buffer_(std::max<std::size_t>(bufferSize, 64)) {}

// The buffer is full or the piece large: flush, then buffer the piece or hand it over whole.
void ByteWriter::BytesThroughSink(const void* data, std::size_t n) {
    if (!ok_ || n == 0) return;
    const auto* src = static_cast<const std::uint8_t*>(data);
    // With a 64-byte buffer holding 50, a piece of 20 exceeds the 14 free: the 50 are flushed
    // first, which keeps the order, and the 20 are buffered.
    if (n > buffer_.size() - used_) {
        if (!Flush()) return;
        if (n >= buffer_.size()) {  // large pieces go straight through
            ok_ = sink_.Write(src, n);
            if (ok_) written_ += n;
            return;
        }
    }
    std::memcpy(buffer_.data() + used_, src, n);
    used_ += n;
}

void ByteWriter::Fill(std::uint8_t value, std::size_t n) {
    std::uint8_t chunk[256];
    std::memset(chunk, value, sizeof chunk);
    while (n > 0 && ok_) {
        const std::size_t piece = std::min(n, sizeof chunk);
        Bytes(chunk, piece);
        n -= piece;
    }
}

bool ByteWriter::Flush() {
    if (!ok_) return false;
    if (used_ == 0) return true;
    ok_ = sink_.Write(buffer_.data(), used_);
    if (ok_) written_ += used_;
    used_ = 0;
    return ok_;
}

}  // namespace morvane
