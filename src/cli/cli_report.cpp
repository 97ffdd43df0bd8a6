#include "cli_report.h"

#include "run/status_texts.h"

namespace morvane {

namespace {

bool IsSkipped(FileOutcome outcome) {
    return outcome == FileOutcome::NotAFigureName || outcome == FileOutcome::NotAFigureFile;
}

std::string Problem(const FileResult& result) {
    return std::string(IsSkipped(result.outcome) ? "skipped " : "failed ") + PathDisplayText(result.entry) + ": " +
           result.reason;
}

std::string Plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string FileLine(const FileResult& result, std::size_t count) {
    std::string line = std::to_string(result.position) + "/" + std::to_string(count) + " ";
    if (result.outcome != FileOutcome::Converted) return line + Problem(result);
    line += "converted " + PathDisplayText(result.entry) + " -> " + PathDisplayText(result.target);
    if (!result.backup.empty()) line += " (previous file kept as " + PathDisplayText(result.backup) + ")";
    return line;
}

std::string ProblemLines(const RunSummary& summary) {
    std::string text;
    for (const FileResult& result : summary.files) {
        if (result.outcome != FileOutcome::Converted) text += Problem(result) + "\n";
    }
    return text;
}

std::string SummaryText(const RunSummary& summary, std::size_t count) {
    const std::size_t skipped = summary.Count(FileOutcome::NotAFigureName) + summary.Count(FileOutcome::NotAFigureFile);
    std::string text = Plural(count, "file", "files") + ": " + std::to_string(summary.Count(FileOutcome::Converted)) +
                       " converted, " + std::to_string(skipped) + " skipped (not a figure file), " +
                       std::to_string(summary.Count(FileOutcome::Failed)) + " failed";
    if (summary.aborted)
        text += "; stopped by Ctrl-C, " + std::to_string(count - summary.files.size()) + " not started";
    return text + "\n" + ProblemLines(summary);
}

}  // namespace morvane
