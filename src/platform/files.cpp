// The replacements of files.h, written once over the system calls of file_calls.h.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <system_error>
#include <utility>
#include <vector>

#include "file_calls.h"
#include "platform/files.h"

namespace morvane::platform {

namespace detail {

namespace {

// Puts finished temporary files in place of targets, keeps the old file as a backup when asked,
// and clears what dead processes left behind. New content is written to a TemporaryFile, made
// durable and then renamed or linked under the target's name, with the folder synced afterwards.
// The names of links and files under way stand in a fixed table of slots shared with the stop
// handlers, so a slot has to be claimed before its name is created and released only after the
// name is gone or renamed. A temporary name carries its process id, which the later cleanup reads
// back.
constexpr std::string_view kTemporaryPrefix = ".morvane-";
constexpr std::string_view kTemporarySuffix = ".tmp";

}  // namespace

// Copies the UTF-8 units one by one, because a std::u8string does not convert to std::string.
std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string TemporaryName(std::uint64_t process, std::uint64_t serial) {
    return std::string(kTemporaryPrefix) + std::to_string(process) + "-" + std::to_string(serial) +
           std::string(kTemporarySuffix);
}

// Inverse of TemporaryName, strict so that cleanup never takes a foreign file for its own.
// ".morvane-12-3.tmp" is cut to "12-3", the dash is found at 2, and the result is 12. Names with
// an empty half, such as ".morvane-12-.tmp", give nothing.
std::optional<std::uint64_t> TemporaryNameProcess(std::string_view name) {
    if (name.size() <= kTemporaryPrefix.size() + kTemporarySuffix.size() || !name.starts_with(kTemporaryPrefix) ||
        !name.ends_with(kTemporarySuffix)) {
        return std::nullopt;
    }
    name.remove_prefix(kTemporaryPrefix.size());
    name.remove_suffix(kTemporarySuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return std::nullopt;
    std::uint64_t process = 0;
    std::uint64_t serial = 0;
    const auto digits = [](std::string_view text, std::uint64_t& value) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole half has to be consumed, so "3-4" or "3x" fails, and a number too large for 64
        // bits fails through ec.
        return ec == std::errc{} && end == text.data() + text.size();
    };
    if (!digits(name.substr(0, dash), process) || !digits(name.substr(dash + 1), serial) || process == 0) {
        return std::nullopt;
    }
    return process;
}

namespace {

// Long enough for any name either system takes; a name is written before its slot is marked in
// use (1), and a slot being filled (2) is left alone, so a handler never reads half a name. A
// file under way holds at most two (its result and a backup being made), and a run converts up
// to 32 files at once.
constexpr int kTemporarySlots = 72;
// Counts the terminating zero, so the longest name that fits has 32767 units.
constexpr std::size_t kLongestName = 32768;
struct TemporarySlot {
    std::atomic<int> state{0};
    std::filesystem::path::value_type name[kLongestName]{};
};
// A signal handler may interrupt the very thread that is changing a slot; an atomic built on a
// lock could then wait forever.
static_assert(std::atomic<int>::is_always_lock_free, "the stop handlers read the table");
TemporarySlot temporarySlots[kTemporarySlots];

}  // namespace

// Takes the first free slot through the states 0, 2, 1. The exchange from 0 to 2 lets just one
// thread win a slot, and the release store of 1 pairs with the acquire load in
// RemoveTemporariesUnderWay, so whoever sees 1 also sees the whole name.
int ClaimTemporarySlot(const std::filesystem::path& name) {
    const std::filesystem::path::string_type& text = name.native();
    if (text.size() >= kLongestName) return -1;
    for (int i = 0; i < kTemporarySlots; ++i) {
        int expected = 0;
        if (!temporarySlots[i].state.compare_exchange_strong(expected, 2)) continue;
        std::copy(text.begin(), text.end(), temporarySlots[i].name);
        temporarySlots[i].name[text.size()] = 0;
        temporarySlots[i].state.store(1, std::memory_order_release);
        return i;
    }
    return -1;
}

// Accepts -1, so callers can release without checking whether they ever held a slot.
void ReleaseTemporarySlot(int slot) {
    if (slot >= 0 && slot < kTemporarySlots) temporarySlots[slot].state.store(0, std::memory_order_release);
}

void RemoveTemporariesUnderWay() {
    for (TemporarySlot& slot : temporarySlots) {
        if (slot.state.load(std::memory_order_acquire) == 1) RemoveNameFromHandler(slot.name);
    }
}

// The counter is shared by all threads of the process, so no two calls get the same serial. For
// "out/a.jww" in process 4321 the first result is "out/.morvane-4321-0.tmp". Staying in the same
// folder keeps the later rename within one file system.
std::filesystem::path NextTemporaryPath(const std::filesystem::path& besideName) {
    static std::atomic<std::uint64_t> serial{0};
    const std::string name = TemporaryName(CurrentProcessId(), serial.fetch_add(1));
    const std::filesystem::path folder = besideName.parent_path();
    return folder.empty() ? std::filesystem::path(name) : folder / name;
}

}  // namespace detail

namespace {

constexpr std::size_t kCopyPiece = std::size_t{256} * 1024;

// A complete copy of the file under a temporary name, with its mode, owner and date, durable,
// then renamed over backup.
IoStatus CopyAsBackup(const std::filesystem::path& file, const FileFacts& facts, const std::filesystem::path& backup) {
    const std::string backupText = detail::PathText(backup);
    const auto failed = [&backupText](const Phrase& why) {
        return IoStatus::Failure(IoError::CannotKeepBackup, backupText, 0, why);
    };
    InputFile in;
    if (IoStatus opened = in.Open(file); !opened) return failed(opened.why);
    // The name may have passed to another file since facts was taken; copying that one would back
    // up the wrong content.
    if (in.Facts().identity != facts.identity) return failed(MessageId::FileChangedWhileConverted);
    TemporaryFile copy;
    if (IoStatus created = copy.Create(backup); !created) return failed(created.why);
    std::vector<std::uint8_t> piece(kCopyPiece);
    // Reads until a piece comes back empty. A file of 600 KiB takes pieces of 256, 256 and 88 KiB,
    // then a fourth read that gets 0 and ends the loop.
    for (std::uint64_t offset = 0;;) {
        std::size_t got = 0;
        if (IoStatus read = in.ReadAt(offset, piece.data(), piece.size(), got); !read) return failed(read.why);
        if (got == 0) break;
        if (!copy.Write(piece.data(), got)) return failed(copy.ErrorText());
        offset += got;
    }
    // Comes after the last write, since a further write would change the last-write time just set.
    if (IoStatus kept = copy.TakeOver(facts, true); !kept) return failed(kept.why);
    if (IoStatus durable = copy.MakeDurable(); !durable) return failed(durable.why);
    if (IoStatus renamed = copy.RenameOver(backup); !renamed) return failed(renamed.why);
    return IoStatus::Success(backupText);
}

// The file itself under the backup name: a hard link made under a temporary name, then renamed
// over the backup, so an older backup goes only when the new one stands complete.
IoStatus KeepAsBackup(const std::filesystem::path& file, const FileFacts& facts, const std::filesystem::path& backup,
                      BackupMethod method) {
    if (method == BackupMethod::LinkOrCopy) {
        // Tries again only when the temporary name was taken, each time with a fresh serial.
        // Having no free slot, 16 taken names or another link error all lead to the copy.
        for (int attempt = 0; attempt < 16; ++attempt) {
            const std::filesystem::path link = detail::NextTemporaryPath(backup);
            const int slot = detail::ClaimTemporarySlot(link);
            if (slot < 0) break;
            int error = 0;
            if (detail::MakeHardLink(file, link, error)) {
                if (detail::RenameReplacing(link, backup, error)) {
                    detail::ReleaseTemporarySlot(slot);
                    return IoStatus::Success(detail::PathText(backup));
                }
                // The link is removed while its slot is still held, so a stop in between still
                // finds the name.
                detail::RemoveName(link);
                detail::ReleaseTemporarySlot(slot);
                return IoStatus::Failure(IoError::CannotKeepBackup, detail::PathText(backup), 0,
                                         detail::ErrorText(error));
            }
            detail::ReleaseTemporarySlot(slot);
            if (!detail::IsNameTaken(error)) break;  // no hard links here: the copy
        }
    }
    return CopyAsBackup(file, facts, backup);
}

}  // namespace

Phrase KindPhrase(const FileFacts& facts) {
    switch (facts.kind) {
        case FileKind::Missing: return MessageId::KindMissing;
        case FileKind::Regular: return MessageId::KindFile;
        case FileKind::Folder: return MessageId::KindFolder;
        case FileKind::Link: return MessageId::KindLink;
        case FileKind::Special: break;
    }
    return detail::SpecialKindText(facts);
}

std::string KindText(const FileFacts& facts) { return Text(Language::English, KindPhrase(facts)); }

void TemporaryFile::Discard() {
    CloseFile();
    // For an unnamed file path_ is the target's own name, so removing it here would delete
    // whatever stands there.
    if (created_ && !unnamed_) detail::RemoveName(path_);
    created_ = false;
    unnamed_ = false;
    detail::ReleaseTemporarySlot(slot_);
    slot_ = -1;
}

// An error still 0 on failure means that no rename was tried, because there was no created, named
// file. After success created_ is false, so the destructor has nothing to remove.
IoStatus TemporaryFile::RenameOver(const std::filesystem::path& name) {
    CloseFile();
    int error = 0;
    if (!created_ || unnamed_ || !detail::RenameReplacing(path_, name, error)) {
        Discard();
        return IoStatus::Failure(IoError::CannotReplace, detail::PathText(name), 0,
                                 error != 0 ? detail::ErrorText(error) : Phrase(MessageId::NoFileToPutInPlace));
    }
    detail::ReleaseTemporarySlot(slot_);
    slot_ = -1;
    created_ = false;
    return IoStatus::Success(detail::PathText(name));
}

IoStatus TemporaryFile::PlaceUnderFreeName(const std::filesystem::path& name) {
    int error = 0;
    bool placed = false;
    if (created_ && unnamed_) {
        // Ownership of the folder descriptor passes to FolderSync, and the member becomes -1 so
        // that it is not closed twice.
        const detail::FolderSync folder(std::exchange(folder_, -1));
        // Has to come before CloseFile: the system drops an unnamed file with its last descriptor.
        placed = detail::LinkUnnamed(handle_, folder.Handle(), name, error);
        // Durable already (MakeDurable); the descriptor only held the unnamed file.
        CloseFile();
        if (placed) folder.Sync();
    } else if (created_) {
        CloseFile();
        const detail::FolderSync folder(name);
        placed = detail::RenameToFreeName(path_, name, error);
        if (placed) folder.Sync();
    }
    if (!placed) {
        // The cause is already held in error, so the calls made while discarding cannot change the
        // reason reported.
        Discard();
        Phrase why = MessageId::NoFileToPutInPlace;
        if (error != 0)
            why = detail::IsNameTaken(error) ? Phrase(MessageId::NameTakenMeanwhile) : detail::ErrorText(error);
        return IoStatus::Failure(IoError::CannotReplace, detail::PathText(name), 0, std::move(why));
    }
    detail::ReleaseTemporarySlot(slot_);
    slot_ = -1;
    created_ = false;
    unnamed_ = false;
    return IoStatus::Success(detail::PathText(name));
}

// The status tells of the rename alone, as Sync returns nothing.
IoStatus Replace(TemporaryFile& file, const std::filesystem::path& target) {
    if (file.IsForFreeName()) return file.PlaceUnderFreeName(target);
    detail::FolderSync folder(target);
    IoStatus renamed = file.RenameOver(target);
    if (renamed) folder.Sync();
    return renamed;
}

// An early return leaves the temporary file to the destructor, which removes it; target is touched
// only by the final Replace.
IoStatus ReplaceWithBytes(const std::filesystem::path& target, const void* data, std::size_t size) {
    TemporaryFile file;
    if (IoStatus created = file.Create(target); !created) return created;
    if (!file.Write(data, size)) return IoStatus::Failure(IoError::WriteFailed, target.string(), 0, file.ErrorText());
    if (IoStatus durable = file.MakeDurable(); !durable) return durable;
    return Replace(file, target);
}

// The backup is settled first, so a failure there leaves target alone. The file must be a named
// one, because RenameOver refuses an unnamed file.
IoStatus ReplaceKeepingBackup(TemporaryFile& file, const std::filesystem::path& target, const FileFacts& targetFacts,
                              const std::filesystem::path& backup, BackupMethod method) {
    if (IoStatus kept = KeepAsBackup(target, targetFacts, backup, method); !kept) {
        file.Discard();
        return kept;
    }
    // The backup is on the disk before the target's name moves on to the new file.
    detail::FolderSync folder(target);
    // Syncs the folder of target, so it covers the backup's rename when backup lies in that same
    // folder.
    folder.Sync();
    IoStatus renamed = file.RenameOver(target);
    if (renamed) folder.Sync();
    return renamed;
}

void RemoveAbandonedTemporaries(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path where = folder.empty() ? fs::path(".") : folder;
    const std::uint64_t self = detail::CurrentProcessId();
    // A folder that cannot be listed, or an error on the way, ends the loop quietly through ec.
    for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
        const std::u8string name = it->path().filename().u8string();
        const std::optional<std::uint64_t> process =
            detail::TemporaryNameProcess(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
        // Files of this process may still be in use by other threads. An id that now belongs to
        // some other running process also keeps its file.
        if (!process || *process == self || !detail::ProcessIsGone(*process)) continue;
        std::error_code kind;
        // symlink_status does not follow links, so a link bearing such a name is left alone, as is
        // an entry whose status cannot be read.
        if (it->symlink_status(kind).type() == fs::file_type::regular) detail::RemoveName(it->path());
    }
}

}  // namespace morvane::platform
