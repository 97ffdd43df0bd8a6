#pragma once
// The real figure files that some tests read in place (they are never copied into the
// repository). Two CMake cache variables say where they are: MORVANE_SHARED_SAMPLES, figure
// files whose object streams Jw_cad wrote (from drawings), and MORVANE_SHARED_FIGURES, figure
// files exactly as Jw_cad saved them.
#include <filesystem>
#include <string>

namespace morvane::testing {

inline std::filesystem::path SharedSamplesFolder() { return std::filesystem::path(MORVANE_SHARED_SAMPLES); }
inline std::filesystem::path SharedFiguresFolder() { return std::filesystem::path(MORVANE_SHARED_FIGURES); }

// Why a test that needs such files skips: what it looked for, the folder it looked in, and the
// cache variable that points it at another copy.
inline std::string SamplesMissing(const std::string& what, const std::filesystem::path& folder,
                                  const std::string& cacheVariable) {
    return "no " + what + " in " + folder.string() + "; set the CMake cache variable " + cacheVariable +
           " to a folder that holds them";
}
inline std::string SharedSamplesMissing(const std::string& what) {
    return SamplesMissing(what, SharedSamplesFolder(), "MORVANE_SHARED_SAMPLES");
}
inline std::string SharedFiguresMissing(const std::string& what) {
    return SamplesMissing(what, SharedFiguresFolder(), "MORVANE_SHARED_FIGURES");
}

}  // namespace morvane::testing
