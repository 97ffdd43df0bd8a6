#include "run/backup_copy.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>
#include <system_error>

#include "common/atomic_file_output.h"
#include "platform/platform.h"

namespace morvane {

namespace {

constexpr std::size_t kTransferSize = 2048;

std::string ErrorText(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

// Deletes a partial copy, never anything but a plain file.
void RemovePartialCopy(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) std::filesystem::remove(file, ec);
}

// Copies the bytes; the status says what went wrong, with the partial copy deleted.
IoStatus CopyBytes(std::ifstream& in, const std::filesystem::path& destination) {
    const std::string name = destination.string();
    std::error_code ec;
    if (std::filesystem::is_directory(destination, ec)) return IoStatus::Failure(name, 0, "cannot create: is a folder");
    // A read-only file is not replaced, whoever runs the program.
    if (std::filesystem::exists(destination, ec) && IsReadOnlyFile(destination)) {
        return IoStatus::Failure(name, 0, "cannot create: the file is read-only");
    }
    errno = 0;
    std::ofstream out(destination, std::ios::binary | std::ios::trunc);
    if (!out) return IoStatus::Failure(name, 0, "cannot create: " + ErrorText(errno));

    std::array<char, kTransferSize> buffer{};
    std::uint64_t copied = 0;
    for (;;) {
        errno = 0;
        std::streamsize got = -1;
        try {
            got = in.rdbuf()->sgetn(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        } catch (const std::exception&) {  // the file buffer throws on a read error
        }
        if (got < 0 || in.bad()) {
            const int error = errno;
            out.close();
            RemovePartialCopy(destination);
            return IoStatus::Failure(name, copied, "cannot read the original: " + ErrorText(error));
        }
        if (got == 0) break;
        errno = 0;
        const std::streamsize put = out.rdbuf()->sputn(buffer.data(), got);
        if (put != got) {
            const int error = errno;
            out.close();
            RemovePartialCopy(destination);
            return IoStatus::Failure(name, copied + static_cast<std::uint64_t>(put < 0 ? 0 : put),
                                     "short write: " + ErrorText(error));
        }
        copied += static_cast<std::uint64_t>(got);
    }
    errno = 0;
    out.close();  // flushes the last buffer: a full disk shows here
    if (out.fail()) {
        const int error = errno;
        RemovePartialCopy(destination);
        return IoStatus::Failure(name, copied, "cannot write: " + ErrorText(error));
    }
    return IoStatus::Success(name);
}

}  // namespace

IoStatus CopyFileKeepDate(const std::filesystem::path& source, const std::filesystem::path& destination) {
    std::error_code ec;
    if (std::filesystem::is_directory(source, ec)) {
        return IoStatus::Failure(source.string(), 0, "cannot open the original: is a folder");
    }
    errno = 0;
    std::ifstream in(source, std::ios::binary);
    if (!in) return IoStatus::Failure(source.string(), 0, "cannot open the original: " + ErrorText(errno));

    IoStatus status = CopyBytes(in, destination);
    in.close();

    // Whatever stands under the destination name now gets the attributes and the date.
    platform::SetArchiveOnly(destination);
    if (const std::optional<platform::DosDateTime> when = platform::LastWriteDosTime(source)) {
        platform::SetLastWriteDosTime(destination, *when);
    }
    return status;
}

}  // namespace morvane
