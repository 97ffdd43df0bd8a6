#pragma once
// What the window says about each file of a run: the mark and tooltip of its list entry, and the
// box that names the files that failed, in the window's language, from the message catalogue.
#include <cstddef>
#include <string>

#include "common/messages.h"
#include "run/run_outcome.h"

namespace morvane {

struct ListEntryOutcome {
    std::string mark;    // one full-width character, shown before the path
    std::string detail;  // the outcome in a sentence: the target, or why nothing was written
    bool failed = false;
};

ListEntryOutcome ListEntryOutcomeOf(const FileResult& result, Language language);

// What a list entry shows: its mark first, when it has one (a long path runs past the list's
// right edge), then its path.
std::string ListEntryText(const std::string& path, const std::string& mark);

// The failure box names at most this many files (a screenful), then how many more failed.
inline constexpr std::size_t kFailuresNamed = 20;

// The failure box's text: how many figure files failed, one line for each of the first
// kFailuresNamed (its path and what failed), then how many more. Empty when none failed.
std::string FailureReport(const RunSummary& summary, Language language);

}  // namespace morvane
