#pragma once
// The outcome of converting one figure file on either route, and the steps both routes share.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "run/figure_name.h"
#include "run/run_outcome.h"

namespace morvane {

class ByteSink;
class JwsFigure;
struct IoStatus;

namespace platform {
class InputFile;
}

struct FigureStep {
    FileOutcome outcome = FileOutcome::Converted;
    Phrase why;                // empty when converted
    bool writeFailed = false;  // the reason is the writer's: the run says which file it was
};

// Reads the whole source, opened by the run, into bytes: once, the first piece alone when the
// file is large, so that a file without the signature of its kind (.jws, .jwk) is passed over
// (NotAFigureFile) without reading the rest. Failed when it cannot be read.
FigureStep ReadFigureSource(platform::InputFile& source, FigureKind kind, std::vector<std::uint8_t>& bytes);

// Writes the stamped document into out at the document's version.
FigureStep WriteStampedFigure(const JwsFigure& jws, ByteSink& out);

// The reason for a figure that was not read completely.
FigureStep ReadFailed(const IoStatus& read);

}  // namespace morvane
