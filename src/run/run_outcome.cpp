/*
 * Sorts file outcomes into done, skipped and failed, and counts a run's results by single outcome
 * or by group. Counts are taken from the result list at each call, so nothing has to be kept in
 * step when a result is added.
 */
#include "run/run_outcome.h"

#include <algorithm>

namespace morvane {

OutcomeGroup GroupOf(FileOutcome outcome) {
    switch (outcome) {
        case FileOutcome::Converted:
        case FileOutcome::Unchanged:
        case FileOutcome::Stamped: return OutcomeGroup::Done;
        case FileOutcome::NotAFigureName:
        case FileOutcome::ListedTwice: return OutcomeGroup::Skipped;
        case FileOutcome::NotAFigureFile:
        case FileOutcome::Failed:
        case FileOutcome::NotStamped: return OutcomeGroup::Failed;
        default: break;
    }
    // An outcome value not listed above counts as failed, so it cannot pass for done.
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

// Differs from counting the Skipped group: NotAFigureFile is added here, while GroupOf puts it
// under Failed.
std::size_t RunSummary::SkippedCount() const {
    return Count(FileOutcome::NotAFigureName) + Count(FileOutcome::NotAFigureFile) + Count(FileOutcome::ListedTwice);
}

// An empty list gives true unless the run was aborted, since 0 equals 0.
bool RunSummary::AllConverted() const {
    // A file named twice counts once: its first entry says what became of it.
    return !aborted && Count(FileOutcome::Converted) + Count(FileOutcome::Unchanged) + Count(FileOutcome::Stamped) +
                               Count(FileOutcome::ListedTwice) ==
                           files.size();
}

}  // namespace morvane
