#include "window/window_run_host.h"

#include "common/wait_with_messages.h"
#include "platform/platform.h"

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

bool WindowRunHost::AbortKeyDown() { return controls_.EscapeHeld(); }

}  // namespace morvane
