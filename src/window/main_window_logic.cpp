#include "window/main_window_logic.h"

#include <array>
#include <system_error>
#include <utility>

#include "platform/platform.h"
#include "run/conversion_run.h"
#include "run/settings_file.h"
#include "run/temp_folder.h"
#include "window/list_entry_filter.h"
#include "window/path_text.h"

namespace morvane {
namespace {

const RunSummary kNoRun{};

}  // namespace

MainWindowLogic::MainWindowLogic(MainWindowControls& controls, std::filesystem::path executable,
                                 std::filesystem::path settingsFile)
    : controls_(controls),
      host_(controls),
      executable_(std::move(executable)),
      settingsPath_(std::move(settingsFile)) {}

MainWindowLogic::~MainWindowLogic() = default;

void MainWindowLogic::FormShow(const std::vector<std::string>& arguments) {
    controls_.AcceptDroppedFiles(true);
    exeFolder_ = WithTrailingSeparator(platform::PathToStoredText(executable_.parent_path()));
    LoadSettings();
    // Without a known program folder there is no TEMP beside it (rather than one in the
    // current folder).
    if (!exeFolder_.empty()) {
        tempFolder_ = TempFolderPath(platform::StoredTextToPath(exeFolder_));
        CreateTempFolder(tempFolder_);
    }
    run_ = std::make_unique<ConversionRun>();

    controls_.ListClear();
    for (const std::string& argument : arguments) AppendIfAccepted(argument);
    if (controls_.ListCount() > 0) ConvertAll();
    // Any argument means command-line mode, accepted or not: the window closes unseen.
    if (!arguments.empty()) controls_.RequestClose();
}

bool MainWindowLogic::FormCloseQuery() {
    if (Running()) {
        run_->RequestAbort();
        return false;
    }
    return true;
}

void MainWindowLogic::FormClose() {
    SaveSettings();
    controls_.ListClear();
    run_.reset();
    if (!tempFolder_.empty()) RemoveTempFolder(tempFolder_);
}

void MainWindowLogic::DropFiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) AppendIfAccepted(name);
}

void MainWindowLogic::AppendIfAccepted(const std::string& name) {
    if (IsAcceptedFigureFile(name)) controls_.ListAppend(name);
}

void MainWindowLogic::Button1Click() {
    std::string initial = controls_.FolderText();
    std::error_code error;
    if (initial.empty() || !std::filesystem::is_directory(platform::StoredTextToPath(initial), error))
        initial = exeFolder_;
    const std::optional<std::string> chosen = controls_.ChooseFolder(kFolderDialogTitle, initial);
    if (chosen && !chosen->empty()) controls_.SetFolderText(WithTrailingSeparator(*chosen));
}

void MainWindowLogic::Button2Click() {
    const std::optional<AddDialogResult> chosen = controls_.ChooseFilesToAdd(addDialog_.Request());
    if (!chosen) return;
    addDialog_.Confirmed(*chosen);
    for (const std::string& file : chosen->files) controls_.ListAppend(file);
}

void MainWindowLogic::Button3Click() {
    // From the last entry up, so the positions still to be visited do not move.
    for (std::size_t i = controls_.ListCount(); i > 0; --i) {
        if (controls_.ListSelected(i - 1)) controls_.ListRemove(i - 1);
    }
}

void MainWindowLogic::Button4Click() {
    // Message processing during a run can deliver a click; the run under way goes on alone.
    if (Running()) return;
    if (controls_.ListCount() == 0) {
        controls_.SetStatusText(kEmptyListText);
        controls_.FocusAddButton();
        return;
    }
    if (controls_.AskYesNo(kConfirmCaption, kConfirmQuestion)) ConvertAll();
}

void MainWindowLogic::Button5Click() { controls_.RequestClose(); }

void MainWindowLogic::ConvertAll() {
    // The run refuses a second start on its own and shows the final status itself.
    if (run_) run_->ConvertAll(host_, CurrentDestination());
}

DestinationChoice MainWindowLogic::CurrentDestination() const {
    DestinationChoice choice;
    const std::array<bool, 4> checked{controls_.DestinationChecked(1), controls_.DestinationChecked(2),
                                      controls_.DestinationChecked(3), controls_.DestinationChecked(4)};
    choice.kind = DestinationFromChecks(checked);
    choice.typedFolder = platform::StoredTextToPath(controls_.FolderText());
    return choice;
}

bool MainWindowLogic::Running() const { return run_ && run_->Running(); }

bool MainWindowLogic::AbortRequested() const { return run_ && run_->AbortRequested(); }

const RunSummary& MainWindowLogic::LastSummary() const { return run_ ? run_->LastSummary() : kNoRun; }

Settings MainWindowLogic::CurrentSettings() const {
    Settings settings;
    const WindowBounds main = controls_.MainWindowBounds();
    const WindowBounds progress = controls_.ProgressWindowBounds();
    settings.mainLeft = main.left;
    settings.mainTop = main.top;
    settings.progressLeft = progress.left;
    settings.progressTop = progress.top;
    settings.progressWidth = progress.width;
    settings.progressHeight = progress.height;
    for (int number = 1; number <= 4; ++number) {
        settings.destinationChecks[static_cast<std::size_t>(number - 1)] = controls_.DestinationChecked(number);
    }
    settings.typedFolder = platform::StoredTextToPath(controls_.FolderText());
    // Empty when the Add dialog was not confirmed since start-up.
    settings.addDialogFolder = platform::StoredTextToPath(addDialog_.ChosenFolder());
    settings.addDialogFilter = addDialog_.filterIndex;
    return settings;
}

void MainWindowLogic::LoadSettings() {
    // What the file does not reach keeps the values the windows and the dialog stand with now.
    Settings settings = CurrentSettings();
    morvane::LoadSettings(settingsPath_, platform::StoredTextToPath(exeFolder_), settings);

    controls_.MoveMainWindow(settings.mainLeft, settings.mainTop);
    controls_.SetProgressWindowBounds(
        WindowBounds{settings.progressLeft, settings.progressTop, settings.progressWidth, settings.progressHeight});
    for (int number = 1; number <= 4; ++number) {
        controls_.SetDestinationChecked(number, settings.destinationChecks[static_cast<std::size_t>(number - 1)]);
    }
    controls_.SetFolderText(platform::PathToStoredText(settings.typedFolder));
    addDialog_.initialFolder = platform::PathToStoredText(settings.addDialogFolder);
    addDialog_.filterIndex = settings.addDialogFilter;
}

void MainWindowLogic::SaveSettings() {
    // A failed save keeps the previous file; the window closes as usual.
    morvane::SaveSettings(settingsPath_, CurrentSettings());
}

}  // namespace morvane
