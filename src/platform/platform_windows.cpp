// The platform layer on Windows. Paths stay UTF-16 from the system to std::filesystem::path, so
// names outside the ANSI code page (Japanese folders on a Western system) work throughout.
#include "platform/platform.h"

#include "file_calls.h"
#include "platform/files.h"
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
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstring>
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
// manifest asks for the UTF-8 code page (morvane.exe) has CP_ACP = UTF-8, which cannot read a
// settings file written in Shift-JIS.
UINT SystemAnsiCodePage() {
    DWORD codePage = 0;
    const int read = GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                                    reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(wchar_t));
    return read > 0 && codePage != 0 && codePage != CP_UTF8 ? codePage : CP_ACP;
}

// Settings files written in the ANSI code page (Shift-JIS on Japanese Windows) are not UTF-8;
// such text is read in the system's ANSI code page.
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
        const auto size = static_cast<DWORD>(buffer.size());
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

std::string PathToStoredText(const std::filesystem::path& path) { return WideToUtf8(path.native()); }

std::filesystem::path StoredTextToPath(std::string_view text) {
    // Stored texts are UTF-8; text that is not, e.g. a settings file written in Shift-JIS, is read
    // in the system's ANSI code page.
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

namespace {

std::atomic<bool> redirectedInUtf8{false};

// The code page of text written to a file or a pipe.
UINT RedirectedCodePage() {
    if (redirectedInUtf8.load()) return CP_UTF8;
    const UINT console = GetConsoleOutputCP();  // 0 without a console
    return console != 0 ? console : SystemAnsiCodePage();
}

HANDLE StreamHandle(std::FILE* stream) {
    const int descriptor = _fileno(stream);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime hands out the OS handle as a number.
    return descriptor < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

}  // namespace

void PrepareConsoleOutput(RedirectedText redirected) {
    redirectedInUtf8.store(redirected == RedirectedText::Utf8);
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
    const HANDLE handle = StreamHandle(stream);
    const std::optional<std::wstring> wide = Utf8ToWide(text);
    if (!IsConsoleHandle(handle) || !wide) {
        const UINT codePage = RedirectedCodePage();
        if (!wide || wide->empty() || codePage == CP_UTF8) {
            std::fwrite(text.data(), 1, text.size(), stream);
            return;
        }
        // As cmd writes into a file or a pipe: in the console's code page.
        const int units = static_cast<int>(wide->size());
        const int size = WideCharToMultiByte(codePage, 0, wide->data(), units, nullptr, 0, nullptr, nullptr);
        if (size <= 0) {
            std::fwrite(text.data(), 1, text.size(), stream);
            return;
        }
        std::string bytes(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(codePage, 0, wide->data(), units, bytes.data(), size, nullptr, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), stream);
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

bool StreamTakesEveryCharacter(std::FILE* stream) {
    return IsConsoleHandle(StreamHandle(stream)) || RedirectedCodePage() == CP_UTF8;
}

bool StdoutIsTerminal() { return IsConsole(STD_OUTPUT_HANDLE); }

bool StderrIsTerminal() { return IsConsole(STD_ERROR_HANDLE); }

int StdoutTerminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
        const int columns = info.srWindow.Right - info.srWindow.Left + 1;
        if (columns > 0) return columns;
    }
    return 80;
}

bool ReadStandardInput(std::string& bytes) {
    bytes.clear();
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return true;  // no standard input: nothing
    char piece[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(input, piece, sizeof piece, &got, nullptr)) {
            // The end of a pipe whose writer has gone.
            return GetLastError() == ERROR_BROKEN_PIPE;
        }
        if (got == 0) return true;
        bytes.append(piece, got);
    }
}

IoStatus ReadWholeStream(const std::filesystem::path& path, std::size_t most, std::string& bytes) {
    bytes.clear();
    const std::string name = detail::PathText(path);
    const auto failed = [&name](IoError code, MessageId lead) {
        return IoStatus::Failure(code, name, 0, Phrase(lead, {detail::ErrorText(detail::LastError())}));
    };
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return IoStatus::Failure(IoError::IsFolder, name, 0, MessageId::CannotOpenIsFolder);
    }
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsOpen()) return failed(IoError::CannotOpen, MessageId::CannotOpenBecause);
    char piece[65536];
    while (bytes.size() < most) {
        DWORD got = 0;
        const auto wanted = static_cast<DWORD>(std::min(sizeof piece, most - bytes.size()));
        if (!ReadFile(file.Get(), piece, wanted, &got, nullptr)) {
            if (GetLastError() == ERROR_BROKEN_PIPE) break;  // the writer of a pipe has gone
            return failed(IoError::ReadError, MessageId::CannotReadBecause);
        }
        if (got == 0) break;
        bytes.append(piece, got);
    }
    return IoStatus::Success(name);
}

// Files (files.h).

namespace {

HANDLE AsHandle(std::intptr_t handle) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the handle is kept as a number in the header.
    return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t AsNumber(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

constexpr std::intptr_t kNoHandle = -1;  // INVALID_HANDLE_VALUE

void CloseNumber(std::intptr_t& handle) {
    if (handle != kNoHandle) ::CloseHandle(AsHandle(handle));
    handle = kNoHandle;
}

std::int64_t FileTimeValue(const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// The facts of an open handle; false when the system cannot tell them.
bool FactsOf(HANDLE handle, FileFacts& facts) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) return false;
    facts = FileFacts{};
    const DWORD type = GetFileType(handle);
    FILE_ATTRIBUTE_TAG_INFO tag{};
    const bool reparse = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // Links and junctions only: a cloud or deduplicated file is a reparse point too, and a plain file.
    const bool link = reparse && (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) ||
                                  IsReparseTagNameSurrogate(tag.ReparseTag));
    if (link) {
        facts.kind = FileKind::Link;
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        facts.kind = FileKind::Folder;
    } else if (type != FILE_TYPE_DISK) {
        facts.kind = FileKind::Special;
    } else {
        facts.kind = FileKind::Regular;
    }
    facts.identity = {info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    facts.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    facts.readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    // A special file keeps its kind of handle instead of attributes, for KindText.
    facts.mode = facts.kind == FileKind::Special ? type : info.dwFileAttributes;
    facts.modified = FileTimeValue(info.ftLastWriteTime);
    return true;
}

// What a replacement keeps of the file it replaces.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::atomic<bool> stopRequested{false};
std::atomic<bool> firstInterruptEnds{false};

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event == CTRL_C_EVENT && !firstInterruptEnds.load() && !stopRequested.exchange(true)) return TRUE;
    const UINT status = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? 130 : 129;
    detail::RemoveTemporariesUnderWay();
    // Not ExitProcess: the main thread may hold the C library's locks in the middle of a write.
    TerminateProcess(GetCurrentProcess(), status);
    return TRUE;
}

}  // namespace

namespace detail {

int LastError() { return static_cast<int>(GetLastError()); }

Phrase ErrorText(int error) {
    // The words of the C library for the errors both systems share, so reports read alike.
    switch (static_cast<DWORD>(error)) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
        case ERROR_INVALID_NAME: return MessageId::SystemNoSuchFile;
        case ERROR_ACCESS_DENIED: return MessageId::SystemPermissionDenied;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return MessageId::SystemInUse;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return MessageId::SystemNoSpace;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return MessageId::SystemFileExists;
        case ERROR_WRITE_PROTECT: return MessageId::SystemReadOnlyFileSystem;
        case ERROR_FILENAME_EXCED_RANGE: return MessageId::SystemNameTooLong;
        case ERROR_NOT_SAME_DEVICE: return MessageId::SystemCrossDevice;
        case ERROR_TOO_MANY_LINKS: return MessageId::SystemTooManyLinks;
        default: break;
    }
    return Phrase(MessageId::SystemWindowsError, {std::to_string(static_cast<DWORD>(error))});
}

bool IsNameTaken(int error) {
    return static_cast<DWORD>(error) == ERROR_FILE_EXISTS || static_cast<DWORD>(error) == ERROR_ALREADY_EXISTS;
}

// A file that another program (a virus scanner, the search indexer, a preview) holds open for a
// moment cannot be replaced meanwhile: the rename is tried again for up to about a second.
bool RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to, int& error) {
    for (DWORD wait = 1;; wait *= 2) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        error = LastError();
        const auto code = static_cast<DWORD>(error);
        const bool held = code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED;
        if (!held || wait > 512) return false;
        Sleep(wait);
    }
}

bool RenameToFreeName(const std::filesystem::path& from, const std::filesystem::path& to, int& error) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    error = LastError();
    return false;
}

// No file is made unnamed here (TemporaryFile::Create).
bool LinkUnnamed(std::intptr_t, std::intptr_t, const std::filesystem::path&, int& error) {
    error = ERROR_NOT_SUPPORTED;
    return false;
}

bool MakeHardLink(const std::filesystem::path& existing, const std::filesystem::path& link, int& error) {
    if (CreateHardLinkW(link.c_str(), existing.c_str(), nullptr)) return true;
    error = LastError();
    return false;
}

void RemoveName(const std::filesystem::path& name) { DeleteFileW(name.c_str()); }

// Renames are written through (MOVEFILE_WRITE_THROUGH).
FolderSync::FolderSync(const std::filesystem::path&) {}

FolderSync::~FolderSync() = default;

void FolderSync::Sync() const {}

std::uint64_t CurrentProcessId() { return GetCurrentProcessId(); }

bool ProcessIsGone(std::uint64_t id) {
    if (id > 0xFFFFFFFFu) return false;
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    ::CloseHandle(process);
    return ended;
}

void RemoveNameFromHandler(const std::filesystem::path::value_type* name) { DeleteFileW(name); }

Phrase SpecialKindText(const FileFacts& facts) {
    return facts.mode == FILE_TYPE_PIPE ? MessageId::KindNamedPipe : MessageId::KindDevice;
}

}  // namespace detail

namespace {

// The name's attributes (links followed or not): nothing there is a success with kind Missing.
IoStatus Inspect(const std::filesystem::path& name, FileFacts& facts, bool followLinks) {
    facts = FileFacts{};
    // Attributes only: works on files others hold open, read-only ones too.
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    if (!followLinks) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    FileHandle handle(
        CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr));
    if (!handle.IsOpen()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return IoStatus::Success(detail::PathText(name));
        return IoStatus::Failure(IoError::CannotOpen, detail::PathText(name), 0,
                                 detail::ErrorText(static_cast<int>(error)));
    }
    if (!FactsOf(handle.Get(), facts)) {
        return IoStatus::Failure(IoError::CannotOpen, detail::PathText(name), 0,
                                 detail::ErrorText(detail::LastError()));
    }
    return IoStatus::Success(detail::PathText(name));
}

}  // namespace

IoStatus InspectName(const std::filesystem::path& name, FileFacts& facts) { return Inspect(name, facts, false); }

IoStatus InspectFollowingLinks(const std::filesystem::path& name, FileFacts& facts) {
    return Inspect(name, facts, true);
}

std::string NameKey(const std::filesystem::path& fileName) {
    const std::wstring& name = fileName.native();
    if (name.empty() || name.size() > static_cast<std::size_t>(INT_MAX)) return WideToUtf8(name);
    std::wstring upper(name.size(), L'\0');
    const int length =
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.c_str(), static_cast<int>(name.size()), upper.data(),
                      static_cast<int>(upper.size()), nullptr, nullptr, 0);
    if (length <= 0) return WideToUtf8(name);
    upper.resize(static_cast<std::size_t>(length));
    return WideToUtf8(upper);
}

IoStatus MakeFolder(const std::filesystem::path& folder) {
    if (CreateDirectoryW(folder.c_str(), nullptr)) return IoStatus::Success(detail::PathText(folder));
    return IoStatus::Failure(IoError::CannotOpen, detail::PathText(folder), 0, detail::ErrorText(detail::LastError()));
}

InputFile::~InputFile() { Close(); }

bool InputFile::IsOpen() const { return handle_ != kNoHandle; }

void InputFile::Close() { CloseNumber(handle_); }

IoStatus InputFile::Open(const std::filesystem::path& path) {
    Close();
    name_ = detail::PathText(path);
    // Folders open too (backup semantics), so that they can be told apart; opening never waits.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return IoStatus::Failure(IoError::CannotOpen, name_, 0,
                                 Phrase(MessageId::CannotOpenBecause, {detail::ErrorText(detail::LastError())}));
    }
    FileFacts facts;
    if (!FactsOf(handle, facts)) {
        const int error = detail::LastError();
        ::CloseHandle(handle);
        return IoStatus::Failure(IoError::CannotOpen, name_, 0,
                                 Phrase(MessageId::CannotOpenBecause, {detail::ErrorText(error)}));
    }
    if (facts.kind != FileKind::Regular) {
        ::CloseHandle(handle);
        if (facts.kind == FileKind::Folder)
            return IoStatus::Failure(IoError::IsFolder, name_, 0, MessageId::CannotOpenIsFolder);
        return IoStatus::Failure(IoError::NotRegularFile, name_, 0,
                                 Phrase(MessageId::CannotOpenIsKind, {KindPhrase(facts)}));
    }
    handle_ = AsNumber(handle);
    facts_ = facts;
    return IoStatus::Success(name_);
}

IoStatus InputFile::ReadAt(std::uint64_t offset, void* dest, std::size_t n, std::size_t& got) {
    got = 0;
    auto* out = static_cast<char*>(dest);
    while (got < n) {
        const std::uint64_t at = offset + got;
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(n - got, 1u << 30));
        DWORD read = 0;
        if (!ReadFile(AsHandle(handle_), out + got, piece, &read, &where)) {
            const DWORD error = GetLastError();
            if (error == ERROR_HANDLE_EOF) break;
            return IoStatus::Failure(
                IoError::ReadError, name_, at,
                Phrase(MessageId::CannotReadBecause, {detail::ErrorText(static_cast<int>(error))}));
        }
        if (read == 0) break;
        got += read;
    }
    return IoStatus::Success(name_);
}

TemporaryFile::~TemporaryFile() { Discard(); }

// Always a named file; for a name seen free it takes the name only while nothing has it.
IoStatus TemporaryFile::Create(const std::filesystem::path& target, TargetName targetName) {
    Discard();
    error_ = {};
    forFreeName_ = targetName != TargetName::MayBeTaken;
    const std::string targetText = detail::PathText(target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path name = detail::NextTemporaryPath(target);
        slot_ = detail::ClaimTemporarySlot(name);
        if (slot_ < 0) return IoStatus::Failure(IoError::CannotOpen, targetText, 0, MessageId::NameTooLong);
        // Shared for deletion only: the stop handler can remove it while it is open.
        const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            handle_ = AsNumber(handle);
            created_ = true;
            path_ = name;
            FactsOf(handle, own_);
            return IoStatus::Success(targetText);
        }
        const int error = detail::LastError();
        detail::ReleaseTemporarySlot(slot_);
        slot_ = -1;
        if (!detail::IsNameTaken(error))
            return IoStatus::Failure(IoError::CannotOpen, targetText, 0, detail::ErrorText(error));
    }
    return IoStatus::Failure(IoError::CannotOpen, targetText, 0, MessageId::NoFreeTemporaryName);
}

bool TemporaryFile::Write(const void* data, std::size_t n) {
    if (handle_ == kNoHandle || !error_.Empty()) return false;
    const auto* bytes = static_cast<const char*>(data);
    while (n > 0) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(AsHandle(handle_), bytes, piece, &written, nullptr) || written == 0) {
            const DWORD error = GetLastError();
            error_ = detail::ErrorText(static_cast<int>(error == 0 ? ERROR_DISK_FULL : error));
            return false;
        }
        bytes += written;
        n -= written;
    }
    return true;
}

IoStatus TemporaryFile::TakeOver(const FileFacts& from, bool keepTime) {
    FILE_BASIC_INFO basic{};  // zero: left as it is
    basic.FileAttributes = from.mode & kKeptAttributes;
    if (keepTime) basic.LastWriteTime.QuadPart = from.modified;
    if (basic.FileAttributes == 0 && !keepTime) return IoStatus::Success(detail::PathText(path_));
    if (!SetFileInformationByHandle(AsHandle(handle_), FileBasicInfo, &basic, sizeof basic)) {
        return IoStatus::Failure(IoError::CannotReplace, detail::PathText(path_), 0,
                                 Phrase(MessageId::CannotKeepAttributes, {detail::ErrorText(detail::LastError())}));
    }
    return IoStatus::Success(detail::PathText(path_));
}

IoStatus TemporaryFile::MakeDurable() {
    const HANDLE handle = AsHandle(handle_);
    handle_ = kNoHandle;
    const bool flushed = FlushFileBuffers(handle) != 0;
    const int error = flushed ? 0 : detail::LastError();
    ::CloseHandle(handle);
    if (!flushed) {
        error_ = detail::ErrorText(error);
        return IoStatus::Failure(IoError::WriteFailed, detail::PathText(path_), 0, error_);
    }
    return IoStatus::Success(detail::PathText(path_));
}

void TemporaryFile::CloseFile() { CloseNumber(handle_); }

void InstallStopHandlers(FirstInterrupt first) {
    firstInterruptEnds = first == FirstInterrupt::EndsProgram;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool StopRequested() { return stopRequested.load(); }

void AbandonTemporariesAndExit(int status) {
    detail::RemoveTemporariesUnderWay();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    ExitProcess(static_cast<UINT>(status));  // not reached
}

}  // namespace morvane::platform
