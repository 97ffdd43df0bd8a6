#pragma once
// What the two byte cursors share (ByteReader over bytes in memory, FileByteReader over a file
// read through a window): the sticky ok() flag and the typed little-endian getters. Every getter
// reads through the cursor's own ReadBytes, which checks the remaining size first; on a short
// read it returns 0, leaves the cursor where it was and clears ok(), so a record can be decoded
// in one go and checked once.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace morvane {

static_assert(std::endian::native == std::endian::little,
              "figure records are moved as blocks and need a little-endian host");

// Cursor derives from ByteCursor<Cursor> and provides Remaining() and ReadBytes(void*, size_t).
template <class Cursor>
class ByteCursor {
public:
    bool ok() const { return ok_; }
    // True when n more bytes can be read.
    bool CanRead(std::size_t n) const { return ok_ && n <= Self().Remaining(); }

    std::uint8_t U8() { return Get<std::uint8_t>(); }
    std::uint16_t U16() { return Get<std::uint16_t>(); }
    std::uint32_t U32() { return Get<std::uint32_t>(); }
    std::int32_t I32() { return Get<std::int32_t>(); }
    float F32() { return Get<float>(); }
    double F64() { return Get<double>(); }

    // Reads a record whose in-memory layout equals its file layout as one block; at the end of
    // the data the record is left untouched.
    template <class T>
    bool ReadBlock(T& record) {
        static_assert(std::is_trivially_copyable_v<T>);
        return static_cast<Cursor&>(*this).ReadBytes(&record, sizeof(T));
    }

protected:
    bool Fail() {
        ok_ = false;
        return false;
    }

private:
    const Cursor& Self() const { return static_cast<const Cursor&>(*this); }

    template <class T>
    T Get() {
        T value{};
        ReadBlock(value);
        return value;
    }

    bool ok_ = true;
};

}  // namespace morvane
