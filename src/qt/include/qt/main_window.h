#pragma once
// The main window in Qt: builds its widgets from the layout table and maps them, its dialogs and
// its events onto MainWindowLogic, which holds everything the handlers decide.
#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "qt/escape_key_tracker.h"
#include "run/messages.h"
#include "window/main_window_controls.h"
#include "window/main_window_layout.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace morvane {

class FileListWidget;
class MainWindowLogic;
class PreviewPane;
class ProgressWindow;

class MainWindow : public QWidget, public MainWindowControls {
public:
    // The executable's path gives ExeFolder; the settings are read from and written to
    // settingsFile; language: that of the window's texts beyond its fixed ones.
    MainWindow(ProgressWindow& progress, const std::filesystem::path& executable,
               const std::filesystem::path& settingsFile, Language language = UserLanguage());
    ~MainWindow() override;

    // Start-up with the program's arguments, before the window is first shown. False in
    // command-line mode: the files were converted and the window closed unseen.
    bool Start(const std::vector<std::string>& arguments);

    MainWindowLogic& Logic() { return *logic_; }
    // The widget a table entry made (widgets carry the table's object names, too).
    QWidget* Control(MainControl control) const { return controls_[static_cast<std::size_t>(control)]; }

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
    bool EscapeHeld() const { return escape_.Held(); }

protected:
    // The application's quit while the window is open: the end of the session (OnSessionEnd).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls();
    QRadioButton* Choice(Destination destination) const;
    FileListWidget* FileList() const;
    QLineEdit* FolderEdit() const;
    PreviewPane* Preview() const;

    ProgressWindow& progress_;
    Language language_;
    std::array<QWidget*, kMainWindowControls.size()> controls_{};
    QLabel* statusPanel_ = nullptr;
    EscapeKeyTracker escape_;
    QElapsedTimer ticks_;
    // The folder edit's text as last set, in its exact bytes: a folder name that is not UTF-8
    // cannot pass through the edit's text unchanged, so it is kept while the user leaves the text
    // alone.
    std::string folderBytes_;
    std::unique_ptr<MainWindowLogic> logic_;
    bool closed_ = false;  // the logic's OnClose done
};

}  // namespace morvane
