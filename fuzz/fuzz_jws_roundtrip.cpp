// Load, stamp, write to memory, read back and write again, on arbitrary bytes. Whatever the
// load kept (completely read or not) must be written, read back completely as the writer
// normalises it, and written again byte for byte (see figures/round_trip_check.h).
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "figures/round_trip_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = morvane::RoundTripFailure(std::span<const std::uint8_t>(data, size));
    if (!failure.empty()) {
        std::fprintf(stderr, "fuzz_jws_roundtrip: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
