#pragma once
// A bounds-checked little-endian cursor over bytes held in memory (the getters and the sticky
// ok() flag are ByteCursor's).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "common/byte_cursor.h"

namespace morvane {

class ByteReader : public ByteCursor<ByteReader> {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t Size() const { return data_.size(); }
    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }
    // Bytes in memory are always there: a short read is always the end of the data.
    bool ReadFailed() const { return false; }

    // Copies n bytes to dest; on a short read dest is left untouched.
    bool ReadBytes(void* dest, std::size_t n) {
        if (!CanRead(n)) return Fail();
        if (n != 0) std::memcpy(dest, data_.data() + pos_, n);
        pos_ += n;
        return true;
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

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

}  // namespace morvane
