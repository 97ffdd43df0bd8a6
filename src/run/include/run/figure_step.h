#pragma once
// The outcome of converting one figure file on either route, and the steps both routes share.
#include <filesystem>
#include <string>

#include "run/run_outcome.h"

namespace morvane {

class JwsFigure;

struct FigureStep {
    FileOutcome outcome = FileOutcome::Converted;
    std::string reason;  // empty when converted
};

// For a source whose signature test failed: Failed when the file cannot be opened (missing, a
// folder, no permission), else NotAFigureFile with notFigureReason.
FigureStep SignatureRejected(const std::filesystem::path& source, const std::string& notFigureReason);

// Writes the stamped document to target at the document's version; Failed with the writer's
// reason when that fails (the writer leaves a previous target as it was).
FigureStep SaveStampedFigure(const JwsFigure& jws, const std::filesystem::path& target);

// The reason for a figure that was not read completely.
FigureStep ReadFailed(const std::string& readerReason);

}  // namespace morvane
