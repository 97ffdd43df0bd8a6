// The replacements of files.h, written once over the system calls of file_calls.h.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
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

std::atomic<ReplacementSeam> replacementSeam{nullptr};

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

bool IsTemporaryName(std::string_view name) {
    if (name.size() <= kTemporaryPrefix.size() + kTemporarySuffix.size() || !name.starts_with(kTemporaryPrefix) ||
        !name.ends_with(kTemporarySuffix)) {
        return false;
    }
    name.remove_prefix(kTemporaryPrefix.size());
    name.remove_suffix(kTemporarySuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return false;
    const auto digits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(name.substr(0, dash)) && digits(name.substr(dash + 1));
}

namespace {

// Long enough for any name either system takes; a name is written before its slot is marked in
// use (1), and a slot being filled (2) is left alone, so a handler never reads half a name. A
// file under way holds at most two (its result and a backup being made), and a run converts up
// to 32 files at once.
constexpr int kTemporarySlots = 72;
constexpr std::size_t kLongestName = 32768;
struct TemporarySlot {
    std::atomic<int> state{0};
    std::intptr_t folder = -1;
    std::filesystem::path::value_type name[kLongestName]{};
};
// A signal handler may interrupt the very thread that is changing a slot; an atomic built on a
// lock could then wait forever.
static_assert(std::atomic<int>::is_always_lock_free, "the stop handlers read the table");
TemporarySlot temporarySlots[kTemporarySlots];

}  // namespace

int ClaimTemporarySlot(const Folder& folder, const std::filesystem::path& name) {
    const std::filesystem::path::string_type text = HandlerName(folder, name).native();
    if (text.size() >= kLongestName) return -1;
    for (int i = 0; i < kTemporarySlots; ++i) {
        int expected = 0;
        if (!temporarySlots[i].state.compare_exchange_strong(expected, 2)) continue;
        std::copy(text.begin(), text.end(), temporarySlots[i].name);
        temporarySlots[i].name[text.size()] = 0;
        temporarySlots[i].folder = HandlerFolder(folder);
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
        if (slot.state.load(std::memory_order_acquire) == 1) RemoveNameFromHandler(slot.folder, slot.name);
    }
}

std::filesystem::path NextTemporaryName() {
    static std::atomic<std::uint64_t> serial{0};
    return TemporaryName(CurrentProcessId(), serial.fetch_add(1));
}

void AtStep(ReplacementStep step, const std::filesystem::path& target) {
    if (const ReplacementSeam seam = replacementSeam.load(std::memory_order_acquire)) seam(step, target);
}

}  // namespace detail

namespace {

constexpr std::size_t kCopyPiece = std::size_t{256} * 1024;

// A folder's turn among processes (detail::FolderLock), shared by this process's threads: the run
// never has two files under way that meet, so its replacements in one folder may overlap (and
// their syncs with them), while another process's wait until none of this one's is under way. A
// sweep of leftovers waits for this process's replacements too: their backup links hold no lock
// of their own.
class FolderTurn {
public:
    enum class Kind { Replacement, Sweep };

    FolderTurn(const Folder& folder, Kind kind) : shared_(For(folder)), kind_(kind) {
        std::unique_lock hold(shared_->mutex);
        if (kind_ == Kind::Replacement) {
            shared_->changed.wait(hold, [this] { return !shared_->sweeping && shared_->sweepsWaiting == 0; });
            if (!shared_->lock) shared_->lock = std::make_unique<detail::FolderLock>(folder);
            ++shared_->replacing;
        } else {
            ++shared_->sweepsWaiting;
            shared_->changed.wait(hold, [this] { return !shared_->sweeping && shared_->replacing == 0; });
            --shared_->sweepsWaiting;
            shared_->sweeping = true;
            if (!shared_->lock) shared_->lock = std::make_unique<detail::FolderLock>(folder);
        }
    }
    ~FolderTurn() {
        const std::lock_guard hold(shared_->mutex);
        if (kind_ == Kind::Replacement) {
            --shared_->replacing;
        } else {
            shared_->sweeping = false;
        }
        if (shared_->replacing == 0 && !shared_->sweeping) shared_->lock.reset();
        shared_->changed.notify_all();
    }
    FolderTurn(const FolderTurn&) = delete;
    FolderTurn& operator=(const FolderTurn&) = delete;

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        int replacing = 0;
        bool sweeping = false;
        int sweepsWaiting = 0;
        std::unique_ptr<detail::FolderLock> lock;  // while any of the above holds the turn
    };

    // The one of the folder, by its identity (any name of it); one of its own when that is unknown.
    static std::shared_ptr<Shared> For(const Folder& folder) {
        FileIdentity identity;
        if (!detail::FolderIdentity(folder, identity)) return std::make_shared<Shared>();
        static std::mutex registryMutex;
        static std::map<FileIdentity, std::weak_ptr<Shared>> registry;
        const std::lock_guard hold(registryMutex);
        if (registry.size() > 64) std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
        std::shared_ptr<Shared> shared = registry[identity].lock();
        if (!shared) {
            shared = std::make_shared<Shared>();
            registry[identity] = shared;
        }
        return shared;
    }

    std::shared_ptr<Shared> shared_;
    Kind kind_;
};

// The file open now is the one that was looked at: the same file, neither written nor cut since.
bool SameAsLookedAt(const FileFacts& now, const FileFacts& seen) {
    return now.identity == seen.identity && now.size == seen.size && now.modified == seen.modified;
}

// Names of this program that stayed behind, for the reason of the work they were part of.
class Leftovers {
public:
    void Note(const Folder& folder, const std::filesystem::path& name, int error) {
        left_.emplace_back(detail::PathText(folder.Path() / name), detail::ErrorText(error));
    }
    void Note(const IoStatus& discarded) {
        if (!discarded) left_.emplace_back(discarded.file, discarded.why);
    }
    // Removes the name, noting it when it cannot go.
    void Remove(const Folder& folder, const std::filesystem::path& name) {
        int error = 0;
        if (!detail::RemoveIn(folder, name, error) && !detail::IsMissing(error)) Note(folder, name, error);
    }
    // The failure's reason, with what stayed behind.
    IoStatus Said(IoStatus failure) const {
        if (failure.ok() || left_.empty()) return failure;
        Phrase why = failure.why;
        for (const auto& [name, error] : left_) why = Phrase(MessageId::TemporaryNotRemoved, {why, name, error});
        return IoStatus::Failure(failure.code, failure.file, failure.offset, why);
    }

private:
    std::vector<std::pair<std::string, Phrase>> left_;
};

// The new backup on its way: the old file under a temporary name of its own (a hard link of the
// open file, or a complete copy of it), then given the backup name, and taken out again when the
// target cannot be replaced. An older backup goes only once the target has been replaced.
class NewBackup {
public:
    NewBackup(const Folder& folder, const std::filesystem::path& backup, Leftovers& leftovers)
        : folder_(folder), backup_(backup), name_(backup.filename()), leftovers_(leftovers) {}
    ~NewBackup() { detail::ReleaseTemporarySlot(slot_); }
    NewBackup(const NewBackup&) = delete;
    NewBackup& operator=(const NewBackup&) = delete;

    // The open old file (facts: as looked at; targetName: its name in the folder) under a
    // temporary name: a hard link, or (no hard links here, or CopyOnly) a durable copy.
    IoStatus Make(InputFile& old, const FileFacts& facts, const std::filesystem::path& targetName,
                  BackupMethod method) {
        if (method == BackupMethod::LinkOrCopy) {
            for (int attempt = 0; attempt < 16; ++attempt) {
                const std::filesystem::path link = detail::NextTemporaryName();
                slot_ = detail::ClaimTemporarySlot(folder_, link);
                if (slot_ < 0) break;
                int error = 0;
                if (detail::LinkOpenFile(old.Handle(), folder_, targetName, link, error)) {
                    made_ = link;
                    // Windows links by name: the link must be the open file.
                    FileFacts linked;
                    if (!folder_.Inspect(link, linked) || linked.identity != facts.identity) {
                        Drop();
                        return Failed(IoError::ChangedMeanwhile, MessageId::FileChangedWhileConverted);
                    }
                    return IoStatus::Success();
                }
                detail::ReleaseTemporarySlot(slot_);
                slot_ = -1;
                if (!detail::IsNameTaken(error)) break;  // no hard links here: the copy
            }
        }
        return Copy(old, facts);
    }

    // Gives the new backup its name: the older one, when there is one, is exchanged with it (its
    // temporary name then holds the older) or, where names cannot be exchanged, renamed aside
    // first. CannotKeepBackup when it cannot be done, or when what the name held is no plain
    // file; Undo then puts everything back.
    IoStatus Swap() {
        int error = 0;
        if (detail::ExchangeIn(folder_, made_, name_, error)) {
            way_ = Way::Exchanged;
            if (IoStatus plain = OlderIsPlain(made_); !plain) return plain;
            return Swapped();
        }
        if (detail::IsMissing(error)) return PlaceUnderFreeName();
        if (!detail::IsNotSupported(error)) return Failed(IoError::CannotKeepBackup, detail::ErrorText(error));
        aside_ = detail::NextTemporaryName();
        if (!detail::RenameIn(folder_, name_, aside_, false, error)) {
            if (detail::IsMissing(error)) return PlaceUnderFreeName();
            return Failed(IoError::CannotKeepBackup, detail::ErrorText(error));
        }
        way_ = Way::Aside;
        if (IoStatus plain = OlderIsPlain(aside_); !plain) return plain;
        if (IoStatus placed = Place(); !placed) return placed;
        return Swapped();
    }

    // The target stands replaced: the older backup goes.
    void Finish() {
        if (way_ == Way::Exchanged) Drop();
        if (way_ == Way::Aside) leftovers_.Remove(folder_, aside_);
        way_ = Way::None;
    }

    // The target could not be replaced: the older backup back under its name (or the name free
    // again), the new one gone.
    void Undo() {
        int error = 0;
        switch (way_) {
            case Way::None: Drop(); break;
            case Way::Exchanged:
                if (detail::ExchangeIn(folder_, made_, name_, error)) {
                    Drop();
                } else {
                    leftovers_.Note(folder_, made_, error);  // the older backup, kept under that name
                }
                break;
            case Way::Aside: {
                // The older back under its name: over the new backup once that took it.
                const bool placed = made_.empty();
                if (!placed) Drop();
                if (!detail::RenameIn(folder_, aside_, name_, placed, error)) leftovers_.Note(folder_, aside_, error);
                break;
            }
            case Way::FreeName:
                // The name holds the new backup: the old file itself (or its copy), still the target too.
                leftovers_.Remove(folder_, name_);
                break;
        }
        if (copy_.IsCreated()) leftovers_.Note(copy_.Discard());
        way_ = Way::None;
    }

private:
    enum class Way { None, FreeName, Exchanged, Aside };

    IoStatus Failed(IoError code, Phrase why) const {
        return IoStatus::Failure(code, detail::PathText(backup_), 0, std::move(why));
    }

    // The link's slot goes once the link holds the backup name or the older backup: the stop
    // handlers never remove a backup.
    IoStatus Swapped() {
        detail::ReleaseTemporarySlot(slot_);
        slot_ = -1;
        return IoStatus::Success(detail::PathText(backup_));
    }

    // With no older backup: the new one takes the free name.
    IoStatus PlaceUnderFreeName() {
        if (IoStatus placed = Place(); !placed) return placed;
        way_ = Way::FreeName;
        return Swapped();
    }

    // What the backup name held, now under name: an older backup, to go once the target is
    // replaced, must be a plain file (a folder or a link swapped in meanwhile is not removed).
    IoStatus OlderIsPlain(const std::filesystem::path& name) const {
        FileFacts older;
        if (IoStatus seen = folder_.Inspect(name, older); !seen) return Failed(IoError::CannotKeepBackup, seen.why);
        if (older.kind == FileKind::Regular) return IoStatus::Success();
        return Failed(IoError::CannotKeepBackup, Phrase(MessageId::IsKind, {KindPhrase(older)}));
    }

    // The new backup under the free backup name.
    IoStatus Place() {
        if (copy_.IsCreated()) {
            IoStatus placed = copy_.PlaceUnderFreeName(backup_);
            if (placed) {
                made_.clear();
                return placed;
            }
            if (copy_.IsCreated()) leftovers_.Note(copy_.Discard());
            return Failed(IoError::CannotKeepBackup, placed.why);
        }
        int error = 0;
        if (detail::RenameIn(folder_, made_, name_, false, error)) {
            made_.clear();
            return IoStatus::Success();
        }
        Drop();
        return Failed(IoError::CannotKeepBackup, detail::ErrorText(error));
    }

    // The temporary name and what it holds go (a copy, or a link).
    void Drop() {
        if (copy_.IsCreated()) {
            leftovers_.Note(copy_.Discard());
        } else if (!made_.empty()) {
            leftovers_.Remove(folder_, made_);
        }
        made_.clear();
        detail::ReleaseTemporarySlot(slot_);
        slot_ = -1;
    }

    // A complete copy of the open file, with its attributes, mode, owner and date, durable.
    IoStatus Copy(InputFile& old, const FileFacts& facts) {
        const auto failed = [this](const Phrase& why) {
            if (copy_.IsCreated()) leftovers_.Note(copy_.Discard());
            return Failed(IoError::CannotKeepBackup, why);
        };
        if (IoStatus created = copy_.Create(folder_, backup_); !created) return failed(created.why);
        std::vector<std::uint8_t> piece(kCopyPiece);
        for (std::uint64_t offset = 0;;) {
            std::size_t got = 0;
            if (IoStatus read = old.ReadAt(offset, piece.data(), piece.size(), got); !read) return failed(read.why);
            if (got == 0) break;
            if (!copy_.Write(piece.data(), got)) return failed(copy_.ErrorText());
            offset += got;
        }
        bool copied = false;
        if (IoStatus kept = copy_.TakeOver(facts, true); !kept) return failed(kept.why);
        if (IoStatus kept = copy_.TakeAttributesOf(old, copied); !kept) return failed(kept.why);
        if (IoStatus durable = copy_.MakeDurable(); !durable) return failed(durable.why);
        made_ = copy_.Path().filename();
        return IoStatus::Success();
    }

    const Folder& folder_;
    std::filesystem::path backup_;  // as the caller named it, for reasons
    std::filesystem::path name_;    // the backup's name in the folder
    Leftovers& leftovers_;
    TemporaryFile copy_;
    std::filesystem::path made_;   // the new backup's temporary name; after an exchange the older backup's
    std::filesystem::path aside_;  // the older backup's name meanwhile (Way::Aside)
    int slot_ = -1;                // the link's, while it is only a temporary name
    Way way_ = Way::None;
};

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

Folder::~Folder() { Close(); }

Folder::Folder(Folder&& other) noexcept { Take(other); }

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        Close();
        Take(other);
    }
    return *this;
}

void Folder::Take(Folder& other) {
    handle_ = std::exchange(other.handle_, -1);
    held_ = std::move(other.held_);
    other.held_.clear();
    path_ = std::move(other.path_);
}

bool Folder::IsOpen() const { return handle_ != -1; }

IoStatus Folder::MakeChild(const Folder& parent, const std::filesystem::path& name, FileFacts& facts) {
    if (IoStatus seen = OpenChild(parent, name, facts); !seen || facts.kind != FileKind::Missing) return seen;
    if (IoStatus made = detail::MakeFolderIn(parent, name); !made) {
        // Made meanwhile by another: taken as it is.
        if (IoStatus again = OpenChild(parent, name, facts); !again || facts.kind == FileKind::Missing) return made;
        return IoStatus::Success(detail::PathText(path_));
    }
    return OpenChild(parent, name, facts);
}

TemporaryFile::~TemporaryFile() { Discard(); }

IoStatus TemporaryFile::Create(const std::filesystem::path& target, TargetName targetName) {
    Folder folder;
    if (IoStatus opened = folder.Open(target.parent_path()); !opened) {
        Discard();
        return IoStatus::Failure(IoError::CannotOpen, detail::PathText(target), 0, opened.why);
    }
    return Create(folder, target, targetName);
}

IoStatus TemporaryFile::Discard() {
    IoStatus discarded = IoStatus::Success(detail::PathText(path_));
    if (created_ && !unnamed_) {
        // Removed while it is still open, and locked: no sweep of another process takes a new
        // file of the same name for it.
        int error = 0;
        if (!detail::RemoveIn(folder_, OwnName(), error) && !detail::IsMissing(error)) {
            discarded = IoStatus::Failure(IoError::CannotReplace, detail::PathText(path_), 0, detail::ErrorText(error));
        }
    }
    CloseFile();
    created_ = false;
    unnamed_ = false;
    detail::ReleaseTemporarySlot(slot_);
    slot_ = -1;
    return discarded;
}

IoStatus TemporaryFile::RenameOver(const std::filesystem::path& name) {
    int error = 0;
    if (!created_ || unnamed_ || !detail::RenameIn(folder_, OwnName(), name.filename(), true, error)) {
        Discard();
        return IoStatus::Failure(IoError::CannotReplace, detail::PathText(name), 0,
                                 error != 0 ? detail::ErrorText(error) : Phrase(MessageId::NoFileToPutInPlace));
    }
    CloseFile();
    detail::ReleaseTemporarySlot(slot_);
    slot_ = -1;
    created_ = false;
    return IoStatus::Success(detail::PathText(name));
}

IoStatus TemporaryFile::PlaceUnderFreeName(const std::filesystem::path& name) {
    int error = 0;
    bool placed = false;
    if (created_ && unnamed_) {
        placed = detail::LinkOpenFile(handle_, folder_, {}, name.filename(), error);
    } else if (created_) {
        placed = detail::RenameIn(folder_, OwnName(), name.filename(), false, error);
    }
    if (!placed) {
        if (error != 0 && detail::IsNameTaken(error)) {
            return IoStatus::Failure(IoError::ChangedMeanwhile, detail::PathText(name), 0,
                                     MessageId::NameTakenMeanwhile);
        }
        Discard();
        return IoStatus::Failure(IoError::CannotReplace, detail::PathText(name), 0,
                                 error != 0 ? detail::ErrorText(error) : Phrase(MessageId::NoFileToPutInPlace));
    }
    // Durable already (MakeDurable); the descriptor only held the file and its lock.
    CloseFile();
    detail::SyncFolder(folder_);
    detail::ReleaseTemporarySlot(slot_);
    slot_ = -1;
    created_ = false;
    unnamed_ = false;
    return IoStatus::Success(detail::PathText(name));
}

IoStatus Replace(TemporaryFile& file, const std::filesystem::path& target) {
    if (file.IsForFreeName()) return file.PlaceUnderFreeName(target);
    IoStatus renamed = file.RenameOver(target);
    if (renamed) detail::SyncFolder(file.InFolder());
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

IoStatus ReplaceKeepingBackup(TemporaryFile& file, const std::filesystem::path& target, const FileFacts& targetFacts,
                              const std::filesystem::path& backup, BackupMethod method) {
    const std::string targetText = detail::PathText(target);
    Leftovers leftovers;
    const auto fail = [&file, &leftovers](IoStatus failure) {
        leftovers.Note(file.Discard());
        return leftovers.Said(std::move(failure));
    };
    if (!file.created_ || file.unnamed_) {
        return fail(IoStatus::Failure(IoError::CannotReplace, targetText, 0, MessageId::NoFileToPutInPlace));
    }
    const Folder& folder = file.folder_;
    const std::filesystem::path targetName = target.filename();
    const FolderTurn turn(folder, FolderTurn::Kind::Replacement);

    // The very file that was looked at, still under the target's name; else nothing is touched.
    InputFile old;
    const IoStatus opened = old.OpenIn(folder, targetName);
    if (opened ? !SameAsLookedAt(old.Facts(), targetFacts) : opened.code != IoError::CannotOpen) {
        return IoStatus::Failure(IoError::ChangedMeanwhile, targetText, 0, MessageId::FileChangedWhileConverted);
    }
    if (!opened) {
        FileFacts now;
        if (folder.Inspect(targetName, now) && now.kind == FileKind::Missing) {
            return IoStatus::Failure(IoError::ChangedMeanwhile, targetText, 0, MessageId::FileChangedWhileConverted);
        }
        return fail(IoStatus::Failure(IoError::CannotReplace, targetText, 0, opened.why));
    }
    if (IoStatus may = folder.CheckReplaceable(targetName, old.Facts()); !may) return fail(may);
    bool copied = false;
    if (IoStatus kept = file.TakeAttributesOf(old, copied); !kept) return fail(kept);
    if (copied) {
        if (IoStatus durable = file.MakeDurable(); !durable) return fail(durable);
    }

    // The backup: the open old file itself under a temporary name, swapped in for the older one.
    NewBackup made(folder, backup, leftovers);
    if (IoStatus kept = made.Make(old, targetFacts, targetName, method); !kept) {
        if (kept.code == IoError::ChangedMeanwhile) return IoStatus::Failure(kept.code, targetText, 0, kept.why);
        return fail(kept);
    }
    if (IoStatus swapped = made.Swap(); !swapped) {
        made.Undo();
        return fail(swapped);
    }
    old.Close();  // a file held open cannot be replaced on Windows
    detail::AtStep(ReplacementStep::BackupKept, target);

    // The backup is on the disk before the target's name moves on to the new file.
    detail::SyncFolder(folder);
    if (detail::ReplaceNeedsClosedFiles()) file.CloseFile();
    int error = 0;
    if (!detail::ReplaceIn(folder, file.OwnName(), targetName, error)) {
        made.Undo();
        return fail(IoStatus::Failure(IoError::CannotReplace, targetText, 0, detail::ErrorText(error)));
    }
    file.CloseFile();
    detail::ReleaseTemporarySlot(file.slot_);
    file.slot_ = -1;
    file.created_ = false;
    made.Finish();
    detail::SyncFolder(folder);
    return leftovers.Said(IoStatus::Success(targetText));
}

void RemoveAbandonedTemporaries(const Folder& folder) {
    // Not while a replacement is under way there: its backup link holds no lock of its own.
    const FolderTurn turn(folder, FolderTurn::Kind::Sweep);
    for (const std::filesystem::path& name : detail::NamesIn(folder)) {
        const std::u8string text = name.u8string();
        if (detail::IsTemporaryName(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()))) {
            detail::RemoveIfAbandoned(folder, name);
        }
    }
}

void RemoveAbandonedTemporaries(const std::filesystem::path& folder) {
    Folder opened;
    if (opened.Open(folder)) RemoveAbandonedTemporaries(opened);
}

void SetReplacementSeam(ReplacementSeam seam) { detail::replacementSeam.store(seam, std::memory_order_release); }

}  // namespace morvane::platform
