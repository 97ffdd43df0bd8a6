#pragma once
// The texts morvane-cli prints about a run: one line per file and the closing summary.
#include <cstddef>
#include <string>

#include "run/run_outcome.h"

namespace morvane {

// Every line is one line on a terminal, whatever the names hold (TerminalText).

// "i/n converted SOURCE -> TARGET" (with " (previous file kept as BACKUP)"), "i/n unchanged
// SOURCE -> TARGET (already holds the result)", "i/n skipped SOURCE: REASON" or "i/n failed
// SOURCE: REASON".
std::string FileLine(const FileResult& result, std::size_t count);

// The count line ("N files: a converted, u unchanged, b skipped, c failed", and how many were
// not started after Ctrl-C), then each skipped or failed file with its reason, one a line.
std::string SummaryText(const RunSummary& summary, std::size_t count);

// Each skipped or failed file with its reason, one a line (the summary's second part).
std::string ProblemLines(const RunSummary& summary);

}  // namespace morvane
