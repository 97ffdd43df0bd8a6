// jws-peak-memory IN.jws OUT.jws: loads, stamps and saves one figure as the conversion run does,
// then prints the file size and the process's peak resident set size, both raw and above what
// the process held before the load (for a figure the reader refuses, that of the refusal). A run of its own, so that
// nothing else inflates the peak. It also times that one cold load, stamp and save against a plain buffered copy of IN
// made first (the copy allocates nothing, so it leaves the peak alone).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "figures/figure_file.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"

namespace {

using Clock = std::chrono::steady_clock;

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // KiB on Linux
}

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

bool PlainCopy(const char* from, const char* to) {
    std::FILE* in = std::fopen(from, "rb");
    std::FILE* out = std::fopen(to, "wb");
    bool ok = in && out;
    static char buffer[64 * 1024];
    std::size_t n = 0;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) ok = std::fwrite(buffer, 1, n, out) == n;
    if (in) std::fclose(in);
    if (out && std::fclose(out) != 0) ok = false;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: jws-peak-memory IN.jws OUT.jws\n");
        return 2;
    }
    const std::filesystem::path copy = std::filesystem::path(argv[2]).concat(".copy");
    const Clock::time_point copyStart = Clock::now();
    if (!PlainCopy(argv[1], copy.c_str())) {
        std::fprintf(stderr, "jws-peak-memory: cannot copy %s\n", argv[1]);
        return 1;
    }
    const Clock::time_point start = Clock::now();
    std::filesystem::remove(copy);
    const long before = PeakKiB();
    const Clock::time_point loadStart = Clock::now();
    {
        morvane::JwsFigure doc;
        if (const morvane::IoStatus read = doc.LoadFromFile(argv[1]); !read) {
            // A refused figure shows what the refusal cost: the counting pass alone.
            std::fprintf(stderr, "jws-peak-memory: %s\n", read.Describe().c_str());
            std::printf("not read; peak RSS %.1f MiB above the start\n",
                        static_cast<double>(PeakKiB() - before) / 1024.0);
            return 1;
        }
        morvane::StampCurveAttribute(doc);
        if (const morvane::IoStatus saved = morvane::SaveFigureFile(doc, argv[2], doc.version); !saved) {
            std::fprintf(stderr, "jws-peak-memory: %s\n", saved.Describe().c_str());
            return 1;
        }
    }
    const Clock::time_point end = Clock::now();
    const long peak = PeakKiB();
    const double fileMiB = static_cast<double>(std::filesystem::file_size(argv[1])) / (1024.0 * 1024.0);
    const double grownMiB = static_cast<double>(peak - before) / 1024.0;
    std::printf("file %.1f MiB, peak RSS %.1f MiB (%.1f MiB above the start), %.2f x the file size\n", fileMiB,
                static_cast<double>(peak) / 1024.0, grownMiB, grownMiB / fileMiB);
    const double copyMs = Milliseconds(copyStart, start);
    const double allMs = Milliseconds(loadStart, end);
    std::printf("cold: plain copy %.0f ms, load + stamp + save %.0f ms, %.2f x the copy\n", copyMs, allMs,
                allMs / copyMs);
    return 0;
}
