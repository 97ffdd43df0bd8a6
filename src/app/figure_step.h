#pragma once
// The outcome of converting one figure file on either route.
#include <string>

#include "app/run_outcome.h"

namespace morvane {

struct FigureStep {
    FileOutcome outcome = FileOutcome::Converted;
    std::string reason;  // empty when converted
};

}  // namespace morvane
