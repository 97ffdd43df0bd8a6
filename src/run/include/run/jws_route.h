#pragma once
// The road of a .jws source through a run: read the figure, stamp curve attribute 1 and write it
// to the target at the version it was read with. The caller empties the document afterwards.
#include <filesystem>

#include "run/figure_step.h"

namespace morvane {

class JwsFigure;

// A figure that is not read completely is not written: the target keeps what it held (when the
// source is its own target, the source stays whole) and the step fails with the reader's reason.
FigureStep ConvertJwsFile(const std::filesystem::path& source, const std::filesystem::path& target, JwsFigure& jws);

}  // namespace morvane
