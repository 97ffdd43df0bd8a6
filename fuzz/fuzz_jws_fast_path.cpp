// The stamped copy (jww/jws_stamped_copy.h) on arbitrary bytes. Whenever it applies, its bytes
// must be those of the full road (load, stamp, save), whatever the chunk size and whether the
// reader and writer threads run (see figures/stamped_copy_check.h). And the run's JWS route,
// which tries the copy first, must hand its output exactly the full road's bytes, and nothing at
// all for a figure that does not read completely: never a part of a copy that gave up.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_source.h"
#include "figures/stamped_copy_check.h"
#include "jww/jws_figure.h"
#include "run/jws_route.h"
#include "run/result_sink.h"

namespace {

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_jws_fast_path: %s\n", what.c_str());
    std::abort();
}

void CheckTheRoute(std::span<const std::uint8_t> bytes) {
    std::string failure;
    const std::vector<std::uint8_t> expected = morvane::FullRoadBytes(bytes, {}, failure);
    static morvane::JwsFigure jws;  // reused, as the run reuses its documents
    morvane::MemorySource held(bytes);
    morvane::StreamedSource streamed(bytes);
    for (morvane::ByteSource* source : std::initializer_list<morvane::ByteSource*>{&held, &streamed}) {
        const std::string how = source == &held ? " (bytes held)" : " (bytes streamed)";
        morvane::MemoryResult out;
        const morvane::FigureStep step = morvane::ProduceJwsResult(*source, "fuzz.jws", jws, out);
        jws.Clear();
        if (!failure.empty()) {
            if (step.outcome == morvane::FileOutcome::Converted)
                Fault("the route converted what does not read: " + failure + how);
            if (!out.Bytes().empty()) Fault("the route left part of a figure that does not read" + how);
        } else if (step.outcome != morvane::FileOutcome::Converted) {
            Fault("the route failed on what the full road writes: " +
                  morvane::Text(morvane::Language::English, step.why) + how);
        } else if (out.Bytes() != expected) {
            Fault("the route did not write the full road's bytes" + how);
        }
    }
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
    if (const std::string failure = morvane::StampCountDifference(bytes); !failure.empty()) Fault(failure);
    CheckTheRoute(bytes);
    return 0;
}
