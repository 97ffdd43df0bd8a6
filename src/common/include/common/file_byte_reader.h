#pragma once
// The bounds-checked little-endian cursor of ByteReader over a file, or any ByteSource, read
// through a window of fixed size, so that reading a large figure does not first copy the whole
// file into memory.
// The getters and the sticky ok() flag are ByteCursor's, as for ByteReader: on a short read they
// return 0, leave the cursor where it was and clear ok(). Only Peek is bounded by the window
// (see there).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/byte_cursor.h"
#include "common/byte_source.h"
#include "common/io_status.h"

namespace morvane {

class FileByteReader : public ByteCursor<FileByteReader> {
public:
    static constexpr std::size_t kDefaultWindow = std::size_t{1024} * 1024;

    explicit FileByteReader(std::size_t window = kDefaultWindow);
    ~FileByteReader();
    FileByteReader(const FileByteReader&) = delete;
    FileByteReader& operator=(const FileByteReader&) = delete;

    // Opens the file and takes its size; a status that says why when it cannot be opened.
    IoStatus Open(const std::filesystem::path& path);
    // Reads the source from its start; it must outlive the reader.
    void Open(ByteSource& source);

    std::size_t Size() const { return size_; }
    std::size_t Offset() const { return start_ + begin_; }
    std::size_t Remaining() const { return size_ - Offset(); }
    // True once the file could not give bytes its size promised (an I/O error, or a file cut
    // while open): a failure that is not the end of the file.
    bool ReadFailed() const { return readFailed_; }

    // Copies n bytes to dest; on a short read dest may hold part of them.
    bool ReadBytes(void* dest, std::size_t n) {
        if (ok() && n <= end_ - begin_) {  // the usual case: already in the window
            if (n != 0) std::memcpy(dest, buffer_.data() + begin_, n);
            begin_ += n;
            return true;
        }
        return ReadThroughWindow(dest, n);
    }
    bool ReadString(std::string& out, std::size_t n);
    bool Skip(std::size_t n);
    // A view of the next n bytes without consuming them; empty on a short read, and also when n
    // is larger than the window (read such pieces with ReadBytes or ReadString).
    std::span<const std::uint8_t> Peek(std::size_t n);

private:
    bool ReadThroughWindow(void* dest, std::size_t n);
    bool ReadPastWindow(std::uint8_t* dest, std::size_t n);
    // Makes at least n bytes (n <= window, n <= Remaining()) available from begin_; false, with
    // readFailed_ set, when the file cannot give them.
    bool Fill(std::size_t n);

    std::size_t window_;
    std::unique_ptr<ByteSource> ownSource_;  // a file opened by path
    ByteSource* source_ = nullptr;
    std::vector<std::uint8_t> buffer_;
    std::size_t size_ = 0;   // of the file
    std::size_t start_ = 0;  // file offset of buffer_[0]
    std::size_t begin_ = 0;  // next unread byte in buffer_
    std::size_t end_ = 0;    // bytes of buffer_ that hold file data
    bool readFailed_ = false;
};

}  // namespace morvane
