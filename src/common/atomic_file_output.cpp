/*
 * Builds the new content in a temporary neighbour of the target and swaps it in by a rename.
 * WriteFileAtomically first turns away targets it must not replace, then lets the caller's produce
 * fill a FileSink, closes it and carries over the old permission bits before renaming. Once the
 * sink is open, the failures it detects go through RemoveQuietly before the error is returned.
 */
#include "common/atomic_file_output.h"

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <system_error>

namespace morvane {

namespace fs = std::filesystem;

namespace {

constexpr fs::perms kWriteBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

std::string PathText(const fs::path& path) { return path.string(); }

// A name beside the target that no other file has yet: the target's name, a dot, a number unique
// to this process and call, ".tmp".
fs::path TemporaryNameFor(const fs::path& target) {
    static std::atomic<std::uint64_t> serial{0};
    // Random bits mixed with the clock make it unlikely that two processes writing the same target
    // pick the same name; serial separates calls and threads within one process. For fig.dat, one
    // call might give fig.dat.417-0.tmp and the next fig.dat.417-1.tmp.
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ static_cast<std::uint64_t>(device()) ^
               static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }();
    fs::path name = target;
    name += "." + std::to_string(seed % 1000000007u) + "-" + std::to_string(serial.fetch_add(1)) + ".tmp";
    return name;
}

void RemoveQuietly(const fs::path& path) {
    // The error_code overload does not throw for a failed deletion, so the caller's original error
    // is the one reported.
    std::error_code ec;
    fs::remove(path, ec);
}

}  // namespace

bool IsReadOnlyFile(const fs::path& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::is_regular_file(st)) return false;
    return (st.permissions() & kWriteBits) == fs::perms::none;
}

IoStatus WriteFileAtomically(const fs::path& target,
                             const std::function<bool(ByteSink& sink, IoStatus& status)>& produce) {
    const std::string targetText = PathText(target);
    std::error_code ec;
    const fs::file_status old = fs::status(target, ec);
    const bool hadTarget = !ec && fs::exists(old);
    if (hadTarget && fs::is_directory(old)) return IoStatus::Failure(IoError::IsFolder, targetText, 0, "is a folder");
    if (hadTarget && !fs::is_regular_file(old)) {
        return IoStatus::Failure(IoError::NotRegularFile, targetText, 0, "not a regular file");
    }
    // Needed before the rename: on POSIX that asks for write access to the folder, not to the old
    // file, and would replace a read-only one.
    if (IsReadOnlyFile(target)) return IoStatus::Failure(IoError::ReadOnly, targetText, 0, "the file is read-only");

    fs::path temp;
    FileSink sink;
    for (int attempt = 0; attempt < 16 && !sink.IsOpen(); ++attempt) {
        temp = TemporaryNameFor(target);
        if (fs::exists(temp, ec)) continue;
        if (!sink.Open(temp)) return IoStatus::Failure(IoError::CannotOpen, targetText, 0, sink.ErrorText());
    }
    if (!sink.IsOpen()) return IoStatus::Failure(IoError::CannotOpen, targetText, 0, "no free temporary name");

    IoStatus status = IoStatus::Success(targetText);
    bool produced = false;
    try {
        produced = produce(sink, status);
    } catch (const std::exception& e) {
        status = IoStatus::Thrown(e, targetText);
    }
    // Closed before the result is judged, since buffered bytes may fail only now and some systems
    // refuse to delete or rename an open file.
    const bool closed = sink.Close();
    if (!produced || !closed || !status.ok()) {
        RemoveQuietly(temp);
        status.file = targetText;
        if (!sink.ErrorText().empty()) {
            status.code = IoError::WriteFailed;
            status.reason = sink.ErrorText();  // the system's words say most
        } else if (status.ok()) {
            status.code = IoError::WriteFailed;
            status.reason = "write failed";
        }
        return status;
    }

    if (hadTarget) {
        // Set before the rename, so the target never appears under its own name with the temporary
        // file's default permissions.
        fs::permissions(temp, old.permissions() & fs::perms::mask, fs::perm_options::replace, ec);
        if (ec) {
            RemoveQuietly(temp);
            return IoStatus::Failure(IoError::CannotReplace, targetText, 0,
                                     "cannot keep the file's permissions: " + ec.message());
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        RemoveQuietly(temp);
        return IoStatus::Failure(IoError::CannotReplace, targetText, 0, "cannot replace the file: " + ec.message());
    }
    return IoStatus::Success(targetText);
}

}  // namespace morvane
