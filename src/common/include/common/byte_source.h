#pragma once
// Where the bytes of a source come from, read at offsets: a file the run has opened (its
// platform layer implements this), a file read through a stream, bytes in memory. FileByteReader
// reads any of them through a window, and the stamped copy streams them in chunks, so that a
// large source never needs to be copied into memory whole.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace morvane {

class ByteSource {
public:
    virtual ~ByteSource() = default;

    virtual std::uint64_t Size() const = 0;
    // Copies up to n bytes from offset to dest; got is less than n only at the end of the source.
    // False when the source could not be read (got then says how many bytes arrived). A source
    // may be read from two threads at once.
    virtual bool ReadAt(std::uint64_t offset, void* dest, std::size_t n, std::size_t& got) = 0;
    // The whole source when it is held in memory already, else empty: readers then take it as it
    // stands instead of copying it through a window.
    virtual std::span<const std::uint8_t> Held() const { return {}; }
};

// Bytes in memory, which outlive the source.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, void* dest, std::size_t n, std::size_t& got) override {
        got = offset < bytes_.size() ? static_cast<std::size_t>(std::min<std::uint64_t>(n, bytes_.size() - offset)) : 0;
        if (got != 0) std::memcpy(dest, bytes_.data() + offset, got);
        return true;
    }
    std::span<const std::uint8_t> Held() const override { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace morvane
