// The stamped copy (jww/jws_stamped_copy.h) on arbitrary bytes. Whenever it applies, its bytes
// must be those of the full road (load, stamp, save), whatever the chunk size and whether the
// reader and writer threads run (see figures/stamped_copy_check.h). And through the route's
// WriteStampedCopyOf, a copy that does not apply or fails must leave the target as it was, absent
// or not, and nothing else behind.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "figures/stamped_copy_check.h"
#include "run/jws_route.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_jws_fast_path: %s\n", what.c_str());
    std::abort();
}

// A folder of this process's own for the file checks, removed at the end.
class Scratch {
public:
    Scratch() : path_(fs::temp_directory_path() / ("fuzz_jws_fast_path-" + std::to_string(getpid()))) {
        fs::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void WriteBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fault("cannot write " + path.string());
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CheckTheRoute(std::span<const std::uint8_t> bytes) {
    static const Scratch scratch;
    const fs::path source = scratch.path() / "source.jws";
    const fs::path target = scratch.path() / "target.jws";
    std::error_code ec;
    fs::remove(target, ec);
    WriteBytes(source, bytes);
    const bool hadTarget = bytes.size() % 2 == 1;  // half the inputs replace an existing target
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    if (hadTarget) WriteBytes(target, old);

    const bool copied = morvane::WriteStampedCopyOf(source, target);
    std::vector<std::uint8_t> expected = old;
    if (copied) {
        std::string failure;
        expected = morvane::FullRoadBytes(bytes, {}, failure);
        if (!failure.empty()) Fault("a copy was written of " + failure);
    }
    if (copied || hadTarget) {
        if (ReadBytes(target) != expected)
            Fault(copied ? "the target is not the full road's" : "the old target changed");
    } else if (fs::exists(target)) {
        Fault("a copy that did not apply left a target");
    }
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(scratch.path())) {
        (void)entry;
        ++entries;
    }
    if (entries != ((copied || hadTarget) ? 2u : 1u)) Fault("a temporary file was left behind");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // The sanitizers keep a record of every thread that ever ran: the tunings with threads run for
    // one input in 32 (chosen by its bytes, so that a failing input fails again alone).
    const bool threads =
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(data), size)) % 32 == 0;
    for (const morvane::JwsCopyTuning& tuning : morvane::CopyTuningsToCompare()) {
        if (tuning.threadsFrom < size && !threads) continue;
        const std::string failure = morvane::StampedCopyDifference(bytes, tuning);
        if (!failure.empty()) Fault(failure + " (chunks of " + std::to_string(tuning.chunkSize) + ")");
    }
    CheckTheRoute(bytes);
    return 0;
}
