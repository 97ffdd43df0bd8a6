// The platform layer on Linux and other POSIX systems.
#include "platform/platform.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <dlfcn.h>
#include <fcntl.h>
#ifdef __linux__
#include <linux/fs.h>
#endif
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

// $HOME wins when it is set and not empty, else the password database's entry for the real user
// id. Empty when neither gives a folder: ConfigFolder and UserDir test for that before they join a
// name to it.
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    // getpwuid_r puts the entry's strings in this buffer, so pw_dir points into it; the returned
    // path takes its own copy before the buffer goes. An entry too big for it makes the call fail,
    // which counts as no home.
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
    // A relative value counts as unset: its meaning would change with the current folder.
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
        // Runs to the end of the file instead of stopping at the first match, so the last usable
        // line for the key wins, as when a shell reads the file. An unusable line leaves an
        // earlier find in place.
        while (std::getline(in, line)) {
            const auto start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '#') continue;
            // The '=' is part of the comparison, so a longer name that merely begins with the key
            // does not match.
            if (line.compare(start, key.size() + 1, key + "=") != 0) continue;
            std::string value = line.substr(start + key.size() + 1);
            if (value.size() < 2 || value.front() != '"') continue;
            const auto close = value.find('"', 1);
            if (close == std::string::npos) continue;
            value = value.substr(1, close - 1);
            if (value.rfind("$HOME", 0) == 0) {
                if (home.empty()) continue;
                // With home /home/u, "$HOME/Work" leaves "/Work" here and, its slashes stripped,
                // becomes /home/u/Work. Unstripped, the absolute right side would replace home in
                // the join. "$HOME/" leaves nothing and means home itself.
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
    // Also reached when user-dirs.dirs cannot be opened: the first getline then fails and nothing
    // is found.
    return home.empty() ? std::filesystem::path{} : home / fallbackName;
}

bool FolderIsWritable(const std::filesystem::path& folder) { return access(folder.c_str(), W_OK) == 0; }

}  // namespace

std::filesystem::path DesktopFolder() { return UserDir("XDG_DESKTOP_DIR", "Desktop"); }

std::filesystem::path DocumentsFolder() { return UserDir("XDG_DOCUMENTS_DIR", "Documents"); }

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    // The kernel's link to the running binary, so a program started through a symbolic link still
    // gets the folder of the real file.
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return path;
}

bool UserInterfaceIsJapanese() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is not empty decides, whatever it says: LC_ALL=C with
        // LANG=ja_JP.UTF-8 gives false. An empty one is passed over like an unset one.
        if (value != nullptr && value[0] != '\0') return std::string_view(value).substr(0, 2) == "ja";
    }
    return false;
}

bool IsSystemProgramFolder(const std::filesystem::path& folder) {
    // The empty component adds a trailing slash, the form of the list below: "/usr/bin" and
    // "/usr/local/../bin" both become "/usr/bin/". The comparison is by text alone; symbolic links
    // are not resolved.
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
    // With the executable unknown as well, beside is empty and this is the bare relative name.
    if (config.empty()) return beside / "morvane.dat";
    return config / "morvane" / "morvane.dat";
}

// No conversion in either direction, which is what makes the round trip exact even for names that
// are not valid UTF-8.
std::string PathToStoredText(const std::filesystem::path& path) { return path.native(); }

std::filesystem::path StoredTextToPath(std::string_view text) { return std::filesystem::path(std::string(text)); }

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    // A negative argc cast to size_t would ask for an enormous reservation.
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
    // A terminal that was never told its size answers with success and 0 columns, hence the second
    // test.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

// Reads the descriptor itself, so anything the stdin stream had already buffered would be missed.
// On failure bytes keeps what arrived before the error.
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
    // For a program in /usr/bin and a relative part of ../lib/morvane, normalising turns
    // /usr/bin/../lib/morvane/name.so into /usr/lib/morvane/name.so, which reads better in a
    // message.
    const std::filesystem::path installed = (exe.parent_path() / MORVANE_MODULES_FROM_BINDIR / file).lexically_normal();
    std::error_code ec;
    // The error_code form does not throw; a folder that cannot be looked at counts as not holding
    // the module. The installed place is returned untested, and LoadModuleSymbol reports it if it
    // is missing.
    return std::filesystem::is_regular_file(beside, ec) ? beside : installed;
}

// No path through here calls dlclose: the address returned points into the module and would dangle
// after an unload.
ModuleSymbol LoadModuleSymbol(const std::filesystem::path& module, const char* symbol) {
    // An absolute path, so that dlopen searches nowhere.
    if (!module.is_absolute()) return {nullptr, "not an absolute path"};
    // With RTLD_NOW a function the module needs but cannot find fails here, with words to show,
    // and not at some later call.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror begins with the file's name, which the caller says already.
        const char* said = dlerror();
        std::string why = said != nullptr ? said : "cannot load";
        if (const std::string lead = module.string() + ": "; why.starts_with(lead)) why.erase(0, lead.size());
        return {nullptr, why};
    }
    // Clears any error left from before, so that the dlerror below can only speak of this dlsym.
    dlerror();
    void* address = dlsym(handle, symbol);
    // A symbol may exist with a null value; dlerror then has nothing to say and the text is made
    // here.
    if (address == nullptr) {
        const char* why = dlerror();
        return {nullptr, why != nullptr ? why : std::string("no ") + symbol};
    }
    return {address, {}};
}

// Files (files.h).

namespace {

// Kind Link can come only from an lstat: stat and fstat describe what a link leads to.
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
    // Device and inode together tell whether two names mean the same file, however the names are
    // spelt.
    facts.identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    facts.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    // Judged by the mode bits alone: 0444 is read-only, 0464 is not, whoever is asking.
    facts.readOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    // Kept whole, file type bits included: SpecialKindText tells a FIFO from a socket by them.
    facts.mode = static_cast<std::uint32_t>(info.st_mode);
    facts.owner = static_cast<std::uint32_t>(info.st_uid);
    facts.group = static_cast<std::uint32_t>(info.st_gid);
    // Nanoseconds since the epoch in one number: 5 s and 20 ns give 5000000020. TakeOver splits it
    // again the same way.
    facts.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return facts;
}

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

// Resetting to -1 makes a second call harmless; otherwise it could close an unrelated file that
// has since been given the same number.
void CloseDescriptor(std::intptr_t& handle) {
    if (handle >= 0) close(Descriptor(handle));
    handle = -1;
}

// openat, again when a signal interrupts it.
int OpenAt(int folder, const char* name, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = openat(folder, name, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// flock, again when a signal interrupts it.
int Flock(int fd, int operation) {
    int done = -1;
    do {
        done = flock(fd, operation);
    } while (done != 0 && errno == EINTR);
    return done;
}

// Lock-free atomics: read by handlers, which may run on any thread of the process.
std::atomic<int> stopRequested{0};
// Set by InstallStopHandlers before the handlers are in place; 1 makes even the first SIGINT end
// the program.
std::atomic<int> firstInterruptEnds{0};

// Unless firstInterruptEnds is set, the first SIGINT only raises the flag StopRequested reports,
// and the work goes on until the program asks. A second SIGINT finds the flag at 1 and ends the
// process, as SIGTERM and SIGHUP do at once. _exit runs no destructors, so temporary files have to
// be removed before it.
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

bool IsMissing(int error) { return error == ENOENT; }

// EOPNOTSUPP is ENOTSUP on Linux.
bool IsNotSupported(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

bool RenameIn(const Folder& folder, const std::filesystem::path& from, const std::filesystem::path& to, bool replacing,
              int& error) {
    const int fd = Descriptor(folder.Handle());
    if (!replacing) {
#ifdef RENAME_NOREPLACE
        if (renameat2(fd, from.c_str(), fd, to.c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno != EINVAL && errno != ENOSYS) {
            error = errno;
            return false;
        }
#endif
        // No such rename on this file system: a link never replaces anything either.
        if (linkat(fd, from.c_str(), fd, to.c_str(), 0) == 0) {
            unlinkat(fd, from.c_str(), 0);
            return true;
        }
        if (errno == EEXIST) {
            error = errno;
            return false;
        }
        // Nor links (FAT): the rename as it is.
    }
    if (renameat(fd, from.c_str(), fd, to.c_str()) == 0) return true;
    error = errno;
    return false;
}

bool ExchangeIn(const Folder& folder, const std::filesystem::path& a, const std::filesystem::path& b, int& error) {
#ifdef RENAME_EXCHANGE
    const int fd = Descriptor(folder.Handle());
    if (renameat2(fd, a.c_str(), fd, b.c_str(), RENAME_EXCHANGE) == 0) return true;
    error = errno;
#else
    (void)folder;
    (void)a;
    (void)b;
    error = ENOTSUP;
#endif
    return false;
}

bool ReplaceIn(const Folder& folder, const std::filesystem::path& from, const std::filesystem::path& to, int& error) {
    return RenameIn(folder, from, to, true, error);
}

bool ReplaceNeedsClosedFiles() { return false; }

bool LinkOpenFile(std::intptr_t file, const Folder& folder, const std::filesystem::path& /*fileName*/,
                  const std::filesystem::path& link, int& error) {
    const int into = Descriptor(folder.Handle());
    // The descriptor itself where the kernel lets its opener link it (AT_EMPTY_PATH: since Linux
    // 6.10, before only with CAP_DAC_READ_SEARCH); else its name in /proc, followed. Once refused,
    // /proc from then on.
    static std::atomic<bool> emptyPathRefused{false};
    if (!emptyPathRefused.load(std::memory_order_relaxed)) {
        if (linkat(Descriptor(file), "", into, link.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (errno != ENOENT && errno != EPERM) {
            error = errno;
            return false;
        }
        emptyPathRefused.store(true, std::memory_order_relaxed);
    }
    const std::string proc = "/proc/self/fd/" + std::to_string(Descriptor(file));
    if (linkat(AT_FDCWD, proc.c_str(), into, link.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    error = errno;
    return false;
}

IoStatus MakeFolderIn(const Folder& parent, const std::filesystem::path& name) {
    const std::filesystem::path made = parent.Path() / name;
    if (mkdirat(Descriptor(parent.Handle()), name.c_str(), 0777) == 0) return IoStatus::Success(PathText(made));
    return IoStatus::Failure(IoError::CannotOpen, PathText(made), 0, ErrorText(errno));
}

bool ReadAtHandle(std::intptr_t file, std::uint64_t offset, void* dest, std::size_t n, std::size_t& got, int& error) {
    got = 0;
    auto* out = static_cast<char*>(dest);
    while (got < n) {
        const ssize_t read = pread(Descriptor(file), out + got, n - got, static_cast<off_t>(offset + got));
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) {
            error = errno;
            return false;
        }
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
    return true;
}

bool RemoveIn(const Folder& folder, const std::filesystem::path& name, int& error) {
    if (unlinkat(Descriptor(folder.Handle()), name.c_str(), 0) == 0) return true;
    error = errno;
    return false;
}

void SyncFolder(const Folder& folder) {
    if (folder.IsOpen()) fsync(Descriptor(folder.Handle()));
}

std::vector<std::filesystem::path> NamesIn(const Folder& folder) {
    std::vector<std::filesystem::path> names;
    // A descriptor of its own: reading moves its offset.
    const int fd = OpenAt(Descriptor(folder.Handle()), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    DIR* entries = fdopendir(fd);
    if (entries == nullptr) {
        close(fd);
        return names;
    }
    while (const dirent* entry = readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(std::string(name));
    }
    closedir(entries);
    return names;
}

void RemoveIfAbandoned(const Folder& folder, const std::filesystem::path& name) {
    const int in = Descriptor(folder.Handle());
    // Read and write where it can: network file systems lock only what is open for writing.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = OpenAt(in, name.c_str(), O_RDWR | kFlags);
    if (fd < 0 && errno == EACCES) fd = OpenAt(in, name.c_str(), O_RDONLY | kFlags);
    if (fd < 0) return;
    struct stat opened {};
    struct stat named {};
    // Its lock is free only when no process holds the file any more; the name goes while this
    // holds the lock, and only while it is still this file's.
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && Flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(in, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
        unlinkat(in, name.c_str(), 0);
    }
    close(fd);
}

FolderLock::FolderLock(const Folder& folder) {
    // A descriptor of its own: a lock belongs to the open folder, and another of this process's
    // handles of the folder waits as another process does.
    const int fd = OpenAt(Descriptor(folder.Handle()), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (Flock(fd, LOCK_EX) != 0) {
        close(fd);
        return;
    }
    handle_ = fd;
}

FolderLock::~FolderLock() { CloseDescriptor(handle_); }

bool FolderIdentity(const Folder& folder, FileIdentity& identity) {
    struct stat info {};
    if (fstat(Descriptor(folder.Handle()), &info) != 0) return false;
    identity = FactsOf(info).identity;
    return true;
}

// Asked for every temporary name; the program never forks without exec.
std::uint64_t CurrentProcessId() {
    static const auto id = static_cast<std::uint64_t>(getpid());
    return id;
}

std::intptr_t HandlerFolder(const Folder& folder) { return folder.Handle(); }

std::filesystem::path HandlerName(const Folder& /*folder*/, const std::filesystem::path& name) { return name; }

void RemoveNameFromHandler(std::intptr_t folder, const std::filesystem::path::value_type* name) {
    unlinkat(Descriptor(folder), name, 0);
}

Phrase SpecialKindText(const FileFacts& facts) {
    if (S_ISFIFO(facts.mode)) return MessageId::KindFifo;
    if (S_ISSOCK(facts.mode)) return MessageId::KindSocket;
    return MessageId::KindDevice;
}

}  // namespace detail

namespace {

// lstat or stat of the name: nothing there is a success with kind Missing.
IoStatus Inspect(int folder, const char* name, const std::filesystem::path& shown, FileFacts& facts, bool followLinks) {
    facts = FileFacts{};
    struct stat info {};
    if (fstatat(folder, name, &info, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0) {
        facts = FactsOf(info);
        return IoStatus::Success(detail::PathText(shown));
    }
    // A plain file on the way ("plain/a.jws") leaves the name free too: creating it fails later.
    if (errno == ENOENT || errno == ENOTDIR) return IoStatus::Success(detail::PathText(shown));
    return IoStatus::Failure(IoError::CannotOpen, detail::PathText(shown), 0, detail::ErrorText(errno));
}

}  // namespace

IoStatus InspectName(const std::filesystem::path& name, FileFacts& facts) {
    return Inspect(AT_FDCWD, name.c_str(), name, facts, false);
}

IoStatus InspectFollowingLinks(const std::filesystem::path& name, FileFacts& facts) {
    return Inspect(AT_FDCWD, name.c_str(), name, facts, true);
}

// Folds only ASCII letters, whatever the locale: "A.JWS" and "a.jws" share a key. Bytes from 0x80
// up stay as they are, so UTF-8 sequences are not damaged.
std::string NameKey(const std::filesystem::path& fileName) {
    std::string key = fileName.native();
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

namespace {

// A folder opened for its handle; one the user may write to but not list (no read permission)
// is held as a path (O_PATH): names are made in it all the same, only its own fsync, lock and
// listing are not to be had.
int OpenFolderAt(int parent, const char* name, int flags) {
    const int fd = OpenAt(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags);
    if (fd >= 0 || errno != EACCES) return fd;
    return OpenAt(parent, name, O_PATH | O_DIRECTORY | O_CLOEXEC | flags);
}

}  // namespace

IoStatus Folder::Open(const std::filesystem::path& path) {
    Close();
    path_ = path;
    const int fd = OpenFolderAt(AT_FDCWD, path.empty() ? "." : path.c_str(), 0);
    if (fd < 0) return IoStatus::Failure(IoError::CannotOpen, detail::PathText(path), 0, detail::ErrorText(errno));
    handle_ = fd;
    return IoStatus::Success(detail::PathText(path));
}

IoStatus Folder::OpenChild(const Folder& parent, const std::filesystem::path& name, FileFacts& facts) {
    Close();
    facts = {};
    path_ = parent.path_ / name;
    const int fd = OpenFolderAt(Descriptor(parent.handle_), name.c_str(), O_NOFOLLOW);
    if (fd >= 0) {
        struct stat info {};
        if (fstat(fd, &info) == 0) facts = FactsOf(info);
        handle_ = fd;
        return IoStatus::Success(detail::PathText(path_));
    }
    const int error = errno;
    if (error == ENOENT) return IoStatus::Success(detail::PathText(path_));
    // A link (ELOOP) or no folder (ENOTDIR): what it is.
    if (error == ELOOP || error == ENOTDIR) {
        if (IoStatus seen = parent.Inspect(name, facts); !seen || facts.kind != FileKind::Folder) return seen;
    }
    facts = {};
    return IoStatus::Failure(IoError::CannotOpen, detail::PathText(path_), 0, detail::ErrorText(error));
}

Folder Folder::Duplicate() const {
    Folder copy;
    copy.path_ = path_;
    if (handle_ >= 0) copy.handle_ = fcntl(Descriptor(handle_), F_DUPFD_CLOEXEC, 0);
    return copy;
}

void Folder::Close() { CloseDescriptor(handle_); }

IoStatus Folder::Inspect(const std::filesystem::path& name, FileFacts& facts) const {
    return morvane::platform::Inspect(Descriptor(handle_), name.c_str(), path_ / name, facts, false);
}

IoStatus Folder::CheckTakesNewFiles() const {
    const int fd = Descriptor(handle_);
    int error = 0;
    struct statvfs mounted {};
    if (fstatvfs(fd, &mounted) == 0 && (mounted.f_flag & ST_RDONLY) != 0) {
        error = EROFS;
    } else if (faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        error = errno;
    }
    if (error == 0) return IoStatus::Success(detail::PathText(path_));
    return IoStatus::Failure(IoError::CannotOpen, detail::PathText(path_), 0, detail::ErrorText(error));
}

IoStatus Folder::CheckReplaceable(const std::filesystem::path& name, const FileFacts& file) const {
    struct stat folder {};
    const uid_t me = geteuid();
    // In a sticky folder (/tmp, shared folders) only the owner of a file or of the folder may
    // rename or remove it; root may always.
    if (fstat(Descriptor(handle_), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 && me != 0 && me != folder.st_uid &&
        me != static_cast<uid_t>(file.owner)) {
        return IoStatus::Failure(IoError::CannotReplace, detail::PathText(path_ / name), 0, detail::ErrorText(EPERM));
    }
    return IoStatus::Success(detail::PathText(path_ / name));
}

InputFile::~InputFile() { Close(); }

bool InputFile::IsOpen() const { return handle_ >= 0; }

void InputFile::Close() { CloseDescriptor(handle_); }

namespace {

// The plain file name in folder (AT_FDCWD: a path), looked at before it is opened and opened
// without ever waiting; with followLinks false never through a link. A file renamed over the name
// between the look and the open (another program replacing it) is looked at again, a few times.
IoStatus OpenPlainFile(int folder, const std::filesystem::path& name, const std::string& shown, bool followLinks,
                       std::intptr_t& handle, FileFacts& facts) {
    for (int attempt = 0;; ++attempt) {
        struct stat seen {};
        if (fstatat(folder, name.c_str(), &seen, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
            return IoStatus::Failure(IoError::CannotOpen, shown, 0,
                                     Phrase(MessageId::CannotOpenBecause, {detail::ErrorText(errno)}));
        }
        if (S_ISDIR(seen.st_mode)) return IoStatus::Failure(IoError::IsFolder, shown, 0, MessageId::CannotOpenIsFolder);
        if (!S_ISREG(seen.st_mode)) {
            return IoStatus::Failure(IoError::NotRegularFile, shown, 0,
                                     Phrase(MessageId::CannotOpenIsKind, {KindPhrase(FactsOf(seen))}));
        }
        const int fd =
            OpenAt(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
        if (fd < 0) {
            return IoStatus::Failure(IoError::CannotOpen, shown, 0,
                                     Phrase(MessageId::CannotOpenBecause, {detail::ErrorText(errno)}));
        }
        struct stat opened {};
        const bool same = fstat(fd, &opened) == 0 && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino;
        if (same) {
            handle = fd;
            facts = FactsOf(opened);
            return IoStatus::Success(shown);
        }
        close(fd);
        if (attempt == 3 || !S_ISREG(opened.st_mode)) {
            return IoStatus::Failure(IoError::NotRegularFile, shown, 0, MessageId::CannotOpenChanged);
        }
    }
}

}  // namespace

IoStatus InputFile::Open(const std::filesystem::path& path) {
    Close();
    name_ = detail::PathText(path);
    return OpenPlainFile(AT_FDCWD, path, name_, true, handle_, facts_);
}

IoStatus InputFile::OpenIn(const Folder& folder, const std::filesystem::path& name) {
    Close();
    name_ = detail::PathText(folder.Path() / name);
    return OpenPlainFile(Descriptor(folder.Handle()), name, name_, false, handle_, facts_);
}

IoStatus InputFile::ReadAt(std::uint64_t offset, void* dest, std::size_t n, std::size_t& got) {
    int error = 0;
    if (detail::ReadAtHandle(handle_, offset, dest, n, got, error)) return IoStatus::Success(name_);
    return IoStatus::Failure(IoError::ReadError, name_, offset + got,
                             Phrase(MessageId::CannotReadBecause, {detail::ErrorText(error)}));
}

namespace {

// An unnamed file (O_TMPFILE) in the folder; -1 where there is none: a file system without
// unnamed files (EOPNOTSUPP, EISDIR before Linux 3.11, EINVAL), no /proc to link one through
// (when the kernel does not link the descriptor itself), or a folder that refuses (the named
// file then tries, and reports what the folder says).
int OpenUnnamed(int folder) {
#ifdef O_TMPFILE
    static const bool procFds = access("/proc/self/fd", X_OK) == 0;
    if (!procFds) return -1;
    return OpenAt(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
#else
    (void)folder;
    return -1;
#endif
}

}  // namespace

IoStatus TemporaryFile::Create(const Folder& folder, const std::filesystem::path& target, TargetName targetName) {
    Discard();
    error_ = {};
    forFreeName_ = targetName != TargetName::MayBeTaken;
    const std::string targetText = detail::PathText(target);
    detail::AtStep(ReplacementStep::BeforeCreate, target);
    folder_ = folder.Duplicate();
    if (!folder_.IsOpen()) return IoStatus::Failure(IoError::CannotOpen, targetText, 0, detail::ErrorText(errno));
    const int in = Descriptor(folder_.Handle());
    // Nothing to name, so nothing for the stop handlers or a later run to remove, and one change
    // of the folder (the link) instead of two (the create and the rename).
    if (targetName == TargetName::SeenFree) {
        if (const int file = OpenUnnamed(in); file >= 0) {
            struct stat info {};
            fstat(file, &info);
            handle_ = file;
            created_ = true;
            unnamed_ = true;
            path_ = target;
            own_ = FactsOf(info);
            return IoStatus::Success(targetText);
        }
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path name = detail::NextTemporaryName();
        slot_ = detail::ClaimTemporarySlot(folder_, name);
        if (slot_ < 0) return IoStatus::Failure(IoError::CannotOpen, targetText, 0, MessageId::NameTooLong);
        // Exclusive and never through a link: only a new file of this process is ever written.
        const int fd = OpenAt(in, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Its lock, for its whole life. A sweep of another process that took the file before
            // the lock was taken has removed its name: then another name.
            Flock(fd, LOCK_EX);
            struct stat info {};
            if (fstat(fd, &info) != 0 || info.st_nlink == 0) {
                close(fd);
                detail::ReleaseTemporarySlot(slot_);
                slot_ = -1;
                continue;
            }
            handle_ = fd;
            created_ = true;
            path_ = folder_.Path() / name;
            own_ = FactsOf(info);
            return IoStatus::Success(targetText);
        }
        const int error = errno;
        detail::ReleaseTemporarySlot(slot_);
        slot_ = -1;
        if (error != EEXIST) return IoStatus::Failure(IoError::CannotOpen, targetText, 0, detail::ErrorText(error));
    }
    return IoStatus::Failure(IoError::CannotOpen, targetText, 0, MessageId::NoFreeTemporaryName);
}

// The first error sticks: later calls return false without writing until Create clears it, so a
// caller may check once after many writes.
bool TemporaryFile::Write(const void* data, std::size_t n) {
    if (handle_ < 0 || !error_.Empty()) return false;
    const auto* bytes = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t written = write(Descriptor(handle_), bytes, n);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk instead of
            // with a stale code.
            error_ = detail::ErrorText(written < 0 ? errno : ENOSPC);
            return false;
        }
        // A write may take only part: 4 of 10 bytes moves the pointer on by 4 and leaves 6 for the
        // next round.
        bytes += written;
        n -= static_cast<std::size_t>(written);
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

namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";

// The names of the file's extended attributes, each ended by a zero; false with error set.
bool AttributeNames(int fd, std::vector<char>& names, int& error) {
    // Most files have none or a few: one call, in room that is usually enough.
    names.resize(1024);
    if (const ssize_t got = flistxattr(fd, names.data(), names.size()); got >= 0) {
        names.resize(static_cast<std::size_t>(got));
        return true;
    }
    if (errno != ERANGE) {
        error = errno;
        return false;
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = flistxattr(fd, nullptr, 0);
        if (size < 0) break;
        names.resize(static_cast<std::size_t>(size));
        if (size == 0) return true;
        const ssize_t got = flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) break;  // grown meanwhile: again
    }
    error = errno;
    return false;
}

// The value of one attribute; false with error set.
bool AttributeValue(int fd, const char* name, std::vector<char>& value, int& error) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = fgetxattr(fd, name, nullptr, 0);
        if (size < 0) break;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = fgetxattr(fd, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) break;
    }
    error = errno;
    return false;
}

bool HasName(const std::vector<char>& names, std::string_view wanted) {
    for (std::size_t at = 0; at < names.size();) {
        const std::string_view name(names.data() + at);
        if (name == wanted) return true;
        at += name.size() + 1;
    }
    return false;
}

}  // namespace

IoStatus TemporaryFile::TakeAttributesOf(const InputFile& from, bool& copied) {
    copied = false;
    const int source = Descriptor(from.Handle());
    const int target = Descriptor(handle_);
    const auto failed = [this](std::string_view name, int error) {
        return IoStatus::Failure(
            IoError::CannotReplace, detail::PathText(path_), 0,
            Phrase(MessageId::CannotKeepExtendedAttribute, {std::string(name), detail::ErrorText(error)}));
    };
    std::vector<char> names;
    int error = 0;
    if (!AttributeNames(source, names, error)) {
        // A file system without extended attributes has none to keep.
        if (error == ENOTSUP || error == ENOSYS) return IoStatus::Success(detail::PathText(path_));
        return failed("", error);
    }
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string_view name(names.data() + at);
        at += name.size() + 1;
        if (name.empty()) continue;
        const std::string key(name);
        if (!AttributeValue(source, key.c_str(), value, error)) {
            if (error == ENODATA) continue;  // removed meanwhile
            return failed(name, error);
        }
        if (fsetxattr(target, key.c_str(), value.data(), value.size(), 0) == 0) {
            copied = true;
            continue;
        }
        error = errno;
        // What only privileged users may set (an SELinux label, trusted.*) is kept where the
        // system lets it be, as cp --preserve=all does; everything else or nothing.
        if ((name.starts_with("security.") || name.starts_with("trusted.")) &&
            (error == EPERM || error == EACCES || error == ENOTSUP)) {
            continue;
        }
        return failed(name, error);
    }
    // An ACL the new file took from its folder's default ACL, which the old file had not.
    if (!HasName(names, kAccessAcl)) {
        std::vector<char> own;
        if (AttributeNames(target, own, error) && HasName(own, kAccessAcl)) {
            if (fremovexattr(target, kAccessAcl) != 0) return failed(kAccessAcl, errno);
            copied = true;
        }
    }
    return IoStatus::Success(detail::PathText(path_));
}

IoStatus TemporaryFile::MakeDurable() {
    int error = 0;
    while (fsync(Descriptor(handle_)) != 0) {
        if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    if (error != 0) {
        error_ = detail::ErrorText(error);
        return IoStatus::Failure(IoError::WriteFailed, detail::PathText(path_), 0, error_);
    }
    return IoStatus::Success(detail::PathText(path_));
}

void TemporaryFile::CloseFile() { CloseDescriptor(handle_); }

void InstallStopHandlers(FirstInterrupt first) {
    firstInterruptEnds = first == FirstInterrupt::EndsProgram ? 1 : 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Blocks all three signals while the handler runs, so that on its thread one clean-up is not
    // interrupted by another.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    // After a first SIGINT that only sets the flag, a blocked read or write carries on instead of
    // failing with EINTR. Such a call does not notice the stop: the program has to ask
    // StopRequested.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool StopRequested() { return stopRequested.load(); }

// Ends like the stop handler: no destructors and no flushing of stdio streams, so output that
// matters must be flushed before the call.
void AbandonTemporariesAndExit(int status) {
    detail::RemoveTemporariesUnderWay();
    _exit(status);
}

}  // namespace morvane::platform
