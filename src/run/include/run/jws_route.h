#pragma once
// The road of a .jws source through a run: the figure read from the source's bytes, stamped with
// curve attribute 1 and written at the version it was read with. The run reads the source once
// and decides what becomes of the bytes written to out (see TargetOutput), so any producer of
// the same bytes can take this one's place. The caller empties the document afterwards.
#include <cstdint>
#include <span>
#include <string>

#include "run/figure_step.h"

namespace morvane {

class ByteSink;
class JwsFigure;

// A figure that is not read completely writes nothing to out and fails with the reader's reason.
// Most files take the stamped copy (jww/jws_stamped_copy.h), which writes the same bytes without
// building the figure; the rest take the full road. out only ever receives one complete result.
FigureStep ProduceJwsResult(std::span<const std::uint8_t> source, const std::string& sourceName, JwsFigure& jws,
                            ByteSink& out);

}  // namespace morvane
