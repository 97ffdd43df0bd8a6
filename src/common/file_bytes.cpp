#include "common/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace morvane {

namespace {

std::string PathText(const std::filesystem::path& path) { return path.string(); }

std::string LastErrorText() { return std::strerror(errno); }

}  // namespace

IoStatus ReadFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return IoStatus::Failure(IoError::IsFolder, PathText(path), 0, "cannot open: is a folder");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return IoStatus::Failure(IoError::CannotOpen, PathText(path), 0, "cannot open: " + LastErrorText());
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return IoStatus::Failure(IoError::ReadError, PathText(path), 0, "cannot read: size unknown");
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        bytes.clear();
        return IoStatus::Failure(IoError::ReadError, PathText(path), 0, "cannot read: " + LastErrorText());
    }
    return IoStatus::Success(PathText(path));
}

IoStatus ReadFilePrefix(const std::filesystem::path& path, std::size_t n, std::vector<std::uint8_t>& bytes) {
    bytes.assign(n, 0);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        bytes.clear();
        return IoStatus::Failure(IoError::CannotOpen, PathText(path), 0, "cannot open: " + LastErrorText());
    }
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return IoStatus::Success(PathText(path));
}

}  // namespace morvane
