#pragma once
// The texts morvane-cli prints about a run, in the user's language: one line per file and the
// closing count line; and the same run as one JSON document.
#include <cstddef>
#include <string>

#include "common/messages.h"
#include "run/run_outcome.h"

namespace morvane {

// Every line is one line on a terminal, whatever the names hold (TerminalText).

// True for an entry whose line goes to standard error: skipped (not a figure file, listed
// twice) or failed, or in a dry run one that would fail.
bool IsProblem(const FileResult& result);

// What became of a file that is no problem, after "i/n ": "converted SOURCE -> TARGET" (with
// " (previous file kept as BACKUP)"), "unchanged SOURCE -> TARGET (already holds the result)";
// in a dry run "would convert SOURCE -> TARGET" (with " (would keep the old TARGET as BACKUP)");
// in a check "stamped SOURCE", "not stamped SOURCE: WHAT".
std::string FileLine(const FileResult& result, std::size_t count, RunMode mode, Language language);

// A problem, without a number: "skipped SOURCE: REASON", "failed SOURCE: REASON" ("would fail" in
// a dry run).
std::string ProblemLine(const FileResult& result, RunMode mode, Language language);

// "N files: a converted, u unchanged, b skipped, c failed" (in a dry run "… would be converted …
// would fail; nothing written (dry run)", in a check "… stamped, … not stamped …"), and how many
// were not started after Ctrl-C.
std::string SummaryText(const RunSummary& summary, std::size_t count, Language language);

// The run as a JSON document (keys in English, reasons in the language), see the manual page;
// with asciiOnly every character beyond ASCII escaped (\uXXXX), for a stream that cannot take it.
std::string JsonReport(const RunSummary& summary, std::size_t count, Language language, bool asciiOnly);

}  // namespace morvane
