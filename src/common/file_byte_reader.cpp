/*
 * Reads a file front to back through a window, so small reads seldom touch the source. Opening by
 * path wraps the stream in a StreamSource and then joins the other Open. buffer_[begin_, end_)
 * holds the bytes loaded but not yet read, and buffer_[0] stands at file offset start_; Fill, Skip
 * and ReadPastWindow must keep these three in step. A source that delivers less than its size
 * promised sets readFailed_.
 */
#include "common/file_byte_reader.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace morvane {

namespace {

// A file read through a stream of its own, for readers that open a file by its path (tools, tests).
class StreamSource final : public ByteSource {
public:
    StreamSource(std::ifstream file, std::uint64_t size) : file_(std::move(file)), size_(size) {}
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, void* dest, std::size_t n, std::size_t& got) override {
        got = 0;
        // An earlier read that ran into the end leaves the stream failed, and the seek would fail
        // too without this.
        file_.clear();
        file_.seekg(static_cast<std::streamoff>(offset), std::ios::beg);
        if (!file_) return false;
        file_.read(static_cast<char*>(dest), static_cast<std::streamsize>(n));
        got = static_cast<std::size_t>(file_.gcount());
        // A short read at the end of the file still counts as success, so callers must compare got
        // with what they asked for.
        return got == n || file_.eof();
    }

private:
    std::ifstream file_;
    std::uint64_t size_;
};

}  // namespace

FileByteReader::FileByteReader(std::size_t window) : window_(window < 64 ? 64 : window) {}

FileByteReader::~FileByteReader() = default;

IoStatus FileByteReader::Open(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return IoStatus::Failure(IoError::IsFolder, name, 0, MessageId::CannotOpenIsFolder);
    // Cleared so that a value left by an earlier call is not reported as the reason.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return IoStatus::Failure(IoError::CannotOpen, name, 0,
                                 Phrase(MessageId::CannotOpenBecause, {ErrnoPhrase(errno)}));
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size < 0 || !file) return IoStatus::Failure(IoError::ReadError, name, 0, MessageId::CannotReadSizeUnknown);
    ownSource_ = std::make_unique<StreamSource>(std::move(file), static_cast<std::uint64_t>(size));
    Open(*ownSource_);
    return IoStatus::Success(name);
}

// Only the address is kept: the source must outlive its use by this reader.
void FileByteReader::Open(ByteSource& source) {
    source_ = &source;
    size_ = static_cast<std::size_t>(source.Size());
    start_ = begin_ = end_ = 0;
    readFailed_ = false;
    // The window never exceeds the file, so a small file fits in one fill and an empty one gets an
    // empty buffer.
    buffer_.resize(std::min(window_, size_));
}

// Makes at least n unread bytes available and loads as many more as fit. With a 64-byte buffer, a
// 100-byte file, begin_ 60 and end_ 64, the last 4 bytes move to the front, start_ becomes 60, and
// min(64, 40) - 4 = 36 bytes are read from offset 64.
bool FileByteReader::Fill(std::size_t n) {
    if (n > buffer_.size()) return false;
    if (begin_ > 0) {  // keep the unread bytes, at the front
        std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
        start_ += begin_;
        end_ -= begin_;
        begin_ = 0;
    }
    const std::size_t want = std::min(buffer_.size(), size_ - start_) - end_;
    std::size_t got = 0;
    const bool read = source_->ReadAt(start_ + end_, buffer_.data() + end_, want, got);
    end_ += got;
    if (!read || end_ < n) {  // the size said the bytes are there
        readFailed_ = true;
        return false;
    }
    return true;
}

bool FileByteReader::ReadThroughWindow(void* dest, std::size_t n) {
    if (!CanRead(n)) return Fail();
    auto* out = static_cast<std::uint8_t*>(dest);
    while (n > 0) {
        // The bypass waits until the window is empty, or the bytes in it would be skipped. With a
        // 64-byte window holding 10, a read of 200 copies those 10 and takes the other 190
        // directly.
        if (begin_ == end_ && n >= buffer_.size()) return ReadPastWindow(out, n);
        if (begin_ == end_ && !Fill(std::min(n, buffer_.size()))) return Fail();
        const std::size_t piece = std::min(n, end_ - begin_);
        std::memcpy(out, buffer_.data() + begin_, piece);
        begin_ += piece;
        out += piece;
        n -= piece;
    }
    return true;
}

// A piece at least as large as the window goes from the file straight to dest, not through the
// window: a caller that reads a file in large pieces pays one copy, not two.
bool FileByteReader::ReadPastWindow(std::uint8_t* dest, std::size_t n) {
    start_ += end_;
    begin_ = end_ = 0;
    std::size_t got = 0;
    if (!source_->ReadAt(start_, dest, n, got) || got != n) {
        readFailed_ = true;
        return Fail();
    }
    start_ += n;
    return true;
}

bool FileByteReader::ReadString(std::string& out, std::size_t n) {
    // Checked before the allocation, so a length larger than the rest of the file fails without
    // claiming memory for it.
    if (!CanRead(n)) return Fail();
    std::string text(n, '\0');
    if (!ReadBytes(text.data(), n)) return false;
    out = std::move(text);
    return true;
}

bool FileByteReader::Skip(std::size_t n) {
    if (!CanRead(n)) return Fail();
    if (n <= end_ - begin_) {
        begin_ += n;
        return true;
    }
    start_ = Offset() + n;  // within the size: read from there on
    begin_ = end_ = 0;
    return true;
}

// Does not advance or clear ok(). The result is empty when n exceeds the window, even if the file
// has that many bytes, and it points into buffer_, so a later fill may overwrite it.
std::span<const std::uint8_t> FileByteReader::Peek(std::size_t n) {
    if (!CanRead(n) || n > buffer_.size()) return {};
    if (n > end_ - begin_ && !Fill(n)) return {};
    return std::span<const std::uint8_t>(buffer_.data() + begin_, n);
}

}  // namespace morvane
