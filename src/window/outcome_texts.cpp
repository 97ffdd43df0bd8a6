#include "window/outcome_texts.h"

#include <initializer_list>
#include <string_view>

#include "platform/platform.h"
#include "run/messages.h"

namespace morvane {
namespace {

std::string Say(MessageId id, std::initializer_list<std::string_view> arguments = {}) {
    return Message(Language::Japanese, id, arguments);
}

// What failed, without the word for failure: the run's reason, in the window's language (a file
// without the signature is said to be no figure file of its kind).
std::string WhatFailed(const FileResult& result) { return Text(Language::Japanese, result.why); }

}  // namespace

ListEntryOutcome ListEntryOutcomeOf(const FileResult& result) {
    switch (result.outcome) {
        case FileOutcome::Converted: {
            const std::string target = platform::PathToStoredText(result.target);
            if (result.backup.empty())
                return {Say(MessageId::ListMarkConverted), Say(MessageId::OutcomeConverted, {target})};
            return {Say(MessageId::ListMarkConverted),
                    Say(MessageId::OutcomeConvertedKeptBackup, {target, platform::PathToStoredText(result.backup)})};
        }
        case FileOutcome::Unchanged: return {Say(MessageId::ListMarkUnchanged), Say(MessageId::OutcomeUnchanged)};
        case FileOutcome::NotAFigureName:
            return {Say(MessageId::ListMarkSkipped), Say(MessageId::OutcomeNotAFigureName)};
        case FileOutcome::ListedTwice:
            return {Say(MessageId::ListMarkSkipped), Say(MessageId::OutcomeListedTwice, {WhatFailed(result)})};
        case FileOutcome::NotAFigureFile:
        case FileOutcome::Failed:
        default: break;
    }
    // An outcome not named above stands out rather than passing for done.
    return {Say(MessageId::ListMarkFailed), Say(MessageId::OutcomeFailed, {WhatFailed(result)}), true};
}

std::string ListEntryText(const std::string& path, const std::string& mark) {
    return mark.empty() ? path : mark + " " + path;
}

std::string FailureReport(const RunSummary& summary) {
    const std::size_t failed = summary.Count(OutcomeGroup::Failed);
    if (failed == 0) return {};
    std::string text = Say(MessageId::FailureBoxHeading, {std::to_string(failed)}) + "\n";
    std::size_t named = 0;
    for (const FileResult& result : summary.files) {
        if (GroupOf(result.outcome) != OutcomeGroup::Failed) continue;
        if (named == kFailuresNamed) break;
        text.append("\n").append(
            Say(MessageId::FailureBoxLine, {platform::PathToStoredText(result.entry), WhatFailed(result)}));
        ++named;
    }
    if (failed > named) text.append("\n").append(Say(MessageId::FailureBoxMore, {std::to_string(failed - named)}));
    return text;
}

}  // namespace morvane
