// The platform layer on Linux and other POSIX systems.
#include "platform/platform.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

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
    for (const char* system : {"/usr/bin/", "/usr/local/bin/", "/bin/", MORVANE_INSTALL_BINDIR "/"}) {
        if (normal == std::filesystem::path(system).lexically_normal()) return true;
    }
    return false;
}

std::filesystem::path SettingsFilePath() {
    const auto exe = ExecutablePath();
    const auto beside = exe.empty() ? std::filesystem::path{} : exe.parent_path();
    if (!beside.empty() && FolderIsWritable(beside) && !IsSystemProgramFolder(beside)) return beside / "morvane.dat";
    const auto config = ConfigFolder();
    if (config.empty()) return beside / "morvane.dat";
    return config / "morvane" / "morvane.dat";
}

bool SetArchiveOnly(const std::filesystem::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return false;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0) return true;
    return chmod(file.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;
}

std::optional<DosDateTime> LastWriteDosTime(const std::filesystem::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return std::nullopt;
    std::tm local{};
    const std::time_t seconds = info.st_mtim.tv_sec;
    if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
    const int year = local.tm_year + 1900;
    if (year < 1980 || year > 2107) return std::nullopt;
    DosDateTime when;
    when.date = static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    // A leap second (60) is kept in the 0..29 range of the two-second field.
    const int twoSeconds = (local.tm_sec > 59 ? 59 : local.tm_sec) / 2;
    when.time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | twoSeconds);
    return when;
}

bool SetLastWriteDosTime(const std::filesystem::path& file, DosDateTime when) {
    std::tm local{};
    local.tm_year = ((when.date >> 9) & 0x7F) + 80;
    local.tm_mon = ((when.date >> 5) & 0x0F) - 1;
    local.tm_mday = when.date & 0x1F;
    local.tm_hour = (when.time >> 11) & 0x1F;
    local.tm_min = (when.time >> 5) & 0x3F;
    local.tm_sec = (when.time & 0x1F) * 2;
    local.tm_isdst = -1;  // whatever daylight saving time applied on that day
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) return false;
    timespec times[2]{};
    times[0].tv_nsec = UTIME_OMIT;  // access time untouched
    times[1].tv_sec = seconds;
    times[1].tv_nsec = 0;
    return utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
}

std::string PathToStoredText(const std::filesystem::path& path) { return path.native(); }

std::filesystem::path StoredTextToPath(std::string_view text) { return std::filesystem::path(std::string(text)); }

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

std::vector<std::string> ExpandWildcards(const std::vector<std::string>& arguments) { return arguments; }

void PrepareConsoleOutput() {}

void WriteText(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace morvane::platform
