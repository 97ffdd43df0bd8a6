// jws-peak-memory IN.jws OUT.jws: loads, stamps and saves one figure as the conversion run does,
// then prints the file size and the process's peak resident set size, both raw and above what
// the process held before the load. A run of its own, so that nothing else inflates the peak.
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>

#include "jww/curve_attribute_stamp.h"
#include "jww/jws_data.h"

namespace {

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // KiB on Linux
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: jws-peak-memory IN.jws OUT.jws\n");
        return 2;
    }
    const long before = PeakKiB();
    {
        morvane::TJwsData doc;
        if (!doc.LoadFromFile(argv[1])) {
            std::fprintf(stderr, "jws-peak-memory: %s\n", doc.LastStatus().Describe().c_str());
            return 1;
        }
        morvane::StampCurveAttribute(doc);
        if (!doc.SaveToFile(argv[2], doc.version)) {
            std::fprintf(stderr, "jws-peak-memory: %s\n", doc.LastStatus().Describe().c_str());
            return 1;
        }
    }
    const long peak = PeakKiB();
    const double fileMiB = static_cast<double>(std::filesystem::file_size(argv[1])) / (1024.0 * 1024.0);
    const double grownMiB = static_cast<double>(peak - before) / 1024.0;
    std::printf("file %.1f MiB, peak RSS %.1f MiB (%.1f MiB above the start), %.2f x the file size\n", fileMiB,
                static_cast<double>(peak) / 1024.0, grownMiB, grownMiB / fileMiB);
    return 0;
}
