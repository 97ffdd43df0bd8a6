/*
 * Computes a linear memory budget from file size and words byte counts in decimal megabytes.
 */
#include "jww/figure_memory.h"

#include "jww/jws_figure.h"

namespace morvane {

std::uint64_t FigureMemoryBudget(std::uint64_t fileSize) {
    return JwsFigure::kMemoryPerFileByte * fileSize + JwsFigure::kMemoryAllowance;
}

std::string MegaBytes(std::uint64_t bytes) {
    if (bytes >= 10000000) return std::to_string((bytes + 500000) / 1000000) + " MB";
    // Rounds to the nearest tenth, halves up: 250000 gives "0.3 MB", 9999999 gives "10.0 MB".
    const std::uint64_t tenths = (bytes + 50000) / 100000;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
}

}  // namespace morvane
