#pragma once
// MainWindow, the main window: maps its widgets, its dialogs and its events onto MainWindowLogic,
// which holds everything the handlers decide.
#include <QElapsedTimer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "qt/escape_key_tracker.h"
#include "window/main_window_controls.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace morvane {

class MainWindowLogic;
class ProgressWindow;

class MainWindow : public QWidget, public MainWindowControls {
public:
    // The executable's path gives ExeFolder; the settings are read from and written to settingsFile.
    MainWindow(ProgressWindow& progress, const std::filesystem::path& executable,
               const std::filesystem::path& settingsFile);
    ~MainWindow() override;

    // FormShow with the command-line arguments, before the window is first shown. False when
    // the window closed itself (command-line mode): the program then ends without showing it.
    bool Start(const std::vector<std::string>& arguments);

    MainWindowLogic& Logic() { return *logic_; }

    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // MainWindowControls
    std::size_t ListCount() const override;
    std::string ListItem(std::size_t index) const override;
    bool ListSelected(std::size_t index) const override;
    void ListAppend(const std::string& path) override;
    void ListRemove(std::size_t index) override;
    void ListClear() override;
    bool DestinationChecked(int number) const override;
    void SetDestinationChecked(int number, bool checked) override;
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
    std::optional<AddDialogResult> ChooseFilesToAdd(const AddDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& initialFolder) override;
    void AcceptDroppedFiles(bool accept) override;
    void RequestClose() override;
    void ProcessMessages() override;
    void ProcessMessagesWhileWaiting() override;
    std::uint32_t TickCount() const override;
    bool EscapeHeld() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QRadioButton* Destination(int number) const;

    ProgressWindow& progress_;
    QLabel* statusPanel_ = nullptr;
    EscapeKeyTracker escape_;
    QElapsedTimer ticks_;
    bool closed_ = false;
    // Edit1's text as last set, in its exact bytes: a folder name that is not UTF-8 cannot pass
    // through the edit's text unchanged, so it is kept while the user leaves the text alone.
    std::string folderBytes_;
    std::unique_ptr<MainWindowLogic> logic_;
};

}  // namespace morvane
