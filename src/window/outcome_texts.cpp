/*
 * Turns the results of a run into the words the window shows. ListEntryOutcomeOf maps one file's
 * outcome to a mark, a sentence and a failed flag, which WindowRunHost::FileFinished puts on the
 * list entry; FailureReport gathers the failed files of a whole summary for the box shown after
 * the run. The functions keep no state, and the language is passed in on each call.
 */
#include "window/outcome_texts.h"

#include <initializer_list>
#include <string_view>

#include "platform/platform.h"
#include "run/messages.h"

namespace morvane {

ListEntryOutcome ListEntryOutcomeOf(const FileResult& result, Language language) {
    const auto say = [language](MessageId id, std::initializer_list<std::string_view> arguments = {}) {
        return Message(language, id, arguments);
    };
    // What failed, without the word for failure: the run's reason (a file without the signature
    // is said to be no figure file of its kind).
    const auto whatFailed = [language](const FileResult& failed) { return Text(language, failed.why); };
    switch (result.outcome) {
        case FileOutcome::Converted: {
            const std::string target = platform::PathToStoredText(result.target);
            // An empty backup path means there is no backup to name, so the shorter sentence is
            // used. The flag is left out here and in the other early returns, so it keeps its
            // default of false.
            if (result.backup.empty())
                return {say(MessageId::ListMarkConverted), say(MessageId::OutcomeConverted, {target})};
            return {say(MessageId::ListMarkConverted),
                    say(MessageId::OutcomeConvertedKeptBackup, {target, platform::PathToStoredText(result.backup)})};
        }
        case FileOutcome::Unchanged: return {say(MessageId::ListMarkUnchanged), say(MessageId::OutcomeUnchanged)};
        case FileOutcome::NotAFigureName:
            return {say(MessageId::ListMarkSkipped), say(MessageId::OutcomeNotAFigureName)};
        case FileOutcome::ListedTwice:
            return {say(MessageId::ListMarkSkipped), say(MessageId::OutcomeListedTwice, {whatFailed(result)})};
        case FileOutcome::NotAFigureFile:
        case FileOutcome::Failed:
        default: break;
    }
    // An outcome not named above stands out rather than passing for done.
    return {say(MessageId::ListMarkFailed), say(MessageId::OutcomeFailed, {whatFailed(result)}), true};
}

std::string ListEntryText(const std::string& path, const std::string& mark) {
    return mark.empty() ? path : mark + " " + path;
}

std::string FailureReport(const RunSummary& summary, Language language) {
    const std::size_t failed = summary.Count(OutcomeGroup::Failed);
    if (failed == 0) return {};
    std::string text = Message(language, MessageId::FailureBoxHeading, {std::to_string(failed)}) + "\n";
    std::size_t named = 0;
    for (const FileResult& result : summary.files) {
        if (GroupOf(result.outcome) != OutcomeGroup::Failed) continue;
        // The loop stops at the next failed file once the limit is reached: with 23 failures it
        // names 20, and the line below reports 3 more. With exactly 20 there is no such line, and
        // the test keeps the unsigned subtraction from wrapping.
        if (named == kFailuresNamed) break;
        text.append("\n").append(Message(language, MessageId::FailureBoxLine,
                                         {platform::PathToStoredText(result.entry), Text(language, result.why)}));
        ++named;
    }
    if (failed > named)
        text.append("\n").append(Message(language, MessageId::FailureBoxMore, {std::to_string(failed - named)}));
    return text;
}

}  // namespace morvane
