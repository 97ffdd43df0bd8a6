#pragma once
// The one platform layer: every operating-system call of the application core goes through it.
// platform_posix.cpp implements it on Linux; platform_windows.cpp on Windows. Reading and
// replacing files: files.h.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/io_status.h"

namespace morvane::platform {

// The user's desktop and documents folders: on Linux XDG_DESKTOP_DIR and XDG_DOCUMENTS_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs, else $HOME/Desktop and $HOME/Documents; on Windows the shell's
// folders. Empty when there is none. The folder need not exist.
std::filesystem::path DesktopFolder();
std::filesystem::path DocumentsFolder();

// The running program's full path; empty when it cannot be found.
std::filesystem::path ExecutablePath();

// Where the settings file lives: "morvane.dat" beside the programs; for an installed program
// (its folder not writable, or a system program folder, which root could write to), on Linux
// $XDG_CONFIG_HOME/morvane/morvane.dat (default ~/.config/morvane/morvane.dat), on Windows
// Morvane\morvane.dat in the roaming application data folder of the user's profile
// (%APPDATA%\Morvane\morvane.dat).
std::filesystem::path SettingsFilePath();

// True for the folders installed programs live in (/usr/bin, /usr/local/bin, /bin and the
// folder this build installs into); always false on Windows, where a folder's rights tell.
bool IsSystemProgramFolder(const std::filesystem::path& folder);

// A path as the bytes stored in the settings file, and back; exact round trip. On Linux the
// name's own bytes; on Windows UTF-8 (a lone UTF-16 surrogate as its three-byte form), and text
// that is not UTF-8, such as a settings file written in Shift-JIS, is read in the ANSI code page.
std::string PathToStoredText(const std::filesystem::path& path);
std::filesystem::path StoredTextToPath(std::string_view text);

// The program's arguments, argv[0] included, as stored texts (PathToStoredText): on Windows taken
// from the UTF-16 command line, since argv there holds only what the ANSI code page can spell;
// elsewhere argv as it is.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// File-name arguments with the wildcards a shell would have expanded. On Windows, where cmd and
// PowerShell pass "*.jws" through, an argument whose last path component holds '*' or '?' becomes
// the names of the files and folders it matches there (case ignored, hidden and system entries
// left out, as cmd's dir does), each with the argument's folder part as typed, sorted by name
// without regard to case; one that matches nothing stays as it is, so that it is reported as
// missing. Elsewhere the shell has expanded them already, and the arguments come back unchanged.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& arguments);

// How WriteText encodes what goes to a file or a pipe on Windows: in the console's code page, as
// cmd's own commands write there (the system's ANSI code page when the program has no console),
// or in UTF-8. Elsewhere, and in a code page 65001 console, text is UTF-8 either way.
enum class RedirectedText : std::uint8_t { ConsoleCodePage, Utf8 };

// Makes a console show the program's progress bar (on Windows: escape sequences switched on), and
// sets how text to a file or a pipe is encoded (ConsoleCodePage until then).
void PrepareConsoleOutput(RedirectedText redirected);

// Writes UTF-8 text to the stream. A Windows console gets it as UTF-16 (WriteConsoleW), so every
// character shows whatever the console's code page; a file or a pipe on Windows gets it as
// PrepareConsoleOutput said (a character the code page lacks as its nearest one there, or "?"),
// and any stream elsewhere the bytes unchanged. It goes through the stream, so a Windows
// text-mode stream still ends lines with CR LF. Nothing is reported: output is best effort.
void WriteText(std::FILE* stream, std::string_view text);

// True when every character WriteText writes to the stream arrives as itself: always but on
// Windows, where a file or a pipe in a code page other than UTF-8 gets only the characters the
// code page has.
bool StreamTakesEveryCharacter(std::FILE* stream);

// True when the user reads Japanese: on Linux the first set of LC_ALL, LC_MESSAGES and LANG
// begins with "ja"; on Windows the user interface language is Japanese.
bool UserInterfaceIsJapanese();

// True when the standard output or standard error stream is a terminal.
bool StdoutIsTerminal();
bool StderrIsTerminal();

// The width in characters of the terminal the standard output shows on (ioctl TIOCGWINSZ, the
// console window's width on Windows); 80 when it is not a terminal or does not say.
int StdoutTerminalColumns();

// Reads all of the standard input, as bytes (binary on Windows, so CR LF stays as it is); false
// when it cannot be read.
bool ReadStandardInput(std::string& bytes);

// Reads a file the user named to be read whole, such as a list of files: a plain file, or a pipe,
// a named pipe or a device read as a stream to its end (`<(find ...)`, /dev/stdin, a Windows named
// pipe), at most `most` bytes of it. Opening a named pipe waits for a program to write into it,
// as any program that reads one does. A folder is refused (IsFolder), as is what cannot be opened
// or read (CannotOpen, ReadError), with the system's reason.
IoStatus ReadWholeStream(const std::filesystem::path& path, std::size_t most, std::string& bytes);

}  // namespace morvane::platform
