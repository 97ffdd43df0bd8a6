#include "common/file_byte_reader.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace morvane {

IoStatus FileByteReader::Open(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return IoStatus::Failure(IoError::IsFolder, name, 0, MessageId::CannotOpenIsFolder);
    errno = 0;
    file_.open(path, std::ios::binary);
    if (!file_)
        return IoStatus::Failure(IoError::CannotOpen, name, 0,
                                 Phrase(MessageId::CannotOpenBecause, {ErrnoPhrase(errno)}));
    file_.seekg(0, std::ios::end);
    const std::streamoff size = file_.tellg();
    file_.seekg(0, std::ios::beg);
    if (size < 0 || !file_) return IoStatus::Failure(IoError::ReadError, name, 0, MessageId::CannotReadSizeUnknown);
    size_ = static_cast<std::size_t>(size);
    buffer_.resize(std::min(window_, size_));
    return IoStatus::Success(name);
}

bool FileByteReader::Fill(std::size_t n) {
    if (n > buffer_.size()) return false;
    if (begin_ > 0) {  // keep the unread bytes, at the front
        std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
        start_ += begin_;
        end_ -= begin_;
        begin_ = 0;
    }
    while (end_ < n) {
        file_.read(reinterpret_cast<char*>(buffer_.data() + end_), static_cast<std::streamsize>(buffer_.size() - end_));
        const auto got = static_cast<std::size_t>(file_.gcount());
        if (got == 0) {  // the size said the bytes are there
            readFailed_ = true;
            return false;
        }
        end_ += got;
    }
    return true;
}

bool FileByteReader::ReadThroughWindow(void* dest, std::size_t n) {
    if (!CanRead(n)) return Fail();
    auto* out = static_cast<std::uint8_t*>(dest);
    while (n > 0) {
        if (begin_ == end_ && !Fill(std::min(n, buffer_.size()))) return Fail();
        const std::size_t piece = std::min(n, end_ - begin_);
        std::memcpy(out, buffer_.data() + begin_, piece);
        begin_ += piece;
        out += piece;
        n -= piece;
    }
    return true;
}

bool FileByteReader::ReadString(std::string& out, std::size_t n) {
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
    const std::size_t target = Offset() + n;
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(target), std::ios::beg);
    if (!file_) {
        readFailed_ = true;
        return Fail();
    }
    start_ = target;
    begin_ = end_ = 0;
    return true;
}

std::span<const std::uint8_t> FileByteReader::Peek(std::size_t n) {
    if (!CanRead(n) || n > buffer_.size()) return {};
    if (n > end_ - begin_ && !Fill(n)) return {};
    return std::span<const std::uint8_t>(buffer_.data() + begin_, n);
}

}  // namespace morvane
