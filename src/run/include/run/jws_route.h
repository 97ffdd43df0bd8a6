#pragma once
// The road of a .jws source through a run: read the figure, stamp curve attribute 1 and write it
// to the target at the version it was read with. The caller empties the document afterwards.
#include <filesystem>

#include "run/figure_step.h"

namespace morvane {

class JwsFigure;

// A figure that is not read completely is not written: the target keeps what it held (when the
// source is its own target, the source stays whole) and the step fails with the reader's reason.
// Most files take the stamped copy (jww/jws_stamped_copy.h), which writes the same bytes without
// building the figure; the rest, and any failure of the copy, take the full road.
FigureStep ConvertJwsFile(const std::filesystem::path& source, const std::filesystem::path& target, JwsFigure& jws);

// Replaces (or creates) target with the stamped copy of source; true when that was done. False
// when the copy does not apply or anything failed: then target is as it was and nothing else was
// left behind, and the full road is to run.
bool WriteStampedCopyOf(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace morvane
