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

#include <io.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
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

// Owns a handle that fails as INVALID_HANDLE_VALUE for the length of one call.
template <BOOL(WINAPI* Close)(HANDLE)>
class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
    ~ScopedHandle() {
        if (IsOpen()) Close(handle_);
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// A handle of CreateFileW; a search of FindFirstFileExW.
using FileHandle = ScopedHandle<CloseHandle>;
using SearchHandle = ScopedHandle<FindClose>;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// True when a file can be created in the folder: the settings are saved through a temporary file
// beside them, so the folder itself must take new files. The probe file vanishes when closed.
bool FolderTakesNewFiles(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / (L"morvane-" + std::to_wstring(GetCurrentProcessId()) + L".probe");
    FileHandle handle(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return handle.IsOpen();
}

// The ANSI code page of the system's locale (932 on a Japanese system). Not CP_ACP: a program whose
// manifest asks for the UTF-8 code page (morvane.exe) has CP_ACP = UTF-8, which cannot read what
// the Shift-JIS original wrote.
UINT SystemAnsiCodePage() {
    DWORD codePage = 0;
    const int read = GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                                    reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(wchar_t));
    return read > 0 && codePage != 0 && codePage != CP_UTF8 ? codePage : CP_ACP;
}

// Text that is not UTF-8, e.g. a settings file written by the original Shift-JIS program, is read
// in the system's ANSI code page.
std::wstring AnsiToWide(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const UINT codePage = SystemAnsiCodePage();
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

bool IsConsoleHandle(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool IsConsole(DWORD which) { return IsConsoleHandle(GetStdHandle(which)); }

bool SameUnitIgnoringCase(wchar_t a, wchar_t b) {
    return a == b || CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
}

// '*' any run of characters, '?' one character, everything else itself without regard to case.
// The file system's own matching is not used: it also matches the short 8.3 names ("*.jws" would
// find "plan.jwsx" through PLAN~1.JWS) and follows DOS rules of its own.
bool MatchesWildcard(std::wstring_view pattern, std::wstring_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::wstring_view::npos;  // the last '*' seen, to widen its match on a miss
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == L'?' || SameUnitIgnoringCase(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star != std::wstring_view::npos) {
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

bool NameBefore(const std::wstring& a, const std::wstring& b) {
    const int folded =
        CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE);
    if (folded != CSTR_EQUAL) return folded == CSTR_LESS_THAN;
    return a < b;  // names differing only in case (a case-sensitive folder) keep one order
}

// The names in the folder (as typed, possibly empty for the current folder) that match the pattern.
std::vector<std::wstring> MatchingNames(const std::wstring& folder, std::wstring_view pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    const std::wstring everything = folder + L"*";
    SearchHandle search(FindFirstFileExW(everything.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH));
    if (!search.IsOpen()) return names;
    do {
        const std::wstring_view name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if ((data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) continue;
        if (MatchesWildcard(pattern, name)) names.emplace_back(name);
    } while (FindNextFileW(search.Get(), &data));
    std::sort(names.begin(), names.end(), NameBefore);
    return names;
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

bool UserInterfaceIsJapanese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE; }

std::filesystem::path SettingsFilePath() {
    const auto exe = ExecutablePath();
    const auto beside = exe.empty() ? std::filesystem::path{} : exe.parent_path();
    if (!beside.empty() && FolderTakesNewFiles(beside)) return beside / L"morvane.dat";
    // An installed program (e.g. under Program Files) keeps the user's settings in the profile.
    const auto appData = KnownFolder(FOLDERID_RoamingAppData);
    if (appData.empty()) return beside / L"morvane.dat";
    return appData / L"Morvane" / L"morvane.dat";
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

std::vector<std::string> ExpandWildcards(const std::vector<std::string>& arguments) {
    std::vector<std::string> expanded;
    for (const std::string& argument : arguments) {
        const std::wstring wide = StoredTextToPath(argument).native();
        // The folder part ends at the last separator, or at the colon of a drive-relative "C:*.jws".
        const std::size_t cut = wide.find_last_of(L"\\/:");
        const std::size_t start = cut == std::wstring::npos ? 0 : cut + 1;
        const std::wstring_view pattern = std::wstring_view(wide).substr(start);
        std::vector<std::wstring> names;
        if (pattern.find_first_of(L"*?") != std::wstring_view::npos)
            names = MatchingNames(wide.substr(0, start), pattern);
        if (names.empty()) {
            expanded.push_back(argument);
            continue;
        }
        // The folder part keeps its bytes as typed, so the results read as the argument did.
        const std::string folder = WideToUtf8(std::wstring_view(wide).substr(0, start));
        for (const std::wstring& name : names) expanded.push_back(folder + WideToUtf8(name));
    }
    return expanded;
}

void PrepareConsoleOutput() {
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

void WriteText(std::FILE* stream, std::string_view text) {
    if (text.empty()) return;
    const int descriptor = _fileno(stream);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime hands out the OS handle as a number.
    const auto handle = descriptor < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    const std::optional<std::wstring> wide = Utf8ToWide(text);
    if (!IsConsoleHandle(handle) || !wide) {
        std::fwrite(text.data(), 1, text.size(), stream);
        return;
    }
    // A console takes UTF-16 whatever its code page; what went through the stream before comes first.
    std::fflush(stream);
    std::wstring_view rest = *wide;
    while (!rest.empty()) {
        DWORD written = 0;
        std::size_t chunk = std::min<std::size_t>(rest.size(), 8192);
        if (chunk < rest.size() && IS_HIGH_SURROGATE(rest[chunk - 1])) --chunk;  // a pair stays whole
        if (!WriteConsoleW(handle, rest.data(), static_cast<DWORD>(chunk), &written, nullptr) || written == 0) return;
        rest.remove_prefix(written);
    }
}

bool StdoutIsTerminal() { return IsConsole(STD_OUTPUT_HANDLE); }

bool StderrIsTerminal() { return IsConsole(STD_ERROR_HANDLE); }

}  // namespace morvane::platform
