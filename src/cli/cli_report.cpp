/*
 * Turns the results of a run into text and returns it as strings; writing them out is left to the
 * caller. A file's line starts in FileLine, which words the good outcomes itself and hands the
 * rest to ProblemLine. The closing count line and the JSON document both take their numbers from
 * CountsOf, so the two forms agree for the same run. Terminal lines pass through TerminalText as
 * the last step, while the JSON document relies on JSON's own escaping.
 */
#include "cli_report.h"

#include <nlohmann/json.hpp>

#include "run/status_texts.h"

namespace morvane {

namespace {

// OutcomeWord lists the same three outcomes as "skipped", so a new kind of skip has to be added in
// both places.
bool IsSkipped(FileOutcome outcome) {
    return outcome == FileOutcome::NotAFigureName || outcome == FileOutcome::NotAFigureFile ||
           outcome == FileOutcome::ListedTwice;
}

// TerminalText runs after the arguments are filled in, so it covers file names and reasons as well
// as the message's own words.
std::string Said(Language language, MessageId id, std::vector<Phrase> arguments) {
    return TerminalText(Text(language, Phrase(id, std::move(arguments))));
}

std::string Shown(const std::filesystem::path& path) { return PathDisplayText(path); }

// The word a JSON document gives an outcome.
const char* OutcomeWord(FileOutcome outcome, RunMode mode) {
    const bool dry = mode == RunMode::DryRun;
    switch (outcome) {
        case FileOutcome::Converted: return dry ? "would convert" : "converted";
        case FileOutcome::Unchanged: return "unchanged";
        case FileOutcome::Stamped: return "stamped";
        case FileOutcome::NotStamped: return "not stamped";
        case FileOutcome::NotAFigureName:
        case FileOutcome::NotAFigureFile:
        case FileOutcome::ListedTwice: return "skipped";
        // Leaves the switch for the shared return below, which also words a value that no case
        // names as a failure.
        case FileOutcome::Failed: break;
    }
    return dry ? "would fail" : "failed";
}

// The counts of a run, in the order the count line gives them.
struct Counts {
    std::size_t done = 0;       // converted; stamped
    std::size_t unchanged = 0;  // unchanged; not stamped
    std::size_t skipped = 0;
    std::size_t failed = 0;
};

// The braces fill Counts by position, so their order must follow its fields. A check with 3 files
// stamped and 1 not stamped gives {3, 1, 0, 0}.
Counts CountsOf(const RunSummary& summary) {
    const bool check = summary.mode == RunMode::Check;
    return {summary.Count(check ? FileOutcome::Stamped : FileOutcome::Converted),
            summary.Count(check ? FileOutcome::NotStamped : FileOutcome::Unchanged), summary.SkippedCount(),
            summary.Count(FileOutcome::Failed)};
}

}  // namespace

bool IsProblem(const FileResult& result) { return IsSkipped(result.outcome) || result.outcome == FileOutcome::Failed; }

std::string FileLine(const FileResult& result, std::size_t count, RunMode mode, Language language) {
    // The second of five entries starts with "2/5 ".
    const std::string number = std::to_string(result.position) + "/" + std::to_string(count) + " ";
    const std::string source = Shown(result.entry);
    const std::string target = Shown(result.target);
    switch (result.outcome) {
        case FileOutcome::Unchanged: return number + Said(language, MessageId::CliUnchanged, {source, target});
        case FileOutcome::Stamped: return number + Said(language, MessageId::CliStamped, {source});
        case FileOutcome::NotStamped: return number + Said(language, MessageId::CliNotStamped, {source, result.why});
        // Worded after the switch, because the message depends on both the dry run and the backup.
        case FileOutcome::Converted: break;
        // The three skipped outcomes and Failed come here; ProblemLine adds no number, so it is
        // put in front.
        default: return number + ProblemLine(result, mode, language);
    }
    const bool dry = mode == RunMode::DryRun;
    // An empty backup path means there is no previous file to mention.
    if (result.backup.empty())
        return number + Said(language, dry ? MessageId::CliWouldConvert : MessageId::CliConverted, {source, target});
    return number + Said(language, dry ? MessageId::CliWouldConvertKeepBackup : MessageId::CliConvertedKeptBackup,
                         {source, target, Shown(result.backup)});
}

std::string ProblemLine(const FileResult& result, RunMode mode, Language language) {
    // Skipping is tested before the mode, so a skipped file reads the same in a dry run; only a
    // failure changes to "would fail".
    const MessageId id = IsSkipped(result.outcome) ? MessageId::CliSkipped
                         : mode == RunMode::DryRun ? MessageId::CliWouldFail
                                                   : MessageId::CliFailed;
    return Said(language, id, {Shown(result.entry), result.why});
}

std::string SummaryText(const RunSummary& summary, std::size_t count, Language language) {
    const Counts counts = CountsOf(summary);
    const MessageId id = summary.mode == RunMode::DryRun  ? MessageId::CliDryRunSummary
                         : summary.mode == RunMode::Check ? MessageId::CliCheckSummary
                                                          : MessageId::CliSummary;
    // A phrase of its own, nested in the count line and put into words together with it by the one
    // Text call below.
    const Phrase files(MessageId::CliFiles, {std::to_string(count)});
    Phrase line(id, {files, std::to_string(counts.done), std::to_string(counts.unchanged),
                     std::to_string(counts.skipped), std::to_string(counts.failed)});
    // The finished count line becomes the first argument of the stopped message. With 10 entries
    // and 7 results, 3 were not started; count must not be below the number of results, or the
    // unsigned subtraction wraps round.
    if (summary.aborted) line = Phrase(MessageId::CliStopped, {line, std::to_string(count - summary.files.size())});
    // The line break is added after TerminalText, which keeps its text to one line.
    return TerminalText(Text(language, line)) + "\n";
}

std::string JsonReport(const RunSummary& summary, std::size_t count, Language language, bool asciiOnly) {
    using json = nlohmann::ordered_json;
    // A path that is not set becomes null, not an empty string.
    const auto pathOrNull = [](const std::filesystem::path& path) {
        return path.empty() ? json(nullptr) : json(Shown(path));
    };
    // Made an array explicitly, so a run without results gives [] and not null.
    json files = json::array();
    for (const FileResult& result : summary.files) {
        json file = {{"position", result.position},
                     {"source", Shown(result.entry)},
                     {"target", pathOrNull(result.target)},
                     {"outcome", OutcomeWord(result.outcome, summary.mode)},
                     {"reason", result.why.Empty() ? json(nullptr) : json(Text(language, result.why))}};
        // Unlike target and reason, this key is left out altogether when there is no backup.
        if (!result.backup.empty()) file["backup"] = Shown(result.backup);
        files.push_back(std::move(file));
    }
    const Counts counts = CountsOf(summary);
    const bool check = summary.mode == RunMode::Check;
    const bool dry = summary.mode == RunMode::DryRun;
    // The keys are the words OutcomeWord gives the files in the same mode, so a file's outcome can
    // be looked up here; change both together.
    json counted = {
        {check ? "stamped"
         : dry ? "would convert"
               : "converted",
         counts.done},
        {check ? "not stamped" : "unchanged", counts.unchanged},
        {"skipped", counts.skipped},
        {dry ? "would fail" : "failed", counts.failed},
    };
    const json document = {
        {"mode", check ? "check"
                 : dry ? "dry run"
                       : "convert"},
        {"files", std::move(files)},
        {"summary",
         {{"files", count},
          {"counts", std::move(counted)},
          {"stopped", summary.aborted},
          {"not_started", count - summary.files.size()}}},
    };
    // Bytes that are not UTF-8 (a Linux file name may hold any) become U+FFFD, so the document
    // is valid JSON whatever the names.
    return document.dump(2, ' ', asciiOnly, json::error_handler_t::replace) + "\n";
}

}  // namespace morvane
