#pragma once
// Buffered little-endian output. Values are gathered in a buffer and handed to a one-method sink
// in large pieces, so writing a figure costs a few system calls, not one per field. A failed sink
// write clears the sticky ok() flag; later writes are dropped, so a record can be written in one
// go and the outcome checked once at the end.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace morvane {

static_assert(std::endian::native == std::endian::little,
              "values are stored in memory order and need a little-endian host");

// Where the bytes go. Write returns false when not all n bytes could be stored.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool Write(const void* data, std::size_t n) = 0;
};

// A sink that can forget everything it was given, for a producer that may have to begin again.
class RestartableSink : public ByteSink {
public:
    // Forgets everything written so far.
    virtual void StartOver() = 0;
};

// Appends to a vector in memory; starting over leaves it as it was given.
class MemorySink final : public RestartableSink {
public:
    explicit MemorySink(std::vector<std::uint8_t>& out) : out_(out), start_(out.size()) {}
    bool Write(const void* data, std::size_t n) override;
    void StartOver() override { out_.resize(start_); }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t start_;
};

class ByteWriter {
public:
    static constexpr std::size_t kDefaultBufferSize = std::size_t{64} * 1024;

    explicit ByteWriter(ByteSink& sink, std::size_t bufferSize = kDefaultBufferSize);
    ~ByteWriter() = default;
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    bool ok() const { return ok_; }
    // Bytes accepted so far (handed to the sink or waiting in the buffer).
    std::uint64_t Offset() const { return written_ + used_; }

    void U8(std::uint8_t v) { Put(v); }
    void U16(std::uint16_t v) { Put(v); }
    void U32(std::uint32_t v) { Put(v); }
    void I32(std::int32_t v) { Put(v); }
    void F64(double v) { Put(v); }
    void Bytes(const void* data, std::size_t n) {
        // Inline for the usual small field that fits the buffer, so that it becomes a plain copy.
        if (ok_ && n <= buffer_.size() - used_) {
            if (n != 0) std::memcpy(buffer_.data() + used_, data, n);
            used_ += n;
            return;
        }
        BytesThroughSink(data, n);
    }
    void Bytes(std::span<const std::uint8_t> data) { Bytes(data.data(), data.size()); }
    void Bytes(std::string_view data) { Bytes(data.data(), data.size()); }
    void Fill(std::uint8_t value, std::size_t n);

    // Writes a record whose in-memory layout equals its file layout as one block.
    template <class T>
    void Block(const T& record) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&record, sizeof(T));
    }

    // Hands everything buffered to the sink; false when any write so far failed.
    bool Flush();

private:
    void BytesThroughSink(const void* data, std::size_t n);

    template <class T>
    void Put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof(T));
    }

    ByteSink& sink_;
    std::vector<std::uint8_t> buffer_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
    bool ok_ = true;
};

}  // namespace morvane
