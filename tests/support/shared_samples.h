#pragma once
// The real figure files that some tests read in place (they are never copied into the
// repository). The CMake cache variable MORVANE_SHARED_SAMPLES says where they are.
#include <filesystem>
#include <string>

namespace morvane::testing {

inline std::filesystem::path SharedSamplesFolder() { return std::filesystem::path(MORVANE_SHARED_SAMPLES); }

// Why a test that needs the samples skips: what it looked for, the folder it looked in, and how
// to point it at another copy.
inline std::string SharedSamplesMissing(const std::string& what) {
    return "no " + what + " in " + SharedSamplesFolder().string() +
           "; set the CMake cache variable MORVANE_SHARED_SAMPLES to a folder that holds them";
}

}  // namespace morvane::testing
