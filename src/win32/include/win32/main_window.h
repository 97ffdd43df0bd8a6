#pragma once
// The main window on the Win32 API: builds its controls from the layout table, scaled to the
// monitor's DPI, and maps them, its dialogs, the shell's drops and its close box onto
// MainWindowLogic, which holds everything the handlers decide.
#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "run/messages.h"
#include "win32/handles.h"
#include "win32/preview_pane.h"
#include "win32/progress_window.h"
#include "win32/wide_text.h"
#include "win32/window_tasks.h"
#include "win32/windows_api.h"
#include "window/main_window_controls.h"
#include "window/main_window_layout.h"
#include "window/outcome_texts.h"

namespace morvane {
class MainWindowLogic;
}

namespace morvane::win32 {

class MainWindow final : public MainWindowControls {
public:
    // The resource id of the application icon (a window without it shows the system's).
    static constexpr int kIconResource = 1;

    // Creates both windows hidden. The executable's path gives ExeFolder; the settings are read
    // from and written to settingsFile; language: that of the windows' texts beyond their fixed
    // ones.
    MainWindow(HINSTANCE instance, const std::filesystem::path& executable, const std::filesystem::path& settingsFile,
               Language language = UserLanguage());
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Start-up with the program's arguments, before the window is first shown. False in
    // command-line mode: the files were converted and the window closed (and destroyed) unseen;
    // false too, doing nothing, when the window could not be created (Handle() is null).
    bool Start(const std::vector<std::string>& arguments);
    void Show(int showCommand);
    // Dispatches messages until the window is destroyed.
    void RunMessageLoop();

    // Null once the window is destroyed.
    HWND Handle() const { return window_; }
    HWND Control(MainControl control) const { return controls_[static_cast<std::size_t>(control)]; }
    // The control id of a table entry, as GetDlgItem finds it.
    static int ControlId(MainControl control);
    ProgressWindow& Progress() { return *progress_; }
    PreviewPane& Preview() { return *preview_; }
    // The tooltip of the file list, which tells an entry's outcome.
    HWND ListTooltip() const { return tooltip_; }
    // The last run's outcome of an entry as the list shows it; empty when it has none.
    ListEntryOutcome ListOutcome(std::size_t index) const;
    // What the list draws for an entry (ListEntryText), and what it paints while it is empty.
    std::string ListEntryShown(std::size_t index) const;
    std::string ListHint() const { return ProgramText(hint_); }
    MainWindowLogic& Logic() { return *logic_; }
    unsigned Dpi() const { return dpi_; }

    // MainWindowControls
    std::size_t ListCount() const override;
    std::string ListItem(std::size_t index) const override;
    bool ListSelected(std::size_t index) const override;
    void ListAppend(const std::string& path) override;
    void ListRemove(std::size_t index) override;
    void ListClear() override;
    void SetListEntryOutcome(std::size_t index, const std::string& mark, const std::string& detail,
                             bool failed) override;
    void ClearListOutcomes() override;
    void SetListHint(const std::string& text) override;
    std::optional<std::size_t> ListFocusEntry() const override;
    void ShowPreview(const PreviewView& view) override;
    void PostToWindowThread(std::function<void()> task) override;
    std::optional<Destination> CheckedDestination() const override;
    void CheckDestination(std::optional<Destination> choice) override;
    std::string FolderText() const override;
    void SetFolderText(const std::string& text) override;
    void SetStatusText(const std::string& text) override;
    std::string StatusText() const override;
    void FocusAddButton() override;
    WindowBounds MainWindowBounds() const override;
    void MoveMainWindow(std::int32_t left, std::int32_t top) override;
    WindowBounds ProgressWindowBounds() const override;
    void SetProgressWindowBounds(const WindowBounds& bounds) override;
    void ShowProgressWindow() override;
    void ClearProgressList() override;
    void AddProgressLine(const std::string& path) override;
    void HideProgressWindow() override;
    bool AskYesNo(const std::string& caption, const std::string& question) override;
    void ShowMessage(const std::string& caption, const std::string& text) override;
    std::optional<AddDialogResult> ChooseFilesToAdd(const AddDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& initialFolder) override;
    void AcceptDroppedFiles(bool accept) override;
    void RequestClose() override;
    void ProcessMessages() override;
    void ProcessMessagesWhileWaiting() override;
    std::uint32_t TickCount() const override;
    bool TakeEscapePress() override;
    // Whether Escape is held down at this moment (TakeEscapePress also counts a press since).
    bool EscapeHeld() const;

    template <class Window>
    friend LRESULT CALLBACK ForwardToWindow(HWND, UINT, WPARAM, LPARAM);

private:
    struct ListEntry {
        std::string path;  // in its exact bytes; the list box holds it as its text
        ListEntryOutcome outcome;
    };

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The file list's own messages, before the list box handles them: the hint painted over the
    // empty list, and the tooltip following the entry under the mouse.
    static LRESULT CALLBACK ListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                          DWORD_PTR self);
    LRESULT HandleListMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
    void DrawListEntry(const DRAWITEMSTRUCT& item) const;
    void PaintListHint(HWND list) const;
    // The text the tooltip asks for: the outcome of the entry under the mouse.
    const wchar_t* TooltipText();
    int ListItemHeight() const;
    void CreateControls();
    void ApplyDpi(unsigned dpi);
    void LoadIcons();
    HFONT FontOf(int pixelHeight) const;
    void OnCommand(int id);
    void OnDropFiles(HDROP drop);
    void OnClose();
    // The settings saved and the window gone, without a question.
    void CloseNow();
    // The list's horizontal scroll range: the widest entry.
    void FitListWidth();
    // The list's horizontal scroll range for listWidth_.
    void SetListExtent() const;
    int TextWidthInList(const std::wstring& text) const;
    bool DispatchPending();

    HINSTANCE instance_;
    Language language_;
    std::wstring face_;
    HWND window_ = nullptr;
    std::array<HWND, kMainWindowControls.size()> controls_{};
    unsigned dpi_ = 96;
    // One font per pixel height the table uses, at the window's DPI.
    std::vector<std::pair<int, UniqueFont>> fonts_;
    UniqueBrush background_;
    UniqueIcon icon_;
    UniqueIcon smallIcon_;
    HWND focusBeforeDeactivation_ = nullptr;
    // The list's entries; the list box draws them (owner-drawn) with their marks.
    std::vector<ListEntry> entries_;
    int listWidth_ = 0;
    std::wstring hint_;
    HWND tooltip_ = nullptr;
    int hoveredEntry_ = -1;
    std::wstring tooltipText_;
    // A press of Escape seen in the message pump, until the run takes it.
    bool escapePressed_ = false;
    // The folder edit's text as last set: kept while the user leaves the edit alone, so that text
    // which is not UTF-8 (from an old settings file) survives.
    std::string folderBytes_;
    std::unique_ptr<PreviewPane> preview_;
    std::unique_ptr<ProgressWindow> progress_;
    // Before the logic: its preview thread posts here until the logic has gone.
    WindowTasks tasks_;
    std::unique_ptr<MainWindowLogic> logic_;
};

}  // namespace morvane::win32
