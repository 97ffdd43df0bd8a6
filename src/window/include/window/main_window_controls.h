#pragma once
// What a window toolkit supplies to the main window's behaviour (MainWindowLogic): its controls,
// the two file dialogs, the confirmation and message boxes, the progress window, the message pump
// and the Escape key. The Qt window and the Win32 window implement it, so the behaviour itself is
// written once, in MainWindowLogic; both build their controls from the table in
// main_window_layout.h.
//
// Every text that crosses this interface (paths, captions, questions, status texts) is the
// platform's stored text (platform::PathToStoredText): UTF-8 on both systems. On Linux a path's
// stored text is its own bytes, which need not be valid UTF-8; a window keeps such bytes as they
// are rather than passing them through a text widget and back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "run/destination.h"
#include "run/settings_file.h"
#include "window/figure_preview.h"

namespace morvane {

// What the Add dialog is opened with. Filter entries are (description, patterns) pairs; patterns
// are separated by ';' as in "*jwk;*.jws".
struct AddDialogRequest {
    std::string initialFolder;  // empty: the system's default folder
    std::vector<std::pair<std::string, std::string>> filters;
    std::int32_t filterIndex = 1;  // counted from 1, always one of filters
    std::string defaultExtension;  // without the dot
};

// What the user confirmed in the Add dialog.
struct AddDialogResult {
    std::vector<std::string> files;  // in the order the dialog lists them
    std::int32_t filterIndex = 1;    // the filter entry in use when confirmed, counted from 1; 0 when unknown
};

class MainWindowControls {
public:
    virtual ~MainWindowControls() = default;

    // The file list: the source paths, in order.
    virtual std::size_t ListCount() const = 0;
    virtual std::string ListItem(std::size_t index) const = 0;
    virtual bool ListSelected(std::size_t index) const = 0;
    virtual void ListAppend(const std::string& path) = 0;
    virtual void ListRemove(std::size_t index) = 0;
    virtual void ListClear() = 0;
    // What became of an entry in the last run: a short mark shown before its path, a sentence
    // the window shows on demand (a tooltip), and whether the entry stands out as failed (red).
    // The entry shows ListEntryText (outcome_texts.h); ListItem keeps returning the path alone.
    virtual void SetListEntryOutcome(std::size_t index, const std::string& mark, const std::string& detail,
                                     bool failed) = 0;
    // Every entry back to its path alone, without mark, tooltip or colour.
    virtual void ClearListOutcomes() = 0;
    // The text painted (gray) in the list while it is empty.
    virtual void SetListHint(const std::string& text) = 0;
    // The entry with the list's focus: the one last clicked or moved to with the keys, selected
    // or not; nothing when the list has none.
    virtual std::optional<std::size_t> ListFocusEntry() const = 0;

    // What the preview pane shows from now on; the pane paints it and decides nothing.
    virtual void ShowPreview(const PreviewView& view) = 0;
    // Runs task on the window's thread, after the events already waiting there. The one call of
    // this interface that may come from any thread. A task still waiting when the window goes is
    // dropped.
    virtual void PostToWindowThread(std::function<void()> task) = 0;

    // The four destination choices, one group: none may be checked.
    virtual std::optional<Destination> CheckedDestination() const = 0;
    // Checks that choice alone; nothing unchecks all four.
    virtual void CheckDestination(std::optional<Destination> choice) = 0;

    // The typed destination folder.
    virtual std::string FolderText() const = 0;
    virtual void SetFolderText(const std::string& text) = 0;

    // The status line; the new text is painted before this returns.
    virtual void SetStatusText(const std::string& text) = 0;
    virtual std::string StatusText() const = 0;
    virtual void FocusAddButton() = 0;

    // The two windows' places.
    virtual WindowBounds MainWindowBounds() const = 0;
    virtual void MoveMainWindow(std::int32_t left, std::int32_t top) = 0;
    virtual WindowBounds ProgressWindowBounds() const = 0;
    virtual void SetProgressWindowBounds(const WindowBounds& bounds) = 0;

    // The progress window (not modal) and its list.
    virtual void ShowProgressWindow() = 0;
    virtual void ClearProgressList() = 0;
    virtual void AddProgressLine(const std::string& path) = 0;  // appended and selected
    virtual void HideProgressWindow() = 0;

    // The confirmation box (question kind, "Yes"/"No" buttons); true only for "Yes".
    virtual bool AskYesNo(const std::string& caption, const std::string& question) = 0;
    // A message box (warning kind, one "OK" button); returns when it is closed.
    virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
    // The Add dialog: several existing files; nothing when cancelled.
    virtual std::optional<AddDialogResult> ChooseFilesToAdd(const AddDialogRequest& request) = 0;
    // The folder chooser; the chosen folder (with or without a trailing separator), nothing when
    // cancelled.
    virtual std::optional<std::string> ChooseFolder(const std::string& title, const std::string& initialFolder) = 0;

    // Whether files dropped from the shell reach the window.
    virtual void AcceptDroppedFiles(bool accept) = 0;
    // Asks the main window to close, as its close box does (so the close query is consulted).
    virtual void RequestClose() = 0;

    // Handles the pending window messages once.
    virtual void ProcessMessages() = 0;
    // One turn of the pump while waiting: pending messages, then a short idle slice.
    virtual void ProcessMessagesWhileWaiting() = 0;
    // A millisecond counter that wraps at 2^32.
    virtual std::uint32_t TickCount() const = 0;
    // Whether Escape is held down in any window of the program at this moment, or was pressed in
    // one since the last call: a tap between two calls counts once, and this call takes it.
    virtual bool TakeEscapePress() = 0;
};

}  // namespace morvane
