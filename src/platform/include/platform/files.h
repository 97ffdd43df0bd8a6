#pragma once
// Files as the conversion run reads and replaces them. Nothing here blocks on, follows or writes
// through anything but a plain file: a name is looked at without following links, a file is
// opened for reading only after it was seen to be a plain file and never in a way that can wait,
// and new content always goes to a new file of the process's own (created exclusively, never
// through a link) that is renamed over the target once it is complete and on the disk. Names are
// made, linked and renamed in a folder held open (Folder), never by a path looked up again, so a
// folder swapped for a link meanwhile cannot lead elsewhere. What a name held before stays whole
// until the rename, and a backup is the old file itself, the very file that was looked at, given
// its backup name before the target's name moves on. Replacements in one folder take turns with
// those of other processes (an advisory lock), and a target that changed since it was looked at
// is never replaced. A target whose name was free gets its file on Linux without a temporary
// name at all (O_TMPFILE, then linked in), and never over a file that took the name meanwhile.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/byte_writer.h"
#include "common/io_status.h"

namespace morvane::platform {

enum class FileKind : std::uint8_t {
    Missing,  // nothing has the name
    Regular,  // a plain file
    Folder,
    Link,     // a symbolic link (Windows: a symbolic link or junction), never followed
    Special,  // a named pipe, device or socket
};

// Equal for two names of one file (hard links, a relative and an absolute path, names that a
// file system takes as equal without regard to case): device and inode on POSIX, the volume's
// serial number and the file index on Windows.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    // clang-tidy 14 takes the defaulted comparison for a literal 0 compared as a pointer.
    auto operator<=>(const FileIdentity&) const = default;  // NOLINT(modernize-use-nullptr)
};

// What stands under a name, as the system told at one moment.
struct FileFacts {
    FileKind kind = FileKind::Missing;
    FileIdentity identity;
    std::uint64_t size = 0;
    // POSIX: no write permission bit at all, whoever runs the program (root included); Windows:
    // the read-only attribute.
    bool readOnly = false;
    // What a file that takes this one's place keeps of it, in the system's own terms: the mode
    // bits, owner and group (POSIX) or the attributes (Windows; owner and group 0), and the
    // last-write time (nanoseconds since 1970 on POSIX, FILETIME units on Windows).
    std::uint32_t mode = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::int64_t modified = 0;
};

// The kind in words for a reason: "a folder", "a symbolic link", "a named pipe (FIFO)",
// "a device", "a socket", "a file", "missing"; as a phrase, and said in English.
Phrase KindPhrase(const FileFacts& facts);
std::string KindText(const FileFacts& facts);

// Looks at the name itself, links not followed. Nothing having the name is a success with kind
// Missing; a failure only when the name cannot be looked at (a folder on the way that cannot be
// searched, a name too long).
IoStatus InspectName(const std::filesystem::path& name, FileFacts& facts);

// What the name leads to, links followed: for a folder named through a link, the folder itself.
// Nothing there is a success with kind Missing, as for InspectName.
IoStatus InspectFollowingLinks(const std::filesystem::path& name, FileFacts& facts);

// A file name as the file systems of this platform may compare names: two names of one folder
// that can be one name have the same key. Windows compares names without regard to case, by the
// system's own upper-case mapping; elsewhere ASCII letters are folded, for the file systems
// without case that can be mounted there (FAT, exFAT, network shares).
std::string NameKey(const std::filesystem::path& fileName);

class InputFile;

// A folder held open: the folder a run writes into, reached one name at a time. Names in it are
// looked at, created, linked and renamed relative to the handle (Linux: openat, linkat, renameat
// on the descriptor; Windows: every folder on the way held open without sharing its deletion, so
// that none can be renamed or swapped meanwhile), so a folder name swapped for a link after the
// folder was opened cannot lead elsewhere. Closed by the destructor.
class Folder {
public:
    Folder() = default;
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // The folder that path names (empty: the current folder), links followed: the folder a user
    // chose may be reached through one. CannotOpen with the system's words when it cannot be.
    IoStatus Open(const std::filesystem::path& path);
    // The folder name directly in parent, never through a link (Windows: no reparse point, and
    // the final path of the handle is the parent's and the name). What the name holds goes to
    // facts; the folder is open only when that is a folder: missing, a link, a file or a special
    // file leave it closed, with success. A failure only when the name cannot be looked at.
    IoStatus OpenChild(const Folder& parent, const std::filesystem::path& name, FileFacts& facts);
    // The same after making the folder when the name is free (a folder made meanwhile by another
    // is taken as it is); a failure when it cannot be made ("Permission denied").
    IoStatus MakeChild(const Folder& parent, const std::filesystem::path& name, FileFacts& facts);
    // Another handle of the same folder, open as long as it is.
    Folder Duplicate() const;
    bool IsOpen() const;
    void Close();
    // As it was named (the parent's path and the name), for reasons.
    const std::filesystem::path& Path() const { return path_; }

    // What name in the folder holds, as InspectName tells.
    IoStatus Inspect(const std::filesystem::path& name, FileFacts& facts) const;
    // What writing a new file into the folder needs, looked at without writing: a file system
    // mounted for writing and the right to add names ("Read-only file system", "Permission
    // denied" otherwise).
    IoStatus CheckTakesNewFiles() const;
    // Whether file (looked at under name) may be replaced here, as far as the folder tells
    // beforehand: a folder where only a file's owner may replace it (the sticky bit of shared
    // folders) refuses another user's file; on Windows a file another program holds open without
    // letting it be deleted ("the file is in use by another program"). CannotReplace otherwise.
    IoStatus CheckReplaceable(const std::filesystem::path& name, const FileFacts& file) const;

    // The system's handle (a descriptor, or the Windows HANDLE), for the platform layer.
    std::intptr_t Handle() const { return handle_; }

private:
    void Take(Folder& other);

    std::intptr_t handle_ = -1;
    std::vector<std::intptr_t> held_;  // Windows: the folders on the way, held while this is
    std::filesystem::path path_;
};

// A plain file open for reading, links followed. Closed by the destructor.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Looks at what the path names and refuses anything but a plain file (IsFolder,
    // NotRegularFile: "cannot open: is a named pipe (FIFO)") before opening it; the open itself
    // never waits (O_NONBLOCK), and what was opened is checked to be the file that was looked at.
    IoStatus Open(const std::filesystem::path& path);
    // The same for name in the folder, never through a link: a link is refused as not a file
    // (NotRegularFile, "cannot open: is a symbolic link, not a file").
    IoStatus OpenIn(const Folder& folder, const std::filesystem::path& name);
    bool IsOpen() const;
    // Taken when the file was opened.
    const FileFacts& Facts() const { return facts_; }

    // Reads up to n bytes from the offset; got is less than n only at the end of the file.
    IoStatus ReadAt(std::uint64_t offset, void* dest, std::size_t n, std::size_t& got);
    void Close();
    // The system's handle, for the platform layer.
    std::intptr_t Handle() const { return handle_; }

private:
    std::intptr_t handle_ = -1;  // the file descriptor, or the Windows HANDLE
    FileFacts facts_;
    std::string name_;
};

// How ReplaceKeepingBackup keeps the old file. LinkOrCopy: the old file itself under the backup
// name (a hard link of the open file), a copy only where the file system has no hard links (FAT,
// exFAT, some network shares). CopyOnly: always the copy (for tests of that path).
enum class BackupMethod : std::uint8_t { LinkOrCopy, CopyOnly };

// What TemporaryFile::Create is told of the target's name.
enum class TargetName : std::uint8_t {
    // The file is renamed over whatever has the name in the end (Replace, ReplaceKeepingBackup).
    MayBeTaken,
    // Nothing had the name when it was looked at. Replace puts the file in place only while the
    // name is still free: a file that took the name meanwhile is never replaced (ChangedMeanwhile,
    // NameTakenMeanwhile). On Linux the file is made unnamed where the file system can
    // (O_TMPFILE; else named, silently).
    SeenFree,
    // SeenFree with a named file always, as on a file system without unnamed files (for tests).
    SeenFreeNamedFile,
};

// A new file beside a target that takes the target's place as a whole (Replace,
// ReplaceKeepingBackup) or vanishes: the destructor, Discard, and the stop handlers (see
// InstallStopHandlers) remove it. Its name is ".morvane-PID-N.tmp" in the target's folder, and it
// holds a lock on its own file for as long as it lives, so that RemoveAbandonedTemporaries can
// tell it from what a killed process left, whatever the process number says (another container,
// another machine). An unnamed file (TargetName::SeenFree) has nothing to remove: the system
// drops it with its last descriptor, also when the process is killed.
class TemporaryFile final : public ByteSink {
public:
    TemporaryFile() = default;
    ~TemporaryFile() override;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the file in the folder, for target (a name in it; the path is for reasons);
    // CannotOpen when the folder takes no new file. The file keeps a handle of the folder: every
    // later step happens there.
    IoStatus Create(const Folder& folder, const std::filesystem::path& target,
                    TargetName targetName = TargetName::MayBeTaken);
    // The same in target's folder, opened by its path (links followed).
    IoStatus Create(const std::filesystem::path& target, TargetName targetName = TargetName::MayBeTaken);
    bool IsCreated() const { return created_; }
    // Made without a name (Linux, TargetName::SeenFree): Replace links it in under the target's.
    bool IsUnnamed() const { return unnamed_; }
    bool Write(const void* data, std::size_t n) override;
    // The system's words for the first failed write ("No space left on device"), else empty.
    const Phrase& ErrorText() const { return error_; }
    // Reads back what was written (to compare it with a file that took the target's place).
    IoStatus ReadAt(std::uint64_t offset, void* dest, std::size_t n, std::size_t& got);

    // Gives the file what `from` has: its mode bits, and its owner and group where the system
    // allows (root, or a group the user is in), or its attributes on Windows; with keepTime also
    // its last-write time (for a copy that stands in for the file itself). Call after the last
    // write. Failures to keep the owner are not reported: the file then belongs to the user who
    // runs the program, as any file the user creates.
    IoStatus TakeOver(const FileFacts& from, bool keepTime);
    // Gives the file the extended attributes of the open file, POSIX ACLs among them (Linux; on
    // Windows the replacement itself keeps the security descriptor and the streams). Those the
    // system reserves to privileged users (security., trusted.) are kept where it lets them be;
    // any other that cannot be kept is a failure (CannotReplace), so a replaced file never loses
    // an ACL entry or gives its group a right the ACL's mask held back. copied tells whether any
    // was copied (the file then needs MakeDurable again).
    IoStatus TakeAttributesOf(const InputFile& from, bool& copied);
    // Puts the content on the disk (fsync, FlushFileBuffers); the file stays open, and locked,
    // until it takes a target's place or is discarded. A failure here is a failed write.
    IoStatus MakeDurable();
    // Removes the file (nothing when it was not created or has taken a target's place). A name
    // that cannot be removed (on Windows, a file another program holds open) is a failure that
    // says so; the file is let go all the same.
    IoStatus Discard();

    // Renames the durable file over name in its folder (whatever has the name is replaced, a link
    // itself); from then on the file is no longer this object's to remove. The rename is not yet
    // durable (see Replace). On failure (CannotReplace) the file is discarded; an unnamed file
    // always fails here (it never replaces anything).
    IoStatus RenameOver(const std::filesystem::path& name);
    // For a file made for a free name (TargetName::SeenFree): gives it name, only if nothing has
    // it, and makes that durable (the folder synced). When something has the name:
    // ChangedMeanwhile (NameTakenMeanwhile), the file kept, to be compared or discarded; on any
    // other failure CannotReplace, the file discarded. The name's holder is never touched.
    IoStatus PlaceUnderFreeName(const std::filesystem::path& name);
    bool IsForFreeName() const { return forFreeName_; }

    // Its name; for an unnamed file the target it is made for (nothing has it until Replace).
    const std::filesystem::path& Path() const { return path_; }
    // Of the file itself, the same under the target's name once it replaced the target.
    const FileIdentity& Identity() const { return own_.identity; }
    // The folder it is in.
    const Folder& InFolder() const { return folder_; }

private:
    void CloseFile();
    // The name of the file itself in its folder.
    std::filesystem::path OwnName() const { return path_.filename(); }

    std::intptr_t handle_ = -1;
    Folder folder_;  // the target's folder, held from Create on
    int slot_ = -1;  // in the table the stop handlers clear; none for an unnamed file
    bool created_ = false;
    bool unnamed_ = false;
    bool forFreeName_ = false;
    std::filesystem::path path_;
    FileFacts own_;  // as created
    Phrase error_;

    friend IoStatus ReplaceKeepingBackup(TemporaryFile& file, const std::filesystem::path& target,
                                         const FileFacts& targetFacts, const std::filesystem::path& backup,
                                         BackupMethod method);
};

// Renames the durable file over target (in the file's folder), replacing whatever has that name
// (a link itself, never what it points to), then makes the rename durable (the folder synced on
// POSIX, a write-through rename on Windows). CannotReplace on failure, the file then discarded
// and target untouched. A file made for a free name goes in by PlaceUnderFreeName instead: it
// never replaces anything.
IoStatus Replace(TemporaryFile& file, const std::filesystem::path& target);

// The bytes as a new file that takes target's place whole (TemporaryFile, MakeDurable, Replace):
// on failure target is as it was and nothing is left beside it.
IoStatus ReplaceWithBytes(const std::filesystem::path& target, const void* data, std::size_t size);

// The same, after the file that target names has become backup, both names in the file's folder,
// with the folder's replacements taking turns with other processes' (a lock on the folder). Under
// that lock the target is opened without following a link and must be the very file that was
// looked at (targetFacts: identity, size and last-write time); its extended attributes are given
// to the new file; then that open file itself becomes the backup (a hard link of it under a
// temporary name, or, see BackupMethod, a complete, durable copy of it that keeps its bytes,
// attributes, mode, owner and last-write time), given the backup name by exchanging it with an
// older backup (Linux; elsewhere the older one is renamed aside for the moment); only then does
// the new file take the target's name. What may fail:
// - ChangedMeanwhile (FileChangedWhileConverted): the target's name holds another file, or the
//   file changed; nothing is touched and the file is kept, to be compared or discarded;
// - CannotKeepBackup: the backup cannot be made;
// - CannotReplace: the folder or the system refuses the replacement (see
//   Folder::CheckReplaceable), or the last rename fails (an immutable file, a mount point, the
//   new file removed by another program).
// After any failure the target and the older backup are exactly as they were, and nothing of this
// program is left beside them (a name that cannot be removed is named in the reason); except for
// ChangedMeanwhile the file is discarded.
IoStatus ReplaceKeepingBackup(TemporaryFile& file, const std::filesystem::path& target, const FileFacts& targetFacts,
                              const std::filesystem::path& backup, BackupMethod method = BackupMethod::LinkOrCopy);

// Removes the temporary files of this program (TemporaryFile's names, and those of backups under
// way) that the folder holds and that no process holds any more (after kill -9 or a power loss):
// each is taken only with its lock (tried without waiting) and while the folder's replacements
// are not under way. Files of a running process, on this machine or another, and anything that
// is not a plain file are left alone. Nothing is reported.
void RemoveAbandonedTemporaries(const Folder& folder);
void RemoveAbandonedTemporaries(const std::filesystem::path& folder);

// For tests: a seam that a replacement calls at these moments, so that a test can change the
// folder meanwhile as another program could. None is set by default.
enum class ReplacementStep : std::uint8_t {
    BeforeCreate,  // a new file is about to be created in the target's folder
    BackupKept,    // the backup stands under its name, the target is about to be replaced
};
using ReplacementSeam = void (*)(ReplacementStep step, const std::filesystem::path& target);
void SetReplacementSeam(ReplacementSeam seam);

// How the first interrupt (SIGINT, the console's Ctrl-C) is taken.
enum class FirstInterrupt : std::uint8_t {
    RequestsStop,  // it only makes StopRequested() true; a second one ends the program
    EndsProgram,   // it ends the program at once, as the termination signals do
};

// From here on SIGTERM, SIGHUP and an interrupt (see FirstInterrupt) remove the temporary files
// under way and end the program at once with 143, 129 or 130; on Windows the console's Ctrl-C
// likewise, Ctrl-Break with 130 and a closed console, log-off or shut-down with 129.
void InstallStopHandlers(FirstInterrupt first);
// True once the first interrupt came under FirstInterrupt::RequestsStop.
bool StopRequested();
// What those handlers do: removes the temporary files under way and ends the process at once
// with the status (no destructors, no buffered output).
[[noreturn]] void AbandonTemporariesAndExit(int status);

}  // namespace morvane::platform
