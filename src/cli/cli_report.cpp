#include "cli_report.h"

#include "run/status_texts.h"

namespace morvane {

namespace {

bool IsSkipped(FileOutcome outcome) {
    return outcome == FileOutcome::NotAFigureName || outcome == FileOutcome::NotAFigureFile ||
           outcome == FileOutcome::ListedTwice;
}

bool IsProblem(FileOutcome outcome) { return outcome != FileOutcome::Converted && outcome != FileOutcome::Unchanged; }

std::string Problem(const FileResult& result) {
    return TerminalText(std::string(IsSkipped(result.outcome) ? "skipped " : "failed ") +
                        PathDisplayText(result.entry) + ": " + result.reason);
}

std::string Plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string FileLine(const FileResult& result, std::size_t count) {
    const std::string line = std::to_string(result.position) + "/" + std::to_string(count) + " ";
    if (IsProblem(result.outcome)) return line + Problem(result);
    const std::string names = PathDisplayText(result.entry) + " -> " + PathDisplayText(result.target);
    if (result.outcome == FileOutcome::Unchanged)
        return line + TerminalText("unchanged " + names + " (already holds the result)");
    if (result.backup.empty()) return line + TerminalText("converted " + names);
    return line +
           TerminalText("converted " + names + " (previous file kept as " + PathDisplayText(result.backup) + ")");
}

std::string ProblemLines(const RunSummary& summary) {
    std::string text;
    for (const FileResult& result : summary.files) {
        if (IsProblem(result.outcome)) text += Problem(result) + "\n";
    }
    return text;
}

std::string SummaryText(const RunSummary& summary, std::size_t count) {
    std::string text = Plural(count, "file", "files") + ": " + std::to_string(summary.Count(FileOutcome::Converted)) +
                       " converted, " + std::to_string(summary.Count(FileOutcome::Unchanged)) + " unchanged, " +
                       std::to_string(summary.SkippedCount()) + " skipped, " +
                       std::to_string(summary.Count(FileOutcome::Failed)) + " failed";
    if (summary.aborted)
        text += "; stopped by Ctrl-C, " + std::to_string(count - summary.files.size()) + " not started";
    return text + "\n" + ProblemLines(summary);
}

}  // namespace morvane
