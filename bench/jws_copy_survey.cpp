// jws-copy-survey FILE...: whether the stamped copy applies to each figure file, and if not, why;
// at the end the share of files and of bytes that it takes. For deciding, on real files, which
// cases the copy should handle (bench/README.md).
#include <cstdio>
#include <string>
#include <vector>

#include "common/byte_writer.h"
#include "common/file_bytes.h"
#include "jww/jws_stamped_copy.h"

namespace {

// Counts the bytes and forgets them.
class CountingSink final : public morvane::RestartableSink {
public:
    bool Write(const void* /*data*/, std::size_t n) override {
        bytes += n;
        return true;
    }
    void StartOver() override { bytes = 0; }
    std::uint64_t bytes = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: jws-copy-survey FILE...\n");
        return 2;
    }
    std::uint64_t files = 0, copied = 0, bytes = 0, copiedBytes = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::uint8_t> source;
        if (!morvane::ReadFileBytes(argv[i], source)) continue;
        const std::uint64_t size = source.size();
        CountingSink sink;
        const morvane::JwsCopyOutcome outcome = morvane::WriteStampedCopy(source, sink);
        ++files;
        bytes += size;
        const std::string what =
            outcome.Copied() ? "copied"
            : outcome.result == morvane::JwsCopyResult::Failed
                ? "failed: " + outcome.status.Describe()
                : "full road: " + std::string(morvane::Message(morvane::Language::English,
                                                               morvane::RefusalMessage(outcome.refusal)));
        if (outcome.Copied()) {
            ++copied;
            copiedBytes += size;
        }
        std::printf("%10llu  %s  %s\n", static_cast<unsigned long long>(size), argv[i], what.c_str());
    }
    std::printf("copied: %llu of %llu files, %llu of %llu bytes\n", static_cast<unsigned long long>(copied),
                static_cast<unsigned long long>(files), static_cast<unsigned long long>(copiedBytes),
                static_cast<unsigned long long>(bytes));
    return 0;
}
