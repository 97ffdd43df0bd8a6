#pragma once
// A bounds-checked little-endian cursor over bytes held in memory. Every getter checks the
// remaining size first; on a short read it returns 0, leaves the cursor where it was and clears
// the sticky ok() flag, so a record can be decoded in one go and checked once.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

namespace morvane {

static_assert(std::endian::native == std::endian::little,
              "figure records are moved as blocks and need a little-endian host");

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t Size() const { return data_.size(); }
    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }
    bool ok() const { return ok_; }
    // Bytes in memory are always there: a short read is always the end of the data.
    bool ReadFailed() const { return false; }
    bool CanRead(std::size_t n) const { return ok_ && n <= Remaining(); }

    std::uint8_t U8() { return Get<std::uint8_t>(); }
    std::uint16_t U16() { return Get<std::uint16_t>(); }
    std::uint32_t U32() { return Get<std::uint32_t>(); }
    std::int32_t I32() { return Get<std::int32_t>(); }
    float F32() { return Get<float>(); }
    double F64() { return Get<double>(); }

    // Copies n bytes to dest; on a short read dest is left untouched.
    bool ReadBytes(void* dest, std::size_t n) {
        if (!CanRead(n)) return Fail();
        if (n != 0) std::memcpy(dest, data_.data() + pos_, n);
        pos_ += n;
        return true;
    }

    // Reads a record whose in-memory layout equals its file layout as one block.
    template <class T>
    bool ReadBlock(T& record) {
        static_assert(std::is_trivially_copyable_v<T>);
        return ReadBytes(&record, sizeof(T));
    }

    bool ReadString(std::string& out, std::size_t n) {
        if (!CanRead(n)) return Fail();
        out.assign(reinterpret_cast<const char*>(data_.data() + pos_), n);
        pos_ += n;
        return true;
    }

    bool Skip(std::size_t n) {
        if (!CanRead(n)) return Fail();
        pos_ += n;
        return true;
    }

    // A view of the next n bytes without consuming them (empty on a short read).
    std::span<const std::uint8_t> Peek(std::size_t n) const {
        if (!CanRead(n)) return {};
        return data_.subspan(pos_, n);
    }

    // Clears the sticky flag, for callers that treat some short reads as recoverable.
    void ResetError() { ok_ = true; }

private:
    template <class T>
    T Get() {
        T value{};
        ReadBytes(&value, sizeof(T));
        return value;
    }
    bool Fail() {
        ok_ = false;
        return false;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace morvane
