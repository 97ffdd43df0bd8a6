#include "run/run_outcome.h"

#include <algorithm>

namespace morvane {

std::size_t RunSummary::Count(FileOutcome outcome) const {
    return static_cast<std::size_t>(
        std::count_if(files.begin(), files.end(), [outcome](const FileResult& r) { return r.outcome == outcome; }));
}

std::size_t RunSummary::FailedFigureCount() const {
    return Count(FileOutcome::NotAFigureFile) + Count(FileOutcome::Failed);
}

bool RunSummary::AllConverted() const { return !aborted && Count(FileOutcome::Converted) == files.size(); }

}  // namespace morvane
