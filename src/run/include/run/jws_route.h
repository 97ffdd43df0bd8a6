#pragma once
// The road of a .jws source through a run: the figure read from the source, stamped with curve
// attribute 1 and written at the version it was read with. The run opens the source and decides
// what becomes of the bytes written to out (see TargetOutput), so any producer of the same bytes
// can take this one's place. The caller empties the document afterwards.
#include <string>

#include "run/figure_step.h"

namespace morvane {

class ByteSource;
class JwsCopyMemory;
class JwsFigure;
class ResultSink;

// Most files take the stamped copy (jww/jws_stamped_copy.h), which streams the source into out
// as it writes the same bytes as the full road, without building the figure or holding the file.
// Where the copy finds, part-way, that it does not apply, out starts over and the full road
// writes the result: out ends with one result, the full road's bytes either way. A figure that
// is not read completely leaves out with nothing and fails with the reader's reason.
// copyMemory: the copy's chunks, kept from one file to the next.
FigureStep ProduceJwsResult(ByteSource& source, const std::string& sourceName, JwsFigure& jws, ResultSink& out,
                            JwsCopyMemory* copyMemory = nullptr);

}  // namespace morvane
