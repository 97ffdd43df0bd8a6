#pragma once
// Starts the real morvane-cli in a folder with arguments (and, if asked, variables of its
// environment and a standard input) and collects its exit status and its two output streams
// (never a terminal, so it reports one line per file).
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch_folder.h"

namespace morvane::testing {

// What the program gets besides its arguments.
struct CliInput {
    std::vector<std::pair<std::string, std::string>> environment;  // set in the program's environment
    std::string standardInput;                                     // its whole standard input
};

struct CliResult {
    int exitStatus = -1;  // -1 when the program did not end normally (killed by a signal)
    std::string out;
    std::string err;
    std::string outBytes;  // the standard output's bytes as written, before the Windows forms are undone
};

#ifdef _WIN32
// Arguments are UTF-8 and reach the program through the UTF-16 command line, quoted the way
// CommandLineToArgvW splits it again.
class CliProcess {
public:
    CliProcess(const std::filesystem::path& program, const std::filesystem::path& cwd,
               const std::vector<std::string>& args, const CliInput& input = {})
        : outFile_(captures_ / "stdout"), errFile_(captures_ / "stderr") {
        std::wstring commandLine = Quoted(program.native());
        for (const std::string& arg : args) commandLine += L" " + Quoted(Wide(arg));
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        const std::filesystem::path inFile = captures_ / "stdin";
        WriteText(inFile, input.standardInput);
        HANDLE in = CreateFileW(inFile.c_str(), GENERIC_READ, share, &inherit, OPEN_EXISTING, 0, nullptr);
        // The child inherits the environment as it stands at its start.
        std::vector<std::pair<std::wstring, std::wstring>> saved;
        for (const auto& [name, value] : input.environment) {
            std::wstring old(32768, L'\0');
            const DWORD length = GetEnvironmentVariableW(Wide(name).c_str(), old.data(), 32768);
            old.resize(length);
            saved.emplace_back(Wide(name), length == 0 ? std::wstring() : old);
            SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str());
        }
        HANDLE out = CreateFileW(outFile_.c_str(), GENERIC_WRITE, share, &inherit, CREATE_ALWAYS, 0, nullptr);
        HANDLE err = CreateFileW(errFile_.c_str(), GENERIC_WRITE, share, &inherit, CREATE_ALWAYS, 0, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
        PROCESS_INFORMATION info{};
        if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, cwd.c_str(),
                           &startup, &info)) {
            process_ = info.hProcess;
            CloseHandle(info.hThread);
        }
        for (HANDLE h : {in, out, err}) {
            if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        }
        for (const auto& [name, value] : saved)
            SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
    }
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;
    ~CliProcess() {
        if (process_ != nullptr && !waited_) Wait();
    }

    // True once the program has ended (it is not waited for).
    bool HasEnded() const { return process_ == nullptr || WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }
    // Ends the program at once, as the task manager does: nothing of it runs any more.
    void Kill() {
        if (process_ != nullptr) TerminateProcess(process_, 137);
    }

    CliResult Wait() {
        CliResult result;
        waited_ = true;
        DWORD code = 0;
        if (process_ != nullptr && WaitForSingleObject(process_, INFINITE) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(process_, &code)) {
            result.exitStatus = static_cast<int>(code);
        }
        if (process_ != nullptr) CloseHandle(process_);
        process_ = nullptr;
        const auto out = ReadAll(outFile_);
        result.outBytes.assign(out.begin(), out.end());
        result.out = AsOnLinux(out);
        result.err = AsOnLinux(ReadAll(errFile_));
        return result;
    }

private:
    // The streams as the Linux program writes them, so that one set of golden files serves both:
    // read in the console's code page as the program wrote them into a file, the text-mode CR LF
    // line ends as LF, the path separator "\\" as "/".
    static std::string AsOnLinux(const std::vector<std::uint8_t>& bytes) {
        const std::string decoded = FromConsoleCodePage(std::string(bytes.begin(), bytes.end()));
        std::string text;
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            const char c = decoded[i];
            if (c == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n') continue;
            text += c == '\\' ? '/' : c;
        }
        return text;
    }

    static std::string FromConsoleCodePage(const std::string& bytes) {
        const UINT codePage = GetConsoleOutputCP() != 0 ? GetConsoleOutputCP() : GetACP();
        if (bytes.empty() || codePage == CP_UTF8) return bytes;
        const int size = static_cast<int>(bytes.size());
        const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
        const int units = static_cast<int>(wide.size());
        const int utf8 = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<std::size_t>(utf8), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, text.data(), utf8, nullptr, nullptr);
        return text;
    }

    static std::wstring Wide(const std::string& utf8) {
        if (utf8.empty()) return {};
        const int size = static_cast<int>(utf8.size());
        const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
        return wide;
    }

    // Backslashes are literal except before a quote, where they and the quote are escaped.
    static std::wstring Quoted(const std::wstring& arg) {
        if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
        std::wstring quoted = L"\"";
        std::size_t backslashes = 0;
        for (const wchar_t c : arg) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
            backslashes = 0;
            quoted += c;
        }
        quoted.append(backslashes * 2, L'\\');
        return quoted + L"\"";
    }

    ScratchFolder captures_;
    std::filesystem::path outFile_, errFile_;
    HANDLE process_ = nullptr;
    bool waited_ = false;
};
#else
class CliProcess {
public:
    // Starts program in cwd; stdin is the input's (empty by default), stdout and stderr go to
    // files of a private folder.
    CliProcess(const std::filesystem::path& program, const std::filesystem::path& cwd,
               const std::vector<std::string>& args, const CliInput& input = {})
        : outFile_(captures_ / "stdout"), errFile_(captures_ / "stderr") {
        std::vector<std::string> argv{program.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        const std::filesystem::path inFile = captures_ / "stdin";
        WriteText(inFile, input.standardInput);
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<char*> pointers;
            pointers.reserve(argv.size());
            for (auto& a : argv) pointers.push_back(a.data());
            pointers.push_back(nullptr);
            for (const auto& [name, value] : input.environment) setenv(name.c_str(), value.c_str(), 1);
            if (chdir(cwd.c_str()) != 0) _exit(126);
            if (!freopen(inFile.c_str(), "r", stdin) || !freopen(outFile_.c_str(), "w", stdout) ||
                !freopen(errFile_.c_str(), "w", stderr)) {
                _exit(126);
            }
            execv(pointers[0], pointers.data());
            _exit(127);
        }
    }
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;
    ~CliProcess() {
        if (pid_ > 0 && !waited_) Wait();
    }

    pid_t Pid() const { return pid_; }

    // True once the program has ended (it is then reaped, and Wait gives its status).
    bool HasEnded() {
        if (pid_ <= 0 || reaped_) return true;
        if (waitpid(pid_, &status_, WNOHANG) != pid_) return false;
        reaped_ = true;
        return true;
    }
    // Ends the program at once (SIGKILL): no handler of it runs.
    void Kill() const {
        if (pid_ > 0 && !reaped_) kill(pid_, SIGKILL);
    }

    CliResult Wait() {
        CliResult result;
        waited_ = true;
        if (pid_ > 0 && !reaped_ && waitpid(pid_, &status_, 0) == pid_) reaped_ = true;
        if (reaped_ && WIFEXITED(status_)) result.exitStatus = WEXITSTATUS(status_);
        const auto out = ReadAll(outFile_), err = ReadAll(errFile_);
        result.out.assign(out.begin(), out.end());
        result.outBytes = result.out;
        result.err.assign(err.begin(), err.end());
        return result;
    }

private:
    ScratchFolder captures_;
    std::filesystem::path outFile_, errFile_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
    bool waited_ = false;
};
#endif

inline CliResult RunCli(const std::filesystem::path& program, const std::filesystem::path& cwd,
                        const std::vector<std::string>& args, const CliInput& input = {}) {
    CliProcess process(program, cwd, args, input);
    return process.Wait();
}

#ifndef _WIN32
// Runs the program on a terminal of the given width (a pseudo-terminal as its standard output;
// standard error goes to a file) and gives what the terminal received.
inline CliResult RunCliOnTerminal(const std::filesystem::path& program, const std::filesystem::path& cwd,
                                  const std::vector<std::string>& args, unsigned short columns) {
    ScratchFolder captures;
    const std::filesystem::path errFile = captures / "stderr";
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    winsize size{};
    size.ws_col = columns;
    size.ws_row = 24;
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
    if (pid == 0) {
        std::vector<char*> pointers;
        pointers.reserve(argv.size());
        for (auto& a : argv) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        if (chdir(cwd.c_str()) != 0 || !freopen(errFile.c_str(), "w", stderr)) _exit(126);
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    CliResult result;
    if (pid < 0) return result;
    char piece[4096];
    for (;;) {
        const ssize_t got = read(terminal, piece, sizeof piece);
        if (got <= 0) break;  // EIO once the program has closed its side
        result.out.append(piece, static_cast<std::size_t>(got));
    }
    close(terminal);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    const auto err = ReadAll(errFile);
    result.err.assign(err.begin(), err.end());
    return result;
}
#endif

}  // namespace morvane::testing
