#pragma once
// The system calls under files.h, one implementation per system (platform_posix.cpp,
// platform_windows.cpp); files.cpp builds the replacements on them once for both. Not visible
// outside the platform layer.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace morvane::platform::detail {

// A path as UTF-8 text for statuses (never an exception, whatever the name holds).
std::string PathText(const std::filesystem::path& path);

// The error of the call that just failed (errno, GetLastError), and its words: the C library's
// ("No such file or directory") for the errors both systems share, so reports read alike.
int LastError();
Phrase ErrorText(int error);
// True for the error of a name that exists already.
bool IsNameTaken(int error);

// Renames from over to (whatever to names is replaced, a link itself); false with error set.
bool RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to, int& error);
// Renames from to to only while nothing has that name (IsNameTaken otherwise); where the file
// system cannot rename on that condition, as RenameReplacing. False with error set.
bool RenameToFreeName(const std::filesystem::path& from, const std::filesystem::path& to, int& error);
// Gives an open unnamed file (Linux O_TMPFILE) the name in its open folder, never over anything
// (IsNameTaken); false with error set. Elsewhere no file is unnamed, and this always fails.
bool LinkUnnamed(std::intptr_t file, std::intptr_t folder, const std::filesystem::path& name, int& error);
// Gives existing a second name; false with error set.
bool MakeHardLink(const std::filesystem::path& existing, const std::filesystem::path& link, int& error);
// Removes a name (a plain file's); failures are ignored.
void RemoveName(const std::filesystem::path& name);
// Makes the renames in the folder of a name durable (fsync of the folder), opened once for any
// number of syncs; nothing on Windows, where renames are written through.
class FolderSync {
public:
    explicit FolderSync(const std::filesystem::path& name);
    // Takes over a folder opened already (and closes it), or none (-1).
    explicit FolderSync(std::intptr_t openFolder) : handle_(openFolder) {}
    ~FolderSync();  // NOLINT(performance-trivially-destructible): it closes the folder on POSIX
    FolderSync(const FolderSync&) = delete;
    FolderSync& operator=(const FolderSync&) = delete;
    void Sync() const;
    std::intptr_t Handle() const { return handle_; }

private:
    std::intptr_t handle_ = -1;
};

std::uint64_t CurrentProcessId();
// True only when no process of that id runs (a process of another user counts as running).
bool ProcessIsGone(std::uint64_t id);

// The table of names that the stop handlers remove: a slot is claimed before the file is
// created and released once the name is no longer the process's to remove. -1 when no slot is
// free or the name does not fit.
int ClaimTemporarySlot(const std::filesystem::path& name);
void ReleaseTemporarySlot(int slot);
// For the stop handlers: removes every name the table holds. Safe in a signal handler, and on a
// thread of its own while the table changes.
void RemoveTemporariesUnderWay();
// Removes one name, from a signal handler (unlink) or the console handler's thread (DeleteFileW;
// a file still open goes when its last handle closes, at the process's end).
void RemoveNameFromHandler(const std::filesystem::path::value_type* name);

// The words for what a special file is: "a named pipe (FIFO)", "a socket", "a device".
Phrase SpecialKindText(const FileFacts& facts);

// ".morvane-PID-SERIAL.tmp": the name of every temporary file, and the process id it names.
std::string TemporaryName(std::uint64_t process, std::uint64_t serial);
std::optional<std::uint64_t> TemporaryNameProcess(std::string_view name);
// A temporary name of this process in the folder of besideName, one not handed out before.
std::filesystem::path NextTemporaryPath(const std::filesystem::path& besideName);

}  // namespace morvane::platform::detail
