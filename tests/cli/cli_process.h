#pragma once
// Starts the real morvane-cli in a folder with arguments and collects its exit status and its two
// output streams (never a terminal, so it reports one line per file).
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace morvane::testing {

struct CliResult {
    int exitStatus = -1;  // -1 when the program did not end normally
    std::string out;
    std::string err;
};

class CliProcess {
public:
    // Starts program in cwd; stdin is empty, stdout and stderr go to files of a private folder.
    CliProcess(const std::filesystem::path& program, const std::filesystem::path& cwd, const std::vector<std::string>& args)
        : outFile_(captures_ / "stdout"), errFile_(captures_ / "stderr") {
        std::vector<std::string> argv{program.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<char*> pointers;
            for (auto& a : argv) pointers.push_back(a.data());
            pointers.push_back(nullptr);
            if (chdir(cwd.c_str()) != 0) _exit(126);
            if (!freopen("/dev/null", "r", stdin) || !freopen(outFile_.c_str(), "w", stdout) ||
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

    CliResult Wait() {
        CliResult result;
        int status = 0;
        waited_ = true;
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
        const auto out = ReadAll(outFile_), err = ReadAll(errFile_);
        result.out.assign(out.begin(), out.end());
        result.err.assign(err.begin(), err.end());
        return result;
    }

private:
    ScratchFolder captures_;
    std::filesystem::path outFile_, errFile_;
    pid_t pid_ = -1;
    bool waited_ = false;
};

inline CliResult RunCli(const std::filesystem::path& program, const std::filesystem::path& cwd,
                        const std::vector<std::string>& args) {
    CliProcess process(program, cwd, args);
    return process.Wait();
}

}  // namespace morvane::testing
