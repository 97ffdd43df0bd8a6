#pragma once
// The one platform layer: every operating-system call of the application core goes through it.
// platform_posix.cpp implements it on Linux; platform_windows.cpp on Windows.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvane::platform {

// The user's desktop and documents folders: on Linux XDG_DESKTOP_DIR and XDG_DOCUMENTS_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs, else $HOME/Desktop and $HOME/Documents; on Windows the shell's
// folders. Empty when there is none. The folder need not exist.
std::filesystem::path DesktopFolder();
std::filesystem::path DocumentsFolder();

// The running program's full path; empty when it cannot be found.
std::filesystem::path ExecutablePath();

// Where the settings file lives: "morvane.dat" beside the programs; on Linux, when that folder is
// not writable (an installed program), $XDG_CONFIG_HOME/morvane/morvane.dat (default
// ~/.config/morvane/morvane.dat).
std::filesystem::path SettingsFilePath();

// Archive only: clears read-only (on Linux, where read-only is a file without any write
// permission bit, see IsReadOnlyFile, gives the owner write permission back), hidden and system.
// False when the file is missing or cannot be changed.
bool SetArchiveOnly(const std::filesystem::path& file);

// A last-write time as a packed DOS date and time in local time (2-second resolution).
struct DosDateTime {
    std::uint16_t date = 0;  // bits 9-15 year - 1980, 5-8 month, 0-4 day
    std::uint16_t time = 0;  // bits 11-15 hour, 5-10 minute, 0-4 seconds / 2
    bool operator==(const DosDateTime&) const = default;
};

// The file's last-write time; none when the file is missing or its time is outside 1980..2107.
std::optional<DosDateTime> LastWriteDosTime(const std::filesystem::path& file);

// Sets the file's last-write time (creation and access times untouched); false on failure.
bool SetLastWriteDosTime(const std::filesystem::path& file, DosDateTime when);

// A path as the bytes stored in the settings file, and back; exact round trip.
std::string PathToStoredText(const std::filesystem::path& path);
std::filesystem::path StoredTextToPath(std::string_view text);

// True when the standard output or standard error stream is a terminal.
bool StdoutIsTerminal();
bool StderrIsTerminal();

}  // namespace morvane::platform
