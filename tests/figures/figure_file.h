#pragma once
// A figure written straight to a file, for the tools and benchmarks (generated inputs, scratch
// outputs): the writer's bytes into the file, created or truncated, nothing kept of what was
// there. Conversion results are written by the run instead (a temporary file, put on the disk,
// renamed over the target).
#include <cstdint>
#include <filesystem>

#include "common/io_status.h"

namespace morvane {

class JwsFigure;

IoStatus SaveFigureFile(const JwsFigure& doc, const std::filesystem::path& path, std::int32_t version);

}  // namespace morvane
