/*
 * Carries the run's requests to the window's controls, turning stored list text into paths on the
 * way in and paths into stored text on the way out. It keeps no copy of the list, so each call
 * sees the entries as they stand at that moment.
 */
#include "window/window_run_host.h"

#include "common/wait_with_messages.h"
#include "platform/platform.h"
#include "window/outcome_texts.h"

namespace morvane {

std::size_t WindowRunHost::EntryCount() const { return controls_.ListCount(); }

std::filesystem::path WindowRunHost::Entry(std::size_t index) const {
    return platform::StoredTextToPath(controls_.ListItem(index));
}

void WindowRunHost::ShowStatus(const std::string& text) { controls_.SetStatusText(text); }

void WindowRunHost::ShowProgress() { controls_.ShowProgressWindow(); }

void WindowRunHost::ClearProgress() { controls_.ClearProgressList(); }

void WindowRunHost::AddProgressLine(const std::filesystem::path& entry) {
    controls_.AddProgressLine(platform::PathToStoredText(entry));
}

void WindowRunHost::HideProgress() { controls_.HideProgressWindow(); }

void WindowRunHost::PauseBeforeFile() {
    WaitWithMessages(
        kPauseMs, [this] { controls_.ProcessMessagesWhileWaiting(); }, [this] { return controls_.TickCount(); });
}

void WindowRunHost::ProcessMessages() { controls_.ProcessMessages(); }

bool WindowRunHost::AbortKeyDown() { return controls_.TakeEscapePress(); }

void WindowRunHost::FileFinished(const FileResult& result) {
    // Positions count from 1, so position 3 is index 2; position 0 is turned away before the index
    // is used.
    const std::size_t index = result.position - 1;
    if (result.position == 0 || index >= controls_.ListCount()) return;
    // Converted as in Entry, so an untouched entry compares equal.
    if (platform::StoredTextToPath(controls_.ListItem(index)) != result.entry) return;
    const ListEntryOutcome outcome = ListEntryOutcomeOf(result, language_);
    controls_.SetListEntryOutcome(index, outcome.mark, outcome.detail, outcome.failed);
}

}  // namespace morvane
