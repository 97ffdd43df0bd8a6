#pragma once
// The outcome of converting one figure file on either route, and the steps both routes share.
#include <string>

#include "run/run_outcome.h"

namespace morvane {

class ByteSink;
class JwsFigure;
struct IoStatus;

struct FigureStep {
    FileOutcome outcome = FileOutcome::Converted;
    Phrase why;                // empty when converted
    bool writeFailed = false;  // the reason is the writer's: the run says which file it was
};

// Writes the stamped document into out at the document's version.
FigureStep WriteStampedFigure(const JwsFigure& jws, ByteSink& out);

// The reason for a figure that was not read completely.
FigureStep ReadFailed(const IoStatus& read);

}  // namespace morvane
