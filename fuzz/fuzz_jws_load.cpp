// LoadFromBytes on arbitrary bytes: it must never crash, hang or allocate without bound, its
// result must agree with its status, and whatever it loaded must keep the figure model's rules.
// LoadFromFile, which reads through a window instead, must load the same bytes the same way.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <span>
#include <string>

#include "figures/round_trip_check.h"

namespace {

// One file for all inputs of this process, removed when it ends.
struct ScratchFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fuzz_jws_load-" + std::to_string(std::random_device{}()) + ".jws");
    ~ScratchFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

void Check(const std::string& failure) {
    if (failure.empty()) return;
    std::fprintf(stderr, "fuzz_jws_load: %s\n", failure.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Check(morvane::LoadFailure(bytes));
    static const ScratchFile scratch;
    Check(morvane::FileLoadDifference(bytes, scratch.path));
    return 0;
}
