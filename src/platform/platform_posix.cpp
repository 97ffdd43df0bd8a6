// The platform layer on Linux and other POSIX systems.
#include "platform/platform.h"

#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "file_calls.h"
#include "platform/files.h"
#include "platform/modules.h"

namespace morvane::platform {

namespace {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::filesystem::path ConfigFolder() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/') return config;
    const auto home = HomeFolder();
    return home.empty() ? std::filesystem::path{} : home / ".config";
}

// The value of key in user-dirs.dirs: a line KEY="$HOME/rest" or KEY="/absolute"; empty when absent.
std::filesystem::path UserDir(const std::string& key, const std::string& fallbackName) {
    const auto home = HomeFolder();
    const auto config = ConfigFolder();
    if (!config.empty()) {
        std::ifstream in(config / "user-dirs.dirs");
        std::string line;
        std::filesystem::path found;
        while (std::getline(in, line)) {
            const auto start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '#') continue;
            if (line.compare(start, key.size() + 1, key + "=") != 0) continue;
            std::string value = line.substr(start + key.size() + 1);
            if (value.size() < 2 || value.front() != '"') continue;
            const auto close = value.find('"', 1);
            if (close == std::string::npos) continue;
            value = value.substr(1, close - 1);
            if (value.rfind("$HOME", 0) == 0) {
                if (home.empty()) continue;
                std::string rest = value.substr(5);
                if (!rest.empty() && rest.front() != '/') continue;  // "$HOMEX" is no home path
                while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
                found = rest.empty() ? home : home / rest;
            } else if (!value.empty() && value.front() == '/') {
                found = value;
            }
        }
        if (!found.empty()) return found;
    }
    return home.empty() ? std::filesystem::path{} : home / fallbackName;
}

bool FolderIsWritable(const std::filesystem::path& folder) { return access(folder.c_str(), W_OK) == 0; }

}  // namespace

std::filesystem::path DesktopFolder() { return UserDir("XDG_DESKTOP_DIR", "Desktop"); }

std::filesystem::path DocumentsFolder() { return UserDir("XDG_DOCUMENTS_DIR", "Documents"); }

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return path;
}

bool UserInterfaceIsJapanese() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return std::string_view(value).substr(0, 2) == "ja";
    }
    return false;
}

bool IsSystemProgramFolder(const std::filesystem::path& folder) {
    const std::filesystem::path normal = (folder / "").lexically_normal();
    const auto known = {"/usr/bin/", "/usr/local/bin/", "/bin/", MORVANE_INSTALL_BINDIR "/"};
    return std::ranges::any_of(
        known, [&normal](const char* system) { return normal == std::filesystem::path(system).lexically_normal(); });
}

std::filesystem::path SettingsFilePath() {
    const auto exe = ExecutablePath();
    const auto beside = exe.empty() ? std::filesystem::path{} : exe.parent_path();
    if (!beside.empty() && FolderIsWritable(beside) && !IsSystemProgramFolder(beside)) return beside / "morvane.dat";
    const auto config = ConfigFolder();
    if (config.empty()) return beside / "morvane.dat";
    return config / "morvane" / "morvane.dat";
}

std::string PathToStoredText(const std::filesystem::path& path) { return path.native(); }

std::filesystem::path StoredTextToPath(std::string_view text) { return std::filesystem::path(std::string(text)); }

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(argc > 0 ? argc : 0));
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

std::vector<std::string> ExpandWildcards(const std::vector<std::string>& arguments) { return arguments; }

void PrepareConsoleOutput(RedirectedText) {}

void WriteText(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

bool StreamTakesEveryCharacter(std::FILE*) { return true; }

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

int StdoutTerminalColumns() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

bool ReadStandardInput(std::string& bytes) {
    bytes.clear();
    char piece[65536];
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, piece, sizeof piece);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes.append(piece, static_cast<std::size_t>(got));
    }
}

IoStatus ReadWholeStream(const std::filesystem::path& path, std::size_t most, std::string& bytes) {
    bytes.clear();
    const std::string name = detail::PathText(path);
    const auto failed = [&name](IoError code, MessageId lead, int error) {
        return IoStatus::Failure(code, name, 0, Phrase(lead, {detail::ErrorText(error)}));
    };
    // Blocking, as the reader of a pipe is; what a name leads to is followed.
    int fd = -1;
    do {
        fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return failed(IoError::CannotOpen, MessageId::CannotOpenBecause, errno);
    struct stat opened {};
    if (fstat(fd, &opened) == 0 && S_ISDIR(opened.st_mode)) {
        close(fd);
        return IoStatus::Failure(IoError::IsFolder, name, 0, MessageId::CannotOpenIsFolder);
    }
    char piece[65536];
    while (bytes.size() < most) {
        const ssize_t got = read(fd, piece, std::min(sizeof piece, most - bytes.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            close(fd);
            return failed(IoError::ReadError, MessageId::CannotReadBecause, error);
        }
        if (got == 0) break;
        bytes.append(piece, static_cast<std::size_t>(got));
    }
    close(fd);
    return IoStatus::Success(name);
}

// Modules (modules.h).

std::filesystem::path ProgramModulePath(std::string_view name) {
    const std::filesystem::path exe = ExecutablePath();
    if (exe.empty()) return {};
    const std::string file = std::string(name) + ".so";
    const std::filesystem::path beside = exe.parent_path() / file;
    const std::filesystem::path installed = (exe.parent_path() / MORVANE_MODULES_FROM_BINDIR / file).lexically_normal();
    std::error_code ec;
    return std::filesystem::is_regular_file(beside, ec) ? beside : installed;
}

ModuleSymbol LoadModuleSymbol(const std::filesystem::path& module, const char* symbol) {
    // An absolute path, so that dlopen searches nowhere.
    if (!module.is_absolute()) return {nullptr, "not an absolute path"};
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror begins with the file's name, which the caller says already.
        const char* said = dlerror();
        std::string why = said != nullptr ? said : "cannot load";
        if (const std::string lead = module.string() + ": "; why.starts_with(lead)) why.erase(0, lead.size());
        return {nullptr, why};
    }
    dlerror();
    void* address = dlsym(handle, symbol);
    if (address == nullptr) {
        const char* why = dlerror();
        return {nullptr, why != nullptr ? why : std::string("no ") + symbol};
    }
    return {address, {}};
}

// Files (files.h).

namespace {

FileFacts FactsOf(const struct stat& info) {
    FileFacts facts;
    if (S_ISREG(info.st_mode)) {
        facts.kind = FileKind::Regular;
    } else if (S_ISDIR(info.st_mode)) {
        facts.kind = FileKind::Folder;
    } else if (S_ISLNK(info.st_mode)) {
        facts.kind = FileKind::Link;
    } else {
        facts.kind = FileKind::Special;
    }
    facts.identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    facts.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    facts.readOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    facts.mode = static_cast<std::uint32_t>(info.st_mode);
    facts.owner = static_cast<std::uint32_t>(info.st_uid);
    facts.group = static_cast<std::uint32_t>(info.st_gid);
    facts.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return facts;
}

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

void CloseDescriptor(std::intptr_t& handle) {
    if (handle >= 0) close(Descriptor(handle));
    handle = -1;
}

// Lock-free atomics: read by handlers, which may run on any thread of the process.
std::atomic<int> stopRequested{0};
std::atomic<int> firstInterruptEnds{0};

extern "C" void OnStopSignal(int signal) {
    if (signal == SIGINT && firstInterruptEnds.load() == 0 && stopRequested.exchange(1) == 0) return;
    detail::RemoveTemporariesUnderWay();
    _exit(128 + signal);  // 129 SIGHUP, 130 SIGINT, 143 SIGTERM
}

}  // namespace

namespace detail {

int LastError() { return errno; }

Phrase ErrorText(int error) { return ErrnoPhrase(error); }

bool IsNameTaken(int error) { return error == EEXIST; }

bool RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to, int& error) {
    if (rename(from.c_str(), to.c_str()) == 0) return true;
    error = errno;
    return false;
}

bool RenameToFreeName(const std::filesystem::path& from, const std::filesystem::path& to, int& error) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only a file system (or kernel) without the flag renames as before.
    if (errno != EINVAL && errno != ENOSYS) {
        error = errno;
        return false;
    }
#endif
    return RenameReplacing(from, to, error);
}

bool LinkUnnamed(std::intptr_t file, std::intptr_t folder, const std::filesystem::path& name, int& error) {
#ifdef O_TMPFILE
    const std::string leaf = name.filename().native();
    // The descriptor itself where the kernel lets its opener link it (AT_EMPTY_PATH: since Linux
    // 6.10, before only with CAP_DAC_READ_SEARCH); else its name in /proc, followed. Once refused,
    // /proc from then on.
    static std::atomic<bool> emptyPathRefused{false};
    if (!emptyPathRefused.load(std::memory_order_relaxed)) {
        if (linkat(Descriptor(file), "", Descriptor(folder), leaf.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (errno != ENOENT && errno != EPERM) {
            error = errno;
            return false;
        }
        emptyPathRefused.store(true, std::memory_order_relaxed);
    }
    const std::string proc = "/proc/self/fd/" + std::to_string(Descriptor(file));
    if (linkat(AT_FDCWD, proc.c_str(), Descriptor(folder), leaf.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    error = errno;
#else
    (void)file;
    (void)folder;
    (void)name;
    error = ENOTSUP;
#endif
    return false;
}

bool MakeHardLink(const std::filesystem::path& existing, const std::filesystem::path& link, int& error) {
    // linkat without AT_SYMLINK_FOLLOW: a link is never followed.
    if (linkat(AT_FDCWD, existing.c_str(), AT_FDCWD, link.c_str(), 0) == 0) return true;
    error = errno;
    return false;
}

void RemoveName(const std::filesystem::path& name) { unlink(name.c_str()); }

FolderSync::FolderSync(const std::filesystem::path& name) {
    const std::filesystem::path folder = name.parent_path();
    handle_ = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FolderSync::~FolderSync() { CloseDescriptor(handle_); }

void FolderSync::Sync() const {
    // Some file systems cannot sync a folder; the rename stands all the same.
    if (handle_ >= 0) fsync(Descriptor(handle_));
}

// Asked for every temporary name; the program never forks without exec.
std::uint64_t CurrentProcessId() {
    static const auto id = static_cast<std::uint64_t>(getpid());
    return id;
}

bool ProcessIsGone(std::uint64_t id) {
    if (id > static_cast<std::uint64_t>(INT_MAX)) return false;
    return kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
}

void RemoveNameFromHandler(const std::filesystem::path::value_type* name) { unlink(name); }

Phrase SpecialKindText(const FileFacts& facts) {
    if (S_ISFIFO(facts.mode)) return MessageId::KindFifo;
    if (S_ISSOCK(facts.mode)) return MessageId::KindSocket;
    return MessageId::KindDevice;
}

}  // namespace detail

namespace {

// lstat or stat of the name: nothing there is a success with kind Missing.
IoStatus Inspect(const std::filesystem::path& name, FileFacts& facts, bool followLinks) {
    facts = FileFacts{};
    struct stat info {};
    if ((followLinks ? stat(name.c_str(), &info) : lstat(name.c_str(), &info)) == 0) {
        facts = FactsOf(info);
        return IoStatus::Success(detail::PathText(name));
    }
    // A plain file on the way ("plain/a.jws") leaves the name free too: creating it fails later.
    if (errno == ENOENT || errno == ENOTDIR) return IoStatus::Success(detail::PathText(name));
    return IoStatus::Failure(IoError::CannotOpen, detail::PathText(name), 0, detail::ErrorText(errno));
}

}  // namespace

IoStatus InspectName(const std::filesystem::path& name, FileFacts& facts) { return Inspect(name, facts, false); }

IoStatus InspectFollowingLinks(const std::filesystem::path& name, FileFacts& facts) {
    return Inspect(name, facts, true);
}

std::string NameKey(const std::filesystem::path& fileName) {
    std::string key = fileName.native();
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

IoStatus MakeFolder(const std::filesystem::path& folder) {
    if (mkdir(folder.c_str(), 0777) == 0) return IoStatus::Success(detail::PathText(folder));
    return IoStatus::Failure(IoError::CannotOpen, detail::PathText(folder), 0, detail::ErrorText(errno));
}

InputFile::~InputFile() { Close(); }

bool InputFile::IsOpen() const { return handle_ >= 0; }

void InputFile::Close() { CloseDescriptor(handle_); }

IoStatus InputFile::Open(const std::filesystem::path& path) {
    Close();
    name_ = detail::PathText(path);
    struct stat seen {};
    if (stat(path.c_str(), &seen) != 0) {
        return IoStatus::Failure(IoError::CannotOpen, name_, 0,
                                 Phrase(MessageId::CannotOpenBecause, {detail::ErrorText(errno)}));
    }
    if (S_ISDIR(seen.st_mode)) return IoStatus::Failure(IoError::IsFolder, name_, 0, MessageId::CannotOpenIsFolder);
    if (!S_ISREG(seen.st_mode)) {
        return IoStatus::Failure(IoError::NotRegularFile, name_, 0,
                                 Phrase(MessageId::CannotOpenIsKind, {KindPhrase(FactsOf(seen))}));
    }
    int fd = -1;
    do {
        fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return IoStatus::Failure(IoError::CannotOpen, name_, 0,
                                 Phrase(MessageId::CannotOpenBecause, {detail::ErrorText(errno)}));
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != seen.st_dev ||
        opened.st_ino != seen.st_ino) {
        close(fd);
        return IoStatus::Failure(IoError::NotRegularFile, name_, 0, MessageId::CannotOpenChanged);
    }
    handle_ = fd;
    facts_ = FactsOf(opened);
    return IoStatus::Success(name_);
}

IoStatus InputFile::ReadAt(std::uint64_t offset, void* dest, std::size_t n, std::size_t& got) {
    got = 0;
    auto* out = static_cast<char*>(dest);
    while (got < n) {
        const ssize_t read = pread(Descriptor(handle_), out + got, n - got, static_cast<off_t>(offset + got));
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) {
            return IoStatus::Failure(IoError::ReadError, name_, offset + got,
                                     Phrase(MessageId::CannotReadBecause, {detail::ErrorText(errno)}));
        }
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
    return IoStatus::Success(name_);
}

namespace {

// An unnamed file (O_TMPFILE) in target's folder, and the folder, both open; false with nothing
// open where there is none: a file system without unnamed files (EOPNOTSUPP, EISDIR before Linux
// 3.11, EINVAL), no /proc to link one through, or a folder that refuses (the named file then
// tries, and reports what the folder says).
bool OpenUnnamed(const std::filesystem::path& target, int& file, int& folder) {
#ifdef O_TMPFILE
    static const bool procFds = access("/proc/self/fd", X_OK) == 0;
    if (!procFds) return false;
    const std::filesystem::path where = target.parent_path();
    folder = open(where.empty() ? "." : where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    file = openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (file >= 0) return true;
    close(folder);
    folder = -1;
#else
    (void)target;
    (void)file;
    (void)folder;
#endif
    return false;
}

}  // namespace

TemporaryFile::~TemporaryFile() { Discard(); }

IoStatus TemporaryFile::Create(const std::filesystem::path& target, TargetName targetName) {
    Discard();
    error_ = {};
    forFreeName_ = targetName != TargetName::MayBeTaken;
    // Nothing to name, so nothing for the stop handlers or a later run to remove, and one change
    // of the folder (the link) instead of two (the create and the rename).
    int file = -1;
    int folder = -1;
    if (targetName == TargetName::SeenFree && OpenUnnamed(target, file, folder)) {
        struct stat info {};
        fstat(file, &info);
        handle_ = file;
        folder_ = folder;
        created_ = true;
        unnamed_ = true;
        path_ = target;
        own_ = FactsOf(info);
        return IoStatus::Success(detail::PathText(target));
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path name = detail::NextTemporaryPath(target);
        slot_ = detail::ClaimTemporarySlot(name);
        if (slot_ < 0)
            return IoStatus::Failure(IoError::CannotOpen, detail::PathText(target), 0, MessageId::NameTooLong);
        // Exclusive and never through a link: only a new file of this process is ever written.
        const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            struct stat info {};
            fstat(fd, &info);
            handle_ = fd;
            created_ = true;
            path_ = name;
            own_ = FactsOf(info);
            return IoStatus::Success(detail::PathText(target));
        }
        const int error = errno;
        detail::ReleaseTemporarySlot(slot_);
        slot_ = -1;
        if (error != EEXIST)
            return IoStatus::Failure(IoError::CannotOpen, detail::PathText(target), 0, detail::ErrorText(error));
    }
    return IoStatus::Failure(IoError::CannotOpen, detail::PathText(target), 0, MessageId::NoFreeTemporaryName);
}

bool TemporaryFile::Write(const void* data, std::size_t n) {
    if (handle_ < 0 || !error_.Empty()) return false;
    const auto* bytes = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t written = write(Descriptor(handle_), bytes, n);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error_ = detail::ErrorText(written < 0 ? errno : ENOSPC);
            return false;
        }
        bytes += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

IoStatus TemporaryFile::TakeOver(const FileFacts& from, bool keepTime) {
    const int fd = Descriptor(handle_);
    bool ownerKept = own_.owner == from.owner && own_.group == from.group;
    if (!ownerKept) {
        ownerKept = fchown(fd, from.owner, from.group) == 0;
        // Not root: at least the group, where the user is one of it (not reported otherwise).
        if (!ownerKept && own_.group != from.group) {
            [[maybe_unused]] const bool groupKept = fchown(fd, static_cast<uid_t>(-1), from.group) == 0;
        }
    }
    // Set-id bits only with the owner and group they were given for.
    const mode_t mode = static_cast<mode_t>(from.mode) & (ownerKept ? 07777 : 0777);
    if ((own_.mode & 07777) != mode || !ownerKept) {
        if (fchmod(fd, mode) != 0) {
            return IoStatus::Failure(IoError::CannotReplace, detail::PathText(path_), 0,
                                     Phrase(MessageId::CannotKeepPermissions, {detail::ErrorText(errno)}));
        }
    }
    if (keepTime) {
        timespec times[2]{};
        times[0].tv_nsec = UTIME_OMIT;  // access time untouched
        times[1].tv_sec = static_cast<time_t>(from.modified / 1000000000);
        times[1].tv_nsec = static_cast<long>(from.modified % 1000000000);
        if (futimens(fd, times) != 0) {
            return IoStatus::Failure(IoError::CannotReplace, detail::PathText(path_), 0,
                                     Phrase(MessageId::CannotKeepDate, {detail::ErrorText(errno)}));
        }
    }
    return IoStatus::Success(detail::PathText(path_));
}

IoStatus TemporaryFile::MakeDurable() {
    const int fd = Descriptor(handle_);
    int error = 0;
    while (fsync(fd) != 0) {
        if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    // An unnamed file lives by its descriptor until it is linked in (PlaceUnderFreeName).
    if (!unnamed_) {
        handle_ = -1;
        if (close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    }
    if (error != 0) {
        error_ = detail::ErrorText(error);
        return IoStatus::Failure(IoError::WriteFailed, detail::PathText(path_), 0, error_);
    }
    return IoStatus::Success(detail::PathText(path_));
}

void TemporaryFile::CloseFile() {
    CloseDescriptor(handle_);
    CloseDescriptor(folder_);
}

void InstallStopHandlers(FirstInterrupt first) {
    firstInterruptEnds = first == FirstInterrupt::EndsProgram ? 1 : 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool StopRequested() { return stopRequested.load() != 0; }

void AbandonTemporariesAndExit(int status) {
    detail::RemoveTemporariesUnderWay();
    _exit(status);
}

}  // namespace morvane::platform
