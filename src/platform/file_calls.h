#pragma once
// The system calls under files.h, one implementation per system (platform_posix.cpp,
// platform_windows.cpp); files.cpp builds the replacements on them once for both. Names are
// always taken in a folder held open (Folder), never as a path looked up again. Not visible
// outside the platform layer.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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
// True for the error of a name that nothing has.
bool IsMissing(int error);
// True for the error of a call or flag the system or the file system does not have (an exchange
// of names, hard links).
bool IsNotSupported(int error);

// Renames from to to in the folder. replacing: whatever to names is replaced (a link itself).
// Otherwise only while nothing has that name (IsNameTaken otherwise; where the file system cannot
// rename on that condition, a link and the removal of from, and where it has no links either, a
// plain rename). False with error set.
bool RenameIn(const Folder& folder, const std::filesystem::path& from, const std::filesystem::path& to, bool replacing,
              int& error);
// Swaps what the two names hold, in one step (Linux renameat2 RENAME_EXCHANGE); where the system
// or file system cannot (IsNotSupported), nothing happens. False with error set.
bool ExchangeIn(const Folder& folder, const std::filesystem::path& a, const std::filesystem::path& b, int& error);
// The last step of a replacement: from takes the place of the plain file to (a rename; on Windows
// ReplaceFileW, which gives from the security descriptor and streams of to), tried again for up
// to about a second while another program holds to for a moment. False with error set, both
// names then as they were.
bool ReplaceIn(const Folder& folder, const std::filesystem::path& from, const std::filesystem::path& to, int& error);
// True where ReplaceIn needs both files closed first (Windows); elsewhere the new file stays open,
// and locked, until it has the target's name.
bool ReplaceNeedsClosedFiles();
// Gives the open file a second name, link, in the folder, never over anything: the descriptor
// itself on Linux (an unnamed file too); on Windows the file under fileName, its name in the
// folder (the caller checks that the link is the open file). False with error set.
bool LinkOpenFile(std::intptr_t file, const Folder& folder, const std::filesystem::path& fileName,
                  const std::filesystem::path& link, int& error);
// Makes the folder name in parent, never through a link; CannotOpen with the system's words.
IoStatus MakeFolderIn(const Folder& parent, const std::filesystem::path& name);
// Reads up to n bytes of the open file from the offset (got less than n only at its end); false
// with error set.
bool ReadAtHandle(std::intptr_t file, std::uint64_t offset, void* dest, std::size_t n, std::size_t& got, int& error);
// Removes a plain file's name in the folder; false with error set.
bool RemoveIn(const Folder& folder, const std::filesystem::path& name, int& error);
// Makes the renames in the folder durable (fsync of the folder); nothing on Windows, where
// renames are written through. Some file systems cannot sync a folder: the renames stand anyway.
void SyncFolder(const Folder& folder);
// The names the folder holds (but "." and ".."); empty when it cannot be read.
std::vector<std::filesystem::path> NamesIn(const Folder& folder);
// Removes the plain file name in the folder if no process holds its lock (taken here without
// waiting, and held while the name goes): a temporary file that its process left.
void RemoveIfAbandoned(const Folder& folder, const std::filesystem::path& name);

// While it lives, the folder's replacements are this process's: other processes (and other
// handles of this one) that ask wait (flock of the folder on Linux; on Windows LockFileEx of a
// lock file in it that vanishes with its last handle). Where the folder cannot be locked (some
// network file systems) it is not: the checks under the lock still hold for each file. files.cpp
// shares one among the threads of the process.
class FolderLock {
public:
    explicit FolderLock(const Folder& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    std::intptr_t handle_ = -1;
};

// The folder's own identity (the folder, not a name of it); false when the system does not say.
bool FolderIdentity(const Folder& folder, FileIdentity& identity);

std::uint64_t CurrentProcessId();

// The table of names that the stop handlers remove: a slot is claimed before the file is
// created and released once the name is no longer the process's to remove. -1 when no slot is
// free or the name does not fit.
int ClaimTemporarySlot(const Folder& folder, const std::filesystem::path& name);
void ReleaseTemporarySlot(int slot);
// For the stop handlers: removes every name the table holds. Safe in a signal handler, and on a
// thread of its own while the table changes.
void RemoveTemporariesUnderWay();
// What a slot holds of a name in the folder: the folder's handle and the name on Linux (unlinkat
// from the handler), no handle and the whole path on Windows.
std::intptr_t HandlerFolder(const Folder& folder);
std::filesystem::path HandlerName(const Folder& folder, const std::filesystem::path& name);
// Removes one name, from a signal handler (unlinkat) or the console handler's thread
// (DeleteFileW; a file still open goes when its last handle closes, at the process's end).
void RemoveNameFromHandler(std::intptr_t folder, const std::filesystem::path::value_type* name);

// The words for what a special file is: "a named pipe (FIFO)", "a socket", "a device".
Phrase SpecialKindText(const FileFacts& facts);

// ".morvane-PID-SERIAL.tmp": the name of every temporary file; the process id tells only which
// process made it (its lock tells whether one still holds it).
std::string TemporaryName(std::uint64_t process, std::uint64_t serial);
bool IsTemporaryName(std::string_view name);
// A temporary name of this process, one not handed out before.
std::filesystem::path NextTemporaryName();

// The test seam's call, when one is set.
void AtStep(ReplacementStep step, const std::filesystem::path& target);

}  // namespace morvane::platform::detail
