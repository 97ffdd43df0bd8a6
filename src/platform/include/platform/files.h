#pragma once
// Files as the conversion run reads and replaces them. Nothing here blocks on, follows or writes
// through anything but a plain file: a name is looked at without following links, a file is
// opened for reading only after it was seen to be a plain file and never in a way that can wait,
// and new content always goes to a new file of the process's own (created exclusively, never
// through a link) that is renamed over the target once it is complete and on the disk. What a
// name held before stays whole until the rename, and a backup is the old file itself, moved to
// its backup name by a rename of its own. A target whose name was free gets its file on Linux
// without a temporary name at all (O_TMPFILE, then linked in), and never over a file that took
// the name meanwhile.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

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

// Creates the folder itself (its parent must exist), never through a link in its last name: a
// name that exists already, of whatever kind, is a failure (CannotOpen, "File exists"), as is any
// other the system reports.
IoStatus MakeFolder(const std::filesystem::path& folder);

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
    bool IsOpen() const;
    // Taken when the file was opened.
    const FileFacts& Facts() const { return facts_; }

    // Reads up to n bytes from the offset; got is less than n only at the end of the file.
    IoStatus ReadAt(std::uint64_t offset, void* dest, std::size_t n, std::size_t& got);
    void Close();

private:
    std::intptr_t handle_ = -1;  // the file descriptor, or the Windows HANDLE
    FileFacts facts_;
    std::string name_;
};

// How ReplaceKeepingBackup keeps the old file. LinkOrCopy: the old file itself under the backup
// name (a hard link renamed over it), a copy only where the file system has no hard links (FAT,
// exFAT, some network shares). CopyOnly: always the copy (for tests of that path).
enum class BackupMethod : std::uint8_t { LinkOrCopy, CopyOnly };

// What TemporaryFile::Create is told of the target's name.
enum class TargetName : std::uint8_t {
    // The file is renamed over whatever has the name in the end (Replace, ReplaceKeepingBackup).
    MayBeTaken,
    // Nothing had the name when it was looked at. Replace puts the file in place only while the
    // name is still free: a file that took the name meanwhile is never replaced (CannotReplace,
    // NameTakenMeanwhile). On Linux the file is made unnamed where the file system can
    // (O_TMPFILE; else named, silently).
    SeenFree,
    // SeenFree with a named file always, as on a file system without unnamed files (for tests).
    SeenFreeNamedFile,
};

// A new file beside a target that takes the target's place as a whole (Replace,
// ReplaceKeepingBackup) or vanishes: the destructor, Discard, and the stop handlers (see
// InstallStopHandlers) remove it. Its name, ".morvane-PID-N.tmp" in the target's folder, tells
// which process made it, so that RemoveAbandonedTemporaries can clear what a killed process left.
// An unnamed file (TargetName::SeenFree) has nothing to remove: the system drops it with its
// last descriptor, also when the process is killed.
class TemporaryFile final : public ByteSink {
public:
    TemporaryFile() = default;
    ~TemporaryFile() override;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the file in target's folder (CannotOpen when the folder takes no new file).
    IoStatus Create(const std::filesystem::path& target, TargetName targetName = TargetName::MayBeTaken);
    bool IsCreated() const { return created_; }
    // Made without a name (Linux, TargetName::SeenFree): Replace links it in under the target's.
    bool IsUnnamed() const { return unnamed_; }
    bool Write(const void* data, std::size_t n) override;
    // The system's words for the first failed write ("No space left on device"), else empty.
    const Phrase& ErrorText() const { return error_; }

    // Gives the file what `from` has: its mode bits, and its owner and group where the system
    // allows (root, or a group the user is in), or its attributes on Windows; with keepTime also
    // its last-write time (for a copy that stands in for the file itself). Call after the last
    // write. Failures to keep the owner are not reported: the file then belongs to the user who
    // runs the program, as any file the user creates.
    IoStatus TakeOver(const FileFacts& from, bool keepTime);
    // Puts the content on the disk (fsync, FlushFileBuffers) and closes the file (an unnamed one
    // stays open until Replace gives it its name); a failure here is a failed write.
    IoStatus MakeDurable();
    // Removes the file (nothing when it was not created or has taken a target's place).
    void Discard();

    // Renames the durable file over name (whatever has the name is replaced, a link itself); from
    // then on the file is no longer this object's to remove. The rename is not yet durable (see
    // Replace). On failure (CannotReplace) the file is discarded; an unnamed file always fails
    // here (it never replaces anything).
    IoStatus RenameOver(const std::filesystem::path& name);
    // For a file made for a free name (TargetName::SeenFree): gives it name, only if nothing has
    // it, and makes that durable (the folder synced). CannotReplace on failure (NameTakenMeanwhile
    // when something has the name), the file then discarded and the name's holder untouched.
    IoStatus PlaceUnderFreeName(const std::filesystem::path& name);
    bool IsForFreeName() const { return forFreeName_; }

    // Its name; for an unnamed file the target it is made for (nothing has it until Replace).
    const std::filesystem::path& Path() const { return path_; }
    // Of the file itself, the same under the target's name once it replaced the target.
    const FileIdentity& Identity() const { return own_.identity; }

private:
    void CloseFile();

    std::intptr_t handle_ = -1;
    std::intptr_t folder_ = -1;  // the target's folder, open from Create on for an unnamed file
    int slot_ = -1;              // in the table the stop handlers clear; none for an unnamed file
    bool created_ = false;
    bool unnamed_ = false;
    bool forFreeName_ = false;
    std::filesystem::path path_;
    FileFacts own_;  // as created
    Phrase error_;
};

// Renames the durable file over target, replacing whatever has that name (a link itself, never
// what it points to), then makes the rename durable (the folder synced on POSIX, a write-through
// rename on Windows). CannotReplace on failure, the file then discarded and target untouched.
// A file made for a free name goes in by PlaceUnderFreeName instead: it never replaces anything.
IoStatus Replace(TemporaryFile& file, const std::filesystem::path& target);

// The bytes as a new file that takes target's place whole (TemporaryFile, MakeDurable, Replace):
// on failure target is as it was and nothing is left beside it.
IoStatus ReplaceWithBytes(const std::filesystem::path& target, const void* data, std::size_t size);

// The same, after the file that target names (targetFacts, a plain file) has become backup: a
// hard link to it under a temporary name renamed over backup, or (see BackupMethod) a complete,
// durable copy that keeps its bytes, mode, owner and last-write time, renamed over backup. An
// older backup is replaced only by the whole new one. CannotKeepBackup when the backup cannot be
// made: then neither the target nor the older backup has changed. CannotReplace when the target
// cannot be replaced afterwards: the backup then holds the target's file, which also still
// stands under its own name. On any failure the file is discarded.
IoStatus ReplaceKeepingBackup(TemporaryFile& file, const std::filesystem::path& target, const FileFacts& targetFacts,
                              const std::filesystem::path& backup, BackupMethod method = BackupMethod::LinkOrCopy);

// Removes the temporary files of this program (TemporaryFile's names, and those of backups under
// way) that the folder holds and whose process is gone (after kill -9 or a power loss; the
// process id in the name is checked). Files of a running process and anything that is not a
// plain file are left alone. Nothing is reported.
void RemoveAbandonedTemporaries(const std::filesystem::path& folder);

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
