#pragma once
// The main window's behaviour, apart from any window toolkit: start-up and shut-down, the file
// list and what may enter it, the destination choice, the buttons, the close and stop requests,
// the conversion run and what the window tells about each file of it. A toolkit window maps its
// widgets and events onto these handlers and offers its controls through MainWindowControls.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "run/destination.h"
#include "run/messages.h"
#include "run/run_outcome.h"
#include "run/settings_file.h"
#include "window/add_dialog_state.h"
#include "window/figure_preview.h"
#include "window/main_window_controls.h"
#include "window/window_run_host.h"

namespace morvane {

class ConversionRun;

class MainWindowLogic {
public:
    static constexpr const char* kConfirmCaption = "確認";
    static constexpr const char* kEmptyListText = "変換するファイルを指定して下さい";
    static constexpr const char* kFolderDialogTitle = "保存先フォルダを指定";
    // The program's exit status after a command-line start, as morvane-cli's.
    static constexpr int kExitConverted = 0;
    static constexpr int kExitNotAllConverted = 1;
    // The program's exit status when the session ends during a run, as morvane-cli's at a hang-up.
    static constexpr int kExitSessionEnded = 129;

    // executable: the running program's path, which gives ExeFolder; settingsFile: where the
    // settings are read at start-up and written at the close; previews: where the preview pane's
    // figures are made (by default on a thread of their own); language: that of the window's texts
    // beyond its fixed captions and status texts, which read the same in every language.
    MainWindowLogic(MainWindowControls& controls, std::filesystem::path executable, std::filesystem::path settingsFile,
                    std::unique_ptr<PreviewMaker> previews = nullptr, Language language = UserLanguage());
    ~MainWindowLogic();
    MainWindowLogic(const MainWindowLogic&) = delete;
    MainWindowLogic& operator=(const MainWindowLogic&) = delete;

    // Once, before the window is first shown, with the program's arguments (stored texts, the
    // program's own name left out). Installs the stop handlers (platform/files.h), so that a
    // termination signal abandons the file under way without leaving its temporary file. True
    // when the window is to be shown. With any argument the program is in command-line mode: the
    // accepted arguments (figure files, and the figure files of folders) are converted at once,
    // without the confirmation unless the saved destination is missing; then the window is closed
    // (OnClose) unseen, and the result is false.
    // No failure box in command-line mode: the exit status tells, and nobody may be there to close
    // a box (a script waiting with "start /wait", a file manager's open).
    bool Start(const std::vector<std::string>& arguments);
    // A close of the window is asked for (close box, Alt+F4, the close button): false, and the run
    // asked to stop before its next file, while a run is under way.
    bool OnCloseRequested();
    // "中止" in the progress window, or its close box: the run stops before its next file. False,
    // doing nothing, when no run is under way.
    bool OnStopRequested();
    // The window closes: saves the settings, empties the list, drops the documents, removes
    // TempFolder.
    void OnClose();
    // The user's session ends (log-off, shut-down) and the system ends the program once this
    // returns, with no question to ask. During a run the file under way is abandoned as a
    // termination signal abandons it (its temporary file removed, its target as it was) and the
    // program ends at once with kExitSessionEnded; otherwise the window closes as at the close
    // box (OnClose), which keeps the settings.
    void OnSessionEnd();

    // Names dropped from the shell, in the order given: figure files, and folders, which add the
    // figure files in them.
    void OnFilesDropped(const std::vector<std::string>& names);

    void OnBrowseDestination();  // "参照": the destination folder chooser
    void OnAddFiles();           // "追加": the Add dialog
    void OnRemoveSelected();     // "削除": removes the selected entries
    void OnConvert();            // "変換(&R)": the question (how many files go where), then the run
    void OnCloseButton();        // "閉じる(&X)": asks the window to close

    // The list's selection or its focus entry changed. The preview pane shows the focus entry
    // when it is selected, else the first selected entry, else a hint. The entry's figure is made
    // away from the window's thread (the pane says it is being read meanwhile) and shown when it
    // comes, unless another entry has been chosen since. During a run the pane keeps what it
    // shows and files are not read for it: the run may be replacing them; the pane catches up
    // when the run ends.
    void OnSelectionChanged();

    // The run over the list with the destination of the controls as they stand. The marks of the
    // last run go first; each entry is marked as its file is finished; outside command-line mode
    // a run in which figure files failed ends with a box naming them.
    void ConvertAll();

    // The destination choice and typed folder as the controls hold them.
    DestinationChoice CurrentDestination() const;

    bool Running() const;
    bool AbortRequested() const;
    Language TextLanguage() const { return language_; }
    // False before Start and after OnClose.
    bool DocumentsExist() const { return run_ != nullptr; }
    const std::string& ExeFolder() const { return exeFolder_; }
    const std::filesystem::path& TempFolder() const { return tempFolder_; }
    const AddDialogState& AddDialog() const { return addDialog_; }
    // What became of each entry in the last run (empty before the first); kept after OnClose.
    const RunSummary& LastSummary() const;
    // After a command-line start: kExitConverted when every argument was accepted and converted,
    // else kExitNotAllConverted (an argument dropped, a file skipped or failed, the run stopped), so
    // that a script can tell.
    int CommandLineExitStatus() const;

private:
    // A figure file is appended; a folder appends its figure files and those of its subfolders,
    // in name order, leaving out those already listed.
    void AppendIfAccepted(const std::string& name);
    // The question before a run: how many files go where; when the chosen folder cannot be used,
    // first a line that says so.
    std::string RunQuestion(const ResolvedDestination& resolved) const;
    // The entries the run will convert: those with a figure file's name.
    std::size_t FigureEntryCount() const;
    Settings CurrentSettings() const;
    void LoadSettings();
    void SaveSettings();
    // The entry the preview pane is for (OnSelectionChanged), as its path.
    std::optional<std::string> PreviewedEntry() const;
    // Shows the preview of that entry unless it is shown or on its way already (reload: read it
    // again all the same).
    void UpdatePreview(bool reload);
    void PreviewMade(std::uint64_t generation, const FigurePreview& preview);

    MainWindowControls& controls_;
    Language language_;
    WindowRunHost host_;
    std::filesystem::path executable_;
    std::filesystem::path settingsPath_;
    std::string exeFolder_;
    std::filesystem::path tempFolder_;
    AddDialogState addDialog_;
    std::unique_ptr<ConversionRun> run_;  // owns the documents from Start to OnClose
    RunSummary closedSummary_;            // the last run's summary once run_ is gone
    std::size_t argumentCount_ = 0;       // more than none: command-line mode
    std::size_t acceptedCount_ = 0;
    // The entry the pane shows or is waiting for, and the number of the latest request: a
    // preview made for an earlier one is dropped when it comes.
    std::optional<std::string> previewed_;
    std::uint64_t previewGeneration_ = 0;
    // Expires with the logic, so that a preview posted to the window's thread and delivered after
    // the logic has gone does nothing.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    std::unique_ptr<PreviewMaker> previews_;  // last: its thread stops before the rest goes
};

}  // namespace morvane
