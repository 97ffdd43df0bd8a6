/*
 * Drives the main window through its controls interface: events fill the list with figure files,
 * and ConvertAll hands that work to one ConversionRun. Command-line arguments reach ConvertAll
 * straight from FormShow, while the button asks for confirmation first. The run object exists only
 * between FormShow and FormClose, so code that can be called outside that span tests the pointer
 * before using it.
 */
#include "app/main_window_logic.h"

#include <array>
#include <system_error>
#include <utility>

#include "app/conversion_run.h"
#include "app/path_text.h"
#include "app/platform.h"
#include "app/settings_file.h"
#include "app/status_texts.h"
#include "jwk/jwc_text_types.h"
#include "jww/jws_writer_defaults.h"

namespace morvane {
namespace {

const RunSummary kNoRun{};

}  // namespace

MainWindowLogic::MainWindowLogic(MainWindowControls& controls, std::filesystem::path executable)
    : controls_(controls), host_(controls), executable_(std::move(executable)) {}

// Defaulted here because destroying the owned run needs the complete ConversionRun type, which
// this file includes.
MainWindowLogic::~MainWindowLogic() = default;

void MainWindowLogic::FormShow(const std::vector<std::string>& arguments) {
    controls_.AcceptDroppedFiles(true);
    exeFolder_ = WithTrailingSeparator(executable_.parent_path().string());
    settingsPath_ = SettingsFilePath(executable_);
    LoadSettings();
    // exeFolder_ already ends with a separator, so the name is simply appended: /opt/app/ gives
    // /opt/app/TEMP/ on Linux.
    tempFolder_ = exeFolder_ + "TEMP" + static_cast<char>(std::filesystem::path::preferred_separator);
    CreateTempFolder(tempFolder_);
    // Must come before the arguments are converted below, as ConvertAll returns silently while
    // there is no run.
    run_ = std::make_unique<ConversionRun>();
    InitJwcTextTypes();
    SetJwsWriterDefaults(1, 1);

    controls_.ListClear();
    for (const std::string& argument : arguments) AppendIfAccepted(argument);
    if (controls_.ListCount() > 0) ConvertAll();
    // Any argument means command-line mode, accepted or not: the window closes unseen.
    if (!arguments.empty()) controls_.RequestClose();
}

bool MainWindowLogic::FormCloseQuery() {
    if (Running()) {
        // The close is refused and only an abort is requested; this class does not repeat the
        // close afterwards.
        run_->RequestAbort();
        return false;
    }
    return true;
}

void MainWindowLogic::FormClose() {
    SaveSettings();
    controls_.ListClear();
    run_.reset();
    // The name is still empty if FormShow never ran, and then there is no folder to remove.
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
    // The error code overload makes a path that cannot be examined count as no folder instead of
    // throwing, so the dialog then starts in the program's folder.
    if (initial.empty() || !std::filesystem::is_directory(std::filesystem::path(initial), error)) initial = exeFolder_;
    const std::optional<std::string> chosen = controls_.ChooseFolder(kFolderDialogTitle, initial);
    if (chosen && !chosen->empty()) controls_.SetFolderText(WithTrailingSeparator(*chosen));
}

void MainWindowLogic::Button2Click() {
    const std::optional<AddDialogResult> chosen = controls_.ChooseFilesToAdd(addDialog_.Request());
    if (!chosen) return;
    // Reached only after a confirmed dialog; a cancelled one leaves addDialog_ as it was.
    addDialog_.Confirmed(*chosen);
    // The dialog's files are appended as they come; the test in AppendIfAccepted applies to drops
    // and arguments.
    for (const std::string& file : chosen->files) controls_.ListAppend(file);
}

void MainWindowLogic::Button3Click() {
    // From the last entry up, so the positions still to be visited do not move.
    for (std::size_t i = controls_.ListCount(); i > 0; --i) {
        // The unsigned counter stays one above the position so that the loop can end at 0: three
        // entries are visited as 2, 1, 0.
        if (controls_.ListSelected(i - 1)) controls_.ListRemove(i - 1);
    }
}

void MainWindowLogic::Button4Click() {
    if (controls_.ListCount() == 0) {
        controls_.SetStatusText(kEmptyListText);
        controls_.FocusAddButton();
        return;
    }
    // Message processing during a run can deliver a second click; the run under way goes on alone.
    if (Running()) return;
    if (controls_.AskYesNo(kConfirmCaption, kConfirmQuestion)) ConvertAll();
}

void MainWindowLogic::Button5Click() { controls_.RequestClose(); }

void MainWindowLogic::ConvertAll() {
    if (!run_) return;
    // When the run reports false, the status text stays as it is, since there is no new summary to
    // show.
    if (!run_->ConvertAll(host_, CurrentDestination())) return;
    controls_.SetStatusText(FinalStatusText(run_->LastSummary()));
}

DestinationChoice MainWindowLogic::CurrentDestination() const {
    DestinationChoice choice;
    // Controls are numbered from 1 but the array from 0, so control 3 lands in checked[2].
    const std::array<bool, 4> checked{controls_.DestinationChecked(1), controls_.DestinationChecked(2),
                                      controls_.DestinationChecked(3), controls_.DestinationChecked(4)};
    choice.kind = DestinationFromChecks(checked);
    // Filled in whichever box is checked, even if the folder text is empty.
    choice.typedFolder = std::filesystem::path(controls_.FolderText());
    return choice;
}

bool MainWindowLogic::Running() const { return run_ && run_->Running(); }

bool MainWindowLogic::AbortRequested() const { return run_ && run_->AbortRequested(); }

const RunSummary& MainWindowLogic::LastSummary() const { return run_ ? run_->LastSummary() : kNoRun; }

void MainWindowLogic::LoadSettings() {
    // Filled in with the settings file's values.
}

void MainWindowLogic::SaveSettings() {
}

}  // namespace morvane
