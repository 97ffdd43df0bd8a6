#include "run/run_outcome.h"

#include <algorithm>

namespace morvane {

OutcomeGroup GroupOf(FileOutcome outcome) {
    switch (outcome) {
        case FileOutcome::Converted: return OutcomeGroup::Done;
        case FileOutcome::NotAFigureName: return OutcomeGroup::Skipped;
        case FileOutcome::NotAFigureFile:
        case FileOutcome::Failed: return OutcomeGroup::Failed;
        default: break;
    }
    return OutcomeGroup::Failed;
}

std::size_t RunSummary::Count(FileOutcome outcome) const {
    return static_cast<std::size_t>(
        std::count_if(files.begin(), files.end(), [outcome](const FileResult& r) { return r.outcome == outcome; }));
}

std::size_t RunSummary::Count(OutcomeGroup group) const {
    return static_cast<std::size_t>(std::count_if(
        files.begin(), files.end(), [group](const FileResult& r) { return GroupOf(r.outcome) == group; }));
}

bool RunSummary::AllConverted() const { return !aborted && Count(FileOutcome::Converted) == files.size(); }

}  // namespace morvane
