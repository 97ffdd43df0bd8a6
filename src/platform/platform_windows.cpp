// The platform layer on Windows. Paths stay UTF-16 from the system to std::filesystem::path, so
// names outside the ANSI code page (Japanese folders on a Western system) work throughout.
#include "platform/platform.h"

#include "platform/text_encoding.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// windows.h first: the shell's headers need its macros.
#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstddef>
#include <string>
#include <vector>

namespace morvane::platform {

namespace {

// The shell folder of a known-folder id; empty when the shell has none (e.g. a service account).
std::filesystem::path KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR text = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &text)) && text != nullptr) {
        folder = std::filesystem::path(std::wstring(text));
    }
    CoTaskMemFree(text);  // also required after a failure; null is allowed
    return folder;
}

// Owns a handle from CreateFileW for the length of one call.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (IsOpen()) CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// True when a file can be created in the folder: the settings are saved through a temporary file
// beside them, so the folder itself must take new files. The probe file vanishes when closed.
bool FolderTakesNewFiles(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / (L"morvane-" + std::to_wstring(GetCurrentProcessId()) + L".probe");
    FileHandle handle(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return handle.IsOpen();
}

// Text that is not UTF-8, e.g. a settings file written by the original Shift-JIS program, is read
// in the system's ANSI code page.
std::wstring AnsiToWide(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    return wide;
}

bool IsConsole(DWORD which) {
    DWORD mode = 0;
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

std::filesystem::path DesktopFolder() { return KnownFolder(FOLDERID_Desktop); }

std::filesystem::path DocumentsFolder() { return KnownFolder(FOLDERID_Documents); }

std::filesystem::path ExecutablePath() {
    // MAX_PATH first; longer paths (long-path aware systems) by doubling until the name fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    while (buffer.size() <= 32768) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0) return {};
        if (length < size) return std::filesystem::path(std::wstring(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
    return {};
}

bool IsSystemProgramFolder(const std::filesystem::path&) { return false; }

std::filesystem::path SettingsFilePath() {
    const auto exe = ExecutablePath();
    const auto beside = exe.empty() ? std::filesystem::path{} : exe.parent_path();
    if (!beside.empty() && FolderTakesNewFiles(beside)) return beside / L"morvane.dat";
    // An installed program (e.g. under Program Files) keeps the user's settings in the profile.
    const auto appData = KnownFolder(FOLDERID_RoamingAppData);
    if (appData.empty()) return beside / L"morvane.dat";
    return appData / L"morvane" / L"morvane.dat";
}

bool SetArchiveOnly(const std::filesystem::path& file) {
    return SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_ARCHIVE) != 0;
}

std::optional<DosDateTime> LastWriteDosTime(const std::filesystem::path& file) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    FILETIME local{};
    WORD date = 0;
    WORD time = 0;
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local)) return std::nullopt;
    if (!FileTimeToDosDateTime(&local, &date, &time)) return std::nullopt;  // outside 1980..2107
    DosDateTime when;
    when.date = date;
    when.time = time;
    return when;
}

bool SetLastWriteDosTime(const std::filesystem::path& file, DosDateTime when) {
    FILETIME local{};
    FILETIME universal{};
    if (!DosDateTimeToFileTime(when.date, when.time, &local)) return false;
    if (!LocalFileTimeToFileTime(&local, &universal)) return false;
    // Attribute access only: works on a read-only file and while others have it open.
    FileHandle handle(CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.IsOpen()) return false;
    return SetFileTime(handle.Get(), nullptr, nullptr, &universal) != 0;
}

std::string PathToStoredText(const std::filesystem::path& path) { return WideToUtf8(path.native()); }

std::filesystem::path StoredTextToPath(std::string_view text) {
    // Stored texts are UTF-8; text that is not, e.g. a settings file of the Shift-JIS original, is
    // read in the system's ANSI code page.
    if (const std::optional<std::wstring> wide = Utf8ToWide(text)) return std::filesystem::path(*wide);
    return std::filesystem::path(AnsiToWide(text));
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    // The char arguments are in the ANSI code page and lose what it cannot spell; the wide
    // command line has every name as typed.
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (wide == nullptr) {
        for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
        return arguments;
    }
    for (int i = 0; i < count; ++i) arguments.push_back(WideToUtf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

void PrepareConsoleOutput() {
    // The program's texts are UTF-8; without this a console shows them in its OEM code page.
    SetConsoleOutputCP(CP_UTF8);
    // The progress bar redraws its line with escape sequences, which a console follows only with
    // virtual-terminal processing on (Windows 10 and later).
    for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        const HANDLE handle = GetStdHandle(which);
        DWORD mode = 0;
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
            SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
        }
    }
}

bool StdoutIsTerminal() { return IsConsole(STD_OUTPUT_HANDLE); }

bool StderrIsTerminal() { return IsConsole(STD_ERROR_HANDLE); }

}  // namespace morvane::platform
