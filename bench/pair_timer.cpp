// pair-timer: times two commands as whole processes in pairs, so that both see the same state of
// the machine, and prints the medians of their wall times and of the ratio test / base.
//
//   pair-timer [--runs N] [--warmup N] [--prepare-base CMD] [--prepare-test CMD] [--test-status N]
//              --base PROGRAM ARG... --test PROGRAM ARG...
//
// The two programs are started directly (no shell, so the shell's own start is not timed); the
// prepare commands run through /bin/sh -c before each timed run, untimed (to empty or restore a
// target folder). The order within a pair alternates. Standard output of the timed programs is
// discarded; a program that fails ends the measurement (--test-status: the exit status the test
// program gives when it does not fail, 0 unless given: morvane-cli --check of figures not yet
// stamped gives 1). The last line is for scripts:
//   RESULT base_ms=... test_ms=... ratio=... ratio_min=... ratio_max=... base_rss_kib=... test_rss_kib=...
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double ms = 0;
    long rssKiB = 0;  // peak resident set size
};

// Starts argv (stdout to /dev/null), waits for it and returns its wall time and peak memory;
// exits when it cannot be started or ends with another status than expected.
Run Timed(const std::vector<std::string>& args, int expected) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "pair-timer: cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expected) {
        std::fprintf(stderr, "pair-timer: %s failed (status %d)\n", argv[0], status);
        std::exit(1);
    }
    return Run{std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

void Shell(const std::string& command) {
    if (command.empty()) return;
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "pair-timer: prepare command failed: %s\n", command.c_str());
        std::exit(1);
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: pair-timer [--runs N] [--warmup N] [--prepare-base CMD] [--prepare-test CMD] [--test-status N] "
        "--base PROGRAM ARG... --test PROGRAM ARG...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    int warmup = 2;
    int testStatus = 0;
    std::string prepareBase;
    std::string prepareTest;
    std::vector<std::string> base;
    std::vector<std::string> test;
    std::vector<std::string>* collecting = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--base") {
            collecting = &base;
        } else if (arg == "--test") {
            collecting = &test;
        } else if (collecting != nullptr) {
            collecting->emplace_back(arg);
        } else if (i + 1 < argc && arg == "--runs") {
            runs = std::atoi(argv[++i]);
        } else if (i + 1 < argc && arg == "--warmup") {
            warmup = std::atoi(argv[++i]);
        } else if (i + 1 < argc && arg == "--prepare-base") {
            prepareBase = argv[++i];
        } else if (i + 1 < argc && arg == "--prepare-test") {
            prepareTest = argv[++i];
        } else if (i + 1 < argc && arg == "--test-status") {
            testStatus = std::atoi(argv[++i]);
        } else {
            return Usage();
        }
    }
    if (base.empty() || test.empty() || runs < 1 || warmup < 0) return Usage();

    const auto one = [&](bool isBase) {
        Shell(isBase ? prepareBase : prepareTest);
        return isBase ? Timed(base, 0) : Timed(test, testStatus);
    };
    for (int i = 0; i < warmup; ++i) {
        one(true);
        one(false);
    }
    std::vector<double> baseMs, testMs, ratios;
    long baseRss = 0, testRss = 0;
    for (int i = 0; i < runs; ++i) {
        const bool baseFirst = i % 2 == 0;
        const Run first = one(baseFirst);
        const Run second = one(!baseFirst);
        const Run& b = baseFirst ? first : second;
        const Run& t = baseFirst ? second : first;
        baseMs.push_back(b.ms);
        testMs.push_back(t.ms);
        ratios.push_back(t.ms / b.ms);
        baseRss = std::max(baseRss, b.rssKiB);
        testRss = std::max(testRss, t.rssKiB);
    }
    const auto [ratioMin, ratioMax] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("base  median %8.2f ms  peak RSS %7.1f MiB\n", Median(baseMs), static_cast<double>(baseRss) / 1024);
    std::printf("test  median %8.2f ms  peak RSS %7.1f MiB\n", Median(testMs), static_cast<double>(testRss) / 1024);
    std::printf("ratio median %8.2f     (%.2f to %.2f over %d pairs)\n", Median(ratios), *ratioMin, *ratioMax, runs);
    std::printf(
        "RESULT base_ms=%.3f test_ms=%.3f ratio=%.3f ratio_min=%.3f ratio_max=%.3f base_rss_kib=%ld "
        "test_rss_kib=%ld\n",
        Median(baseMs), Median(testMs), Median(ratios), *ratioMin, *ratioMax, baseRss, testRss);
    return 0;
}
