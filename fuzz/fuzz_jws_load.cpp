// LoadFromBytes on arbitrary bytes: it must never crash, hang or allocate without bound, its
// result must agree with its status, and whatever it loaded must keep the figure model's rules.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "figures/round_trip_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = morvane::LoadFailure(std::span<const std::uint8_t>(data, size));
    if (!failure.empty()) {
        std::fprintf(stderr, "fuzz_jws_load: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
