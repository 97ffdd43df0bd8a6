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
#include <utility>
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

// A folder on the way is held for listing and looking, shared for reading and writing but not
// for deletion: while it is held, no program can rename it, remove it or swap it for a link.
constexpr DWORD kFolderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr DWORD kFolderShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The lock a temporary file holds on itself: one byte far beyond any end, which no read or write
// of the file ever meets.
bool LockOwnByte(HANDLE file, bool wait) {
    OVERLAPPED at{};
    at.OffsetHigh = 0x7FFFFFFF;
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    return LockFileEx(file, flags, 0, 1, 0, &at) != 0;
}

// True when the file is to go once its last handle closes (another process removed it).
bool DeletePending(HANDLE file) {
    FILE_STANDARD_INFO info{};
    return GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) && info.DeletePending;
}

// What the name itself holds now; false when it cannot be looked at.
bool FactsOfName(const std::filesystem::path& name, FileFacts& facts) {
    FileHandle handle(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return handle.IsOpen() && FactsOf(handle.Get(), facts);
}

// The path the system gives the open file or folder, without a trailing separator; empty when it
// does not say.
std::wstring FinalPath(HANDLE handle) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const DWORD length = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return {};
        if (length < buffer.size()) {
            std::wstring path(buffer.data(), length);
            while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
            return path;
        }
        buffer.resize(length + 1);
    }
    return {};
}

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                                        static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The folder opened as the child is the parent's, under that name, and was not reached another
// way (a link swapped in between the look and the open). Where the system cannot say, the look
// at the name itself stands.
bool IsChildOf(HANDLE child, HANDLE parent, const std::filesystem::path& name) {
    const std::wstring reached = FinalPath(child);
    const std::wstring above = FinalPath(parent);
    if (reached.empty() || above.empty()) return true;
    return SameIgnoringCase(reached, above + L"\\" + name.native());
}

// Whether the user may add a file to the folder, by its security descriptor; true when that
// cannot be told.
bool MayAddFile(const std::filesystem::path& folder) {
    constexpr SECURITY_INFORMATION kParts =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    GetFileSecurityW(folder.c_str(), kParts, nullptr, 0, &size);
    if (size == 0) return true;
    std::vector<std::uint8_t> descriptor(size);
    if (!GetFileSecurityW(folder.c_str(), kParts, descriptor.data(), size, &size)) return true;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &token)) return true;
    HANDLE asUser = nullptr;
    const bool duplicated = DuplicateToken(token, SecurityImpersonation, &asUser) != 0;
    ::CloseHandle(token);
    if (!duplicated) return true;
    GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    DWORD wanted = FILE_ADD_FILE;
    MapGenericMask(&wanted, &mapping);
    PRIVILEGE_SET privileges{};
    DWORD privilegesSize = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = TRUE;
    const bool checked =
        AccessCheck(descriptor.data(), asUser, wanted, &mapping, &privileges, &privilegesSize, &granted, &allowed) != 0;
    ::CloseHandle(asUser);
    return !checked || allowed != FALSE;
}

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
        case ERROR_LOCK_VIOLATION:
        case ERROR_UNABLE_TO_REMOVE_REPLACED: return MessageId::SystemInUse;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return MessageId::SystemNoSpace;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return MessageId::SystemFileExists;
        case ERROR_WRITE_PROTECT: return MessageId::SystemReadOnlyFileSystem;
        case ERROR_FILENAME_EXCED_RANGE: return MessageId::SystemNameTooLong;
        case ERROR_NOT_SAME_DEVICE: return MessageId::SystemCrossDevice;
        case ERROR_TOO_MANY_LINKS: return MessageId::SystemTooManyLinks;
        case ERROR_DIRECTORY: return MessageId::SystemNotAFolder;
        default: break;
    }
    return Phrase(MessageId::SystemWindowsError, {std::to_string(static_cast<DWORD>(error))});
}

bool IsNameTaken(int error) {
    return static_cast<DWORD>(error) == ERROR_FILE_EXISTS || static_cast<DWORD>(error) == ERROR_ALREADY_EXISTS;
}

bool IsMissing(int error) {
    return static_cast<DWORD>(error) == ERROR_FILE_NOT_FOUND || static_cast<DWORD>(error) == ERROR_PATH_NOT_FOUND;
}

bool IsNotSupported(int error) {
    const auto code = static_cast<DWORD>(error);
    return code == ERROR_NOT_SUPPORTED || code == ERROR_INVALID_FUNCTION || code == ERROR_CALL_NOT_IMPLEMENTED;
}

namespace {

// A file that another program (a virus scanner, the search indexer, a preview) holds open for a
// moment cannot be replaced meanwhile: the call is tried again for up to about a second.
template <class Call>
bool RetriedWhileHeld(Call call, int& error) {
    for (DWORD wait = 1;; wait *= 2) {
        if (call()) return true;
        error = LastError();
        const auto code = static_cast<DWORD>(error);
        const bool held =
            code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED || code == ERROR_UNABLE_TO_REMOVE_REPLACED;
        if (!held || wait > 512) return false;
        Sleep(wait);
    }
}

}  // namespace

bool RenameIn(const Folder& folder, const std::filesystem::path& from, const std::filesystem::path& to, bool replacing,
              int& error) {
    const std::filesystem::path source = folder.Path() / from;
    const std::filesystem::path target = folder.Path() / to;
    if (!replacing) {
        if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
        error = LastError();
        return false;
    }
    return RetriedWhileHeld(
        [&] {
            return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        },
        error);
}

// No exchange of names: the older backup is renamed aside instead (files.cpp).
bool ExchangeIn(const Folder&, const std::filesystem::path&, const std::filesystem::path&, int& error) {
    error = ERROR_NOT_SUPPORTED;
    return false;
}

bool ReplaceIn(const Folder& folder, const std::filesystem::path& from, const std::filesystem::path& to, int& error) {
    // Full paths: not every ReplaceFileW takes a relative one.
    std::error_code ec;
    const std::filesystem::path source = std::filesystem::absolute(folder.Path() / from, ec);
    const std::filesystem::path target = std::filesystem::absolute(folder.Path() / to, ec);
    // ReplaceFileW gives the new file the old one's security descriptor (its ACL), its streams
    // and attributes; a file whose descriptor cannot be carried over is not replaced.
    const bool replaced = RetriedWhileHeld(
        [&] { return ReplaceFileW(target.c_str(), source.c_str(), nullptr, 0, nullptr, nullptr) != 0; }, error);
    if (replaced) return true;
    // A file system without it: the rename.
    if (IsNotSupported(error)) return RenameIn(folder, from, to, true, error);
    // Both names stand as they were; the replacement may have gone (removed by another program).
    if (static_cast<DWORD>(error) == ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
        GetFileAttributesW(source.c_str()) == INVALID_FILE_ATTRIBUTES) {
        error = static_cast<int>(ERROR_FILE_NOT_FOUND);
    }
    return false;
}

// ReplaceFileW opens the new file in a way that a handle of it held open refuses.
bool ReplaceNeedsClosedFiles() { return true; }

bool LinkOpenFile(std::intptr_t, const Folder& folder, const std::filesystem::path& fileName,
                  const std::filesystem::path& link, int& error) {
    // No link by handle: by the name, which the caller checks to be the open file.
    if (fileName.empty()) {
        error = ERROR_NOT_SUPPORTED;
        return false;
    }
    const std::filesystem::path existing = folder.Path() / fileName;
    const std::filesystem::path made = folder.Path() / link;
    if (CreateHardLinkW(made.c_str(), existing.c_str(), nullptr)) return true;
    error = LastError();
    return false;
}

IoStatus MakeFolderIn(const Folder& parent, const std::filesystem::path& name) {
    const std::filesystem::path made = parent.Path() / name;
    if (CreateDirectoryW(made.c_str(), nullptr)) return IoStatus::Success(PathText(made));
    return IoStatus::Failure(IoError::CannotOpen, PathText(made), 0, ErrorText(LastError()));
}

bool ReadAtHandle(std::intptr_t file, std::uint64_t offset, void* dest, std::size_t n, std::size_t& got, int& error) {
    got = 0;
    auto* out = static_cast<char*>(dest);
    while (got < n) {
        const std::uint64_t at = offset + got;
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(n - got, 1u << 30));
        DWORD read = 0;
        if (!ReadFile(AsHandle(file), out + got, piece, &read, &where)) {
            const DWORD code = GetLastError();
            if (code == ERROR_HANDLE_EOF) break;
            error = static_cast<int>(code);
            return false;
        }
        if (read == 0) break;
        got += read;
    }
    return true;
}

bool RemoveIn(const Folder& folder, const std::filesystem::path& name, int& error) {
    const std::filesystem::path gone = folder.Path() / name;
    if (DeleteFileW(gone.c_str())) return true;
    error = LastError();
    return false;
}

// Renames are written through (MOVEFILE_WRITE_THROUGH).
void SyncFolder(const Folder&) {}

std::vector<std::filesystem::path> NamesIn(const Folder& folder) {
    std::vector<std::filesystem::path> names;
    WIN32_FIND_DATAW data{};
    const std::filesystem::path everything = folder.Path() / L"*";
    SearchHandle search(FindFirstFileExW(everything.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH));
    if (!search.IsOpen()) return names;
    do {
        const std::wstring_view name = data.cFileName;
        if (name != L"." && name != L"..") names.emplace_back(std::wstring(name));
    } while (FindNextFileW(search.Get(), &data));
    return names;
}

void RemoveIfAbandoned(const Folder& folder, const std::filesystem::path& name) {
    const std::filesystem::path path = folder.Path() / name;
    // A process that holds its file open lets it be read, so that its lock can be tried.
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ | DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsOpen()) return;
    FileFacts facts;
    if (!FactsOf(file.Get(), facts) || facts.kind != FileKind::Regular || !LockOwnByte(file.Get(), false)) return;
    // Removed through the handle that holds the lock: the very file that was tried.
    FILE_DISPOSITION_INFO gone{};
    gone.DeleteFile = TRUE;
    SetFileInformationByHandle(file.Get(), FileDispositionInfo, &gone, sizeof gone);
}

FolderLock::FolderLock(const Folder& folder) {
    // A lock file that goes with its last handle, also when the process is killed. A waiter that
    // gets the lock of one already let go (to go once its handles close) tries a new one.
    const std::filesystem::path lockName = folder.Path() / L".morvane.lock";
    for (int attempt = 0; attempt < 4000; ++attempt) {
        const HANDLE file = CreateFileW(lockName.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() != ERROR_ACCESS_DENIED) return;  // no lock to be had here
            Sleep(1);                                           // the last holder's file is going
            continue;
        }
        OVERLAPPED at{};
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
            ::CloseHandle(file);
            return;
        }
        FileFacts held;
        FileFacts named;
        const bool current = !DeletePending(file) && FactsOf(file, held) && FactsOfName(lockName, named) &&
                             named.identity == held.identity;
        if (current) {
            handle_ = AsNumber(file);
            return;
        }
        ::CloseHandle(file);
    }
}

FolderLock::~FolderLock() { CloseNumber(handle_); }

bool FolderIdentity(const Folder& folder, FileIdentity& identity) {
    FileFacts facts;
    if (!FactsOf(AsHandle(folder.Handle()), facts)) return false;
    identity = facts.identity;
    return true;
}

std::uint64_t CurrentProcessId() { return GetCurrentProcessId(); }

std::intptr_t HandlerFolder(const Folder&) { return kNoHandle; }

std::filesystem::path HandlerName(const Folder& folder, const std::filesystem::path& name) {
    return folder.Path() / name;
}

void RemoveNameFromHandler(std::intptr_t, const std::filesystem::path::value_type* name) { DeleteFileW(name); }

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

IoStatus Folder::Open(const std::filesystem::path& path) {
    Close();
    path_ = path;
    const std::filesystem::path where = path.empty() ? std::filesystem::path(L".") : path;
    const HANDLE folder = CreateFileW(where.c_str(), kFolderAccess, kFolderShare, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        return IoStatus::Failure(IoError::CannotOpen, detail::PathText(path), 0,
                                 detail::ErrorText(detail::LastError()));
    }
    FileFacts facts;
    if (!FactsOf(folder, facts) || facts.kind != FileKind::Folder) {
        ::CloseHandle(folder);
        return IoStatus::Failure(IoError::CannotOpen, detail::PathText(path), 0,
                                 detail::ErrorText(static_cast<int>(ERROR_DIRECTORY)));
    }
    handle_ = AsNumber(folder);
    return IoStatus::Success(detail::PathText(path));
}

IoStatus Folder::OpenChild(const Folder& parent, const std::filesystem::path& name, FileFacts& facts) {
    Close();
    path_ = parent.path_ / name;
    // What the name holds, looked at first: a file is not opened as a folder.
    if (IoStatus seen = morvane::platform::Inspect(path_, facts, false); !seen || facts.kind != FileKind::Folder)
        return seen;
    const HANDLE folder = CreateFileW(path_.c_str(), kFolderAccess, kFolderShare, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        const int error = detail::LastError();
        facts = {};
        if (detail::IsMissing(error)) return IoStatus::Success(detail::PathText(path_));
        return IoStatus::Failure(IoError::CannotOpen, detail::PathText(path_), 0, detail::ErrorText(error));
    }
    // A reparse point (a link or junction swapped in since the look) is refused by its kind; a
    // folder reached any other way than as the parent's child, as changed.
    if (!FactsOf(folder, facts) || facts.kind != FileKind::Folder) {
        ::CloseHandle(folder);
        return IoStatus::Success(detail::PathText(path_));
    }
    if (!IsChildOf(folder, AsHandle(parent.handle_), name)) {
        ::CloseHandle(folder);
        facts = {};
        return IoStatus::Failure(IoError::CannotOpen, detail::PathText(path_), 0, MessageId::CannotOpenChanged);
    }
    handle_ = AsNumber(folder);
    Folder above = parent.Duplicate();
    held_ = std::move(above.held_);
    above.held_.clear();
    held_.push_back(std::exchange(above.handle_, kNoHandle));
    return IoStatus::Success(detail::PathText(path_));
}

Folder Folder::Duplicate() const {
    Folder copy;
    copy.path_ = path_;
    const HANDLE self = GetCurrentProcess();
    const auto duplicate = [self](std::intptr_t handle) {
        HANDLE made = INVALID_HANDLE_VALUE;
        if (handle == kNoHandle ||
            !DuplicateHandle(self, AsHandle(handle), self, &made, 0, FALSE, DUPLICATE_SAME_ACCESS))
            return kNoHandle;
        return AsNumber(made);
    };
    copy.handle_ = duplicate(handle_);
    for (const std::intptr_t handle : held_) copy.held_.push_back(duplicate(handle));
    return copy;
}

void Folder::Close() {
    CloseNumber(handle_);
    for (std::intptr_t& handle : held_) CloseNumber(handle);
    held_.clear();
}

IoStatus Folder::Inspect(const std::filesystem::path& name, FileFacts& facts) const {
    return morvane::platform::Inspect(path_ / name, facts, false);
}

IoStatus Folder::CheckTakesNewFiles() const {
    DWORD flags = 0;
    int error = 0;
    if (GetVolumeInformationByHandleW(AsHandle(handle_), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
        (flags & FILE_READ_ONLY_VOLUME) != 0) {
        error = static_cast<int>(ERROR_WRITE_PROTECT);
    } else if (!MayAddFile(path_.empty() ? std::filesystem::path(L".") : path_)) {
        error = static_cast<int>(ERROR_ACCESS_DENIED);
    }
    if (error == 0) return IoStatus::Success(detail::PathText(path_));
    return IoStatus::Failure(IoError::CannotOpen, detail::PathText(path_), 0, detail::ErrorText(error));
}

IoStatus Folder::CheckReplaceable(const std::filesystem::path& name, const FileFacts&) const {
    // A file another program holds open without letting it be deleted cannot be replaced: so
    // nothing is made beside it that could not be removed again.
    const std::filesystem::path path = path_ / name;
    FileHandle file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file.IsOpen() || GetLastError() != ERROR_SHARING_VIOLATION) return IoStatus::Success(detail::PathText(path));
    return IoStatus::Failure(IoError::CannotReplace, detail::PathText(path), 0,
                             detail::ErrorText(static_cast<int>(ERROR_SHARING_VIOLATION)));
}

InputFile::~InputFile() { Close(); }

bool InputFile::IsOpen() const { return handle_ != kNoHandle; }

void InputFile::Close() { CloseNumber(handle_); }

namespace {

// The plain file at path opened for reading (folders open too, so that they can be told apart;
// opening never waits); with followLinks false a link is refused as what it is.
IoStatus OpenPlainFile(const std::filesystem::path& path, const std::string& shown, bool followLinks,
                       std::intptr_t& handle, FileFacts& facts) {
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN;
    if (!followLinks) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return IoStatus::Failure(IoError::CannotOpen, shown, 0,
                                 Phrase(MessageId::CannotOpenBecause, {detail::ErrorText(detail::LastError())}));
    }
    if (!FactsOf(file, facts)) {
        const int error = detail::LastError();
        ::CloseHandle(file);
        return IoStatus::Failure(IoError::CannotOpen, shown, 0,
                                 Phrase(MessageId::CannotOpenBecause, {detail::ErrorText(error)}));
    }
    if (facts.kind != FileKind::Regular) {
        ::CloseHandle(file);
        if (facts.kind == FileKind::Folder)
            return IoStatus::Failure(IoError::IsFolder, shown, 0, MessageId::CannotOpenIsFolder);
        return IoStatus::Failure(IoError::NotRegularFile, shown, 0,
                                 Phrase(MessageId::CannotOpenIsKind, {KindPhrase(facts)}));
    }
    handle = AsNumber(file);
    return IoStatus::Success(shown);
}

}  // namespace

IoStatus InputFile::Open(const std::filesystem::path& path) {
    Close();
    name_ = detail::PathText(path);
    return OpenPlainFile(path, name_, true, handle_, facts_);
}

IoStatus InputFile::OpenIn(const Folder& folder, const std::filesystem::path& name) {
    Close();
    const std::filesystem::path path = folder.Path() / name;
    name_ = detail::PathText(path);
    return OpenPlainFile(path, name_, false, handle_, facts_);
}

IoStatus InputFile::ReadAt(std::uint64_t offset, void* dest, std::size_t n, std::size_t& got) {
    int error = 0;
    if (detail::ReadAtHandle(handle_, offset, dest, n, got, error)) return IoStatus::Success(name_);
    return IoStatus::Failure(IoError::ReadError, name_, offset + got,
                             Phrase(MessageId::CannotReadBecause, {detail::ErrorText(error)}));
}

// Always a named file; for a name seen free it takes the name only while nothing has it.
IoStatus TemporaryFile::Create(const Folder& folder, const std::filesystem::path& target, TargetName targetName) {
    Discard();
    error_ = {};
    forFreeName_ = targetName != TargetName::MayBeTaken;
    const std::string targetText = detail::PathText(target);
    detail::AtStep(ReplacementStep::BeforeCreate, target);
    folder_ = folder.Duplicate();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path name = detail::NextTemporaryName();
        slot_ = detail::ClaimTemporarySlot(folder_, name);
        if (slot_ < 0) return IoStatus::Failure(IoError::CannotOpen, targetText, 0, MessageId::NameTooLong);
        const std::filesystem::path path = folder_.Path() / name;
        // Shared for reading (a sweep of another process tries its lock) and for deletion (the
        // stop handler removes it while it is open).
        const HANDLE handle =
            CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            // Its lock, for its whole life. A sweep of another process that took the file before
            // the lock was taken has removed it: then another name.
            LockOwnByte(handle, true);
            if (DeletePending(handle)) {
                ::CloseHandle(handle);
                detail::ReleaseTemporarySlot(slot_);
                slot_ = -1;
                continue;
            }
            handle_ = AsNumber(handle);
            created_ = true;
            path_ = path;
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
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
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

IoStatus TemporaryFile::ReadAt(std::uint64_t offset, void* dest, std::size_t n, std::size_t& got) {
    int error = 0;
    if (detail::ReadAtHandle(handle_, offset, dest, n, got, error)) return IoStatus::Success(detail::PathText(path_));
    return IoStatus::Failure(IoError::ReadError, detail::PathText(path_), offset + got,
                             Phrase(MessageId::CannotReadBecause, {detail::ErrorText(error)}));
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

// The replacement itself (ReplaceFileW) keeps the security descriptor and the streams.
IoStatus TemporaryFile::TakeAttributesOf(const InputFile&, bool& copied) {
    copied = false;
    return IoStatus::Success(detail::PathText(path_));
}

IoStatus TemporaryFile::MakeDurable() {
    if (!FlushFileBuffers(AsHandle(handle_))) {
        error_ = detail::ErrorText(detail::LastError());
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
