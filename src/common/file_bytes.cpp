/*
 * Loads a whole file, or just its beginning, into a vector in one read. Both functions discard the
 * vector's previous content, and the failures they report leave it empty. Reasons come from errno,
 * so LastError has to run before another call can change it.
 */
#include "common/file_bytes.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace morvane {

namespace {

std::string PathText(const std::filesystem::path& path) { return path.string(); }

Phrase LastError() { return ErrnoPhrase(errno); }

}  // namespace

IoStatus ReadFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return IoStatus::Failure(IoError::IsFolder, PathText(path), 0, MessageId::CannotOpenIsFolder);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return IoStatus::Failure(IoError::CannotOpen, PathText(path), 0,
                                 Phrase(MessageId::CannotOpenBecause, {LastError()}));
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 when the position cannot be told; cast to size_t, that would become an
    // enormous resize.
    if (size < 0) return IoStatus::Failure(IoError::ReadError, PathText(path), 0, MessageId::CannotReadSizeUnknown);
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<std::size_t>(size));
    // An empty file skips the read and succeeds with no bytes.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        bytes.clear();
        return IoStatus::Failure(IoError::ReadError, PathText(path), 0,
                                 Phrase(MessageId::CannotReadBecause, {LastError()}));
    }
    return IoStatus::Success(PathText(path));
}

IoStatus ReadFilePrefix(const std::filesystem::path& path, std::size_t n, std::vector<std::uint8_t>& bytes) {
    bytes.assign(n, 0);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        bytes.clear();
        return IoStatus::Failure(IoError::CannotOpen, PathText(path), 0,
                                 Phrase(MessageId::CannotOpenBecause, {LastError()}));
    }
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
    // A file shorter than n is no error: asking for 16 bytes of a 10-byte file succeeds with 10,
    // so callers must check the size.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return IoStatus::Success(PathText(path));
}

}  // namespace morvane
