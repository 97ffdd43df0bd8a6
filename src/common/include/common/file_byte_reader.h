#pragma once
// The bounds-checked little-endian cursor of ByteReader over a file read through a window of
// fixed size, so that reading a large figure does not first copy the whole file into memory.
// The getters behave as ByteReader's: on a short read they return 0, leave the cursor where it
// was and clear the sticky ok() flag. Only Peek is bounded by the window (see there).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "common/io_status.h"

namespace morvane {

class FileByteReader {
public:
    static constexpr std::size_t kDefaultWindow = 1024 * 1024;

    explicit FileByteReader(std::size_t window = kDefaultWindow) : window_(window < 64 ? 64 : window) {}

    // Opens the file and takes its size; a status that says why when it cannot be opened.
    IoStatus Open(const std::filesystem::path& path);

    std::size_t Size() const { return size_; }
    std::size_t Offset() const { return start_ + begin_; }
    std::size_t Remaining() const { return size_ - Offset(); }
    bool ok() const { return ok_; }
    // True once the file could not give bytes its size promised (an I/O error, or a file cut
    // while open): a failure that is not the end of the file.
    bool ReadFailed() const { return readFailed_; }
    bool CanRead(std::size_t n) const { return ok_ && n <= Remaining(); }

    std::uint8_t U8() { return Get<std::uint8_t>(); }
    std::uint16_t U16() { return Get<std::uint16_t>(); }
    std::uint32_t U32() { return Get<std::uint32_t>(); }
    std::int32_t I32() { return Get<std::int32_t>(); }
    float F32() { return Get<float>(); }
    double F64() { return Get<double>(); }

    bool ReadBytes(void* dest, std::size_t n);
    bool ReadString(std::string& out, std::size_t n);
    bool Skip(std::size_t n);
    // A view of the next n bytes without consuming them; empty on a short read, and also when n
    // is larger than the window (read such pieces with ReadBytes or ReadString).
    std::span<const std::uint8_t> Peek(std::size_t n);

    void ResetError() { ok_ = true; }

private:
    template <class T>
    T Get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        if (ok_ && sizeof(T) <= end_ - begin_) {  // the usual case: already in the window
            std::memcpy(&value, buffer_.data() + begin_, sizeof(T));
            begin_ += sizeof(T);
            return value;
        }
        ReadBytes(&value, sizeof(T));
        return value;
    }
    // Makes at least n bytes (n <= window, n <= Remaining()) available from begin_; false, with
    // readFailed_ set, when the file cannot give them.
    bool Fill(std::size_t n);
    bool Fail() {
        ok_ = false;
        return false;
    }

    std::size_t window_;
    std::ifstream file_;
    std::vector<std::uint8_t> buffer_;
    std::size_t size_ = 0;   // of the file
    std::size_t start_ = 0;  // file offset of buffer_[0]
    std::size_t begin_ = 0;  // next unread byte in buffer_
    std::size_t end_ = 0;    // bytes of buffer_ that hold file data
    bool ok_ = true;
    bool readFailed_ = false;
};

}  // namespace morvane
