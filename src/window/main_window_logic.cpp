#include "window/main_window_logic.h"

#include <set>
#include <system_error>
#include <utility>

#include "platform/files.h"
#include "platform/platform.h"
#include "run/conversion_run.h"
#include "run/figure_name.h"
#include "run/messages.h"
#include "run/settings_file.h"
#include "run/temp_folder.h"
#include "window/list_entry_filter.h"
#include "window/outcome_texts.h"
#include "window/path_text.h"

namespace morvane {
namespace {

const RunSummary kNoRun{};

// Tells the user, before a run, that the chosen folder cannot be used and the results will go
// beside their sources: without it such a run would replace the sources themselves.
std::string FallbackNotice(Destination chosen, const std::filesystem::path& missing, const std::string& typedText,
                           Language language) {
    const auto say = [language](MessageId id, std::string_view folder = {}) { return Message(language, id, {folder}); };
    if (chosen == Destination::TypedFolder) {
        if (typedText.empty()) return say(MessageId::NoFolderTypedResultsBesideSources);
        return say(MessageId::FolderMissingResultsBesideSources, typedText);
    }
    if (!missing.empty()) return say(MessageId::FolderMissingResultsBesideSources, platform::PathToStoredText(missing));
    return say(chosen == Destination::Desktop ? MessageId::DesktopUnknownResultsBesideSources
                                              : MessageId::DocumentsUnknownResultsBesideSources);
}

}  // namespace

MainWindowLogic::MainWindowLogic(MainWindowControls& controls, std::filesystem::path executable,
                                 std::filesystem::path settingsFile, std::unique_ptr<PreviewMaker> previews,
                                 Language language)
    : controls_(controls),
      language_(language),
      host_(controls, language),
      executable_(std::move(executable)),
      settingsPath_(std::move(settingsFile)),
      previews_(previews ? std::move(previews) : std::make_unique<BackgroundPreviewMaker>()) {}

MainWindowLogic::~MainWindowLogic() = default;

bool MainWindowLogic::Start(const std::vector<std::string>& arguments) {
    // Ended by a signal (a logout, kill, Ctrl-C in the terminal it was started from), the window
    // leaves no temporary file of the file under way behind.
    platform::InstallStopHandlers(platform::FirstInterrupt::EndsProgram);
    controls_.AcceptDroppedFiles(true);
    exeFolder_ = WithTrailingSeparator(platform::PathToStoredText(executable_.parent_path()));
    LoadSettings();
    // Without a known program folder there is no TEMP beside it (rather than one in the
    // current folder), nor in a system program folder such as /usr/bin.
    if (!exeFolder_.empty() && !platform::IsSystemProgramFolder(executable_.parent_path())) {
        tempFolder_ = TempFolderPath(platform::StoredTextToPath(exeFolder_));
        CreateTempFolder(tempFolder_);
    }
    run_ = std::make_unique<ConversionRun>();

    controls_.ListClear();
    controls_.SetListHint(Message(language_, MessageId::EmptyListHint));
    controls_.ShowPreview(NothingSelectedView(language_));
    for (const std::string& argument : arguments) AppendIfAccepted(argument);
    argumentCount_ = arguments.size();
    acceptedCount_ = controls_.ListCount();
    // No question in command-line mode, unless the results would land beside their sources
    // against the saved choice.
    if (controls_.ListCount() > 0) {
        const ResolvedDestination resolved = ResolveDestination(CurrentDestination(), host_);
        if (!resolved.FellBack() || controls_.AskYesNo(kConfirmCaption, RunQuestion(resolved))) ConvertAll();
    }
    // Any argument means command-line mode, accepted or not: the window closes unseen.
    if (arguments.empty()) return true;
    OnClose();
    return false;
}

bool MainWindowLogic::OnCloseRequested() {
    if (Running()) {
        run_->RequestAbort();
        return false;
    }
    return true;
}

bool MainWindowLogic::OnStopRequested() {
    if (!Running()) return false;
    run_->RequestAbort();
    return true;
}

void MainWindowLogic::OnClose() {
    // No file is read for the pane from now on, and nothing more is shown in it.
    previews_->StopAndWait();
    ++previewGeneration_;
    SaveSettings();
    controls_.ListClear();
    if (run_) closedSummary_ = run_->LastSummary();
    run_.reset();
    if (!tempFolder_.empty()) RemoveTempFolder(tempFolder_);
}

void MainWindowLogic::OnSessionEnd() {
    if (Running()) platform::AbandonTemporariesAndExit(kExitSessionEnded);
    OnClose();
}

void MainWindowLogic::OnFilesDropped(const std::vector<std::string>& names) {
    for (const std::string& name : names) AppendIfAccepted(name);
}

void MainWindowLogic::AppendIfAccepted(const std::string& name) {
    if (IsAcceptedFigureFile(name)) {
        controls_.ListAppend(name);
        return;
    }
    std::error_code error;
    const std::filesystem::path path = platform::StoredTextToPath(name);
    if (name.empty() || !std::filesystem::is_directory(path, error)) return;
    // A folder brings its figure files, those of its subfolders too, once each; a listed file is
    // known by its path however its separators are spelt.
    const auto key = [](const std::filesystem::path& file) { return file.lexically_normal().native(); };
    std::set<std::filesystem::path::string_type> listed;
    for (std::size_t i = 0; i < controls_.ListCount(); ++i)
        listed.insert(key(platform::StoredTextToPath(controls_.ListItem(i))));
    for (const std::filesystem::path& figure : FigureFilesIn(path, FolderDepth::WithSubfolders)) {
        if (listed.insert(key(figure)).second) controls_.ListAppend(platform::PathToStoredText(figure));
    }
}

void MainWindowLogic::OnBrowseDestination() {
    std::string initial = controls_.FolderText();
    std::error_code error;
    if (initial.empty() || !std::filesystem::is_directory(platform::StoredTextToPath(initial), error))
        initial = exeFolder_;
    const std::optional<std::string> chosen = controls_.ChooseFolder(kFolderDialogTitle, initial);
    if (chosen && !chosen->empty()) controls_.SetFolderText(WithTrailingSeparator(*chosen));
}

void MainWindowLogic::OnAddFiles() {
    const std::optional<AddDialogResult> chosen = controls_.ChooseFilesToAdd(addDialog_.Request());
    if (!chosen) return;
    addDialog_.Confirmed(*chosen);
    for (const std::string& file : chosen->files) controls_.ListAppend(file);
}

void MainWindowLogic::OnRemoveSelected() {
    // From the last entry up, so the positions still to be visited do not move.
    for (std::size_t i = controls_.ListCount(); i > 0; --i) {
        if (controls_.ListSelected(i - 1)) controls_.ListRemove(i - 1);
    }
    // Not every toolkit tells of a selection that leaves with its entries.
    UpdatePreview(false);
}

void MainWindowLogic::OnSelectionChanged() { UpdatePreview(false); }

std::optional<std::string> MainWindowLogic::PreviewedEntry() const {
    const std::optional<std::size_t> focus = controls_.ListFocusEntry();
    if (focus && *focus < controls_.ListCount() && controls_.ListSelected(*focus)) return controls_.ListItem(*focus);
    for (std::size_t i = 0; i < controls_.ListCount(); ++i) {
        if (controls_.ListSelected(i)) return controls_.ListItem(i);
    }
    return std::nullopt;
}

void MainWindowLogic::UpdatePreview(bool reload) {
    // Before the start and after the close there is no pane to fill; during a run it waits.
    if (!run_ || Running()) return;
    const std::optional<std::string> wanted = PreviewedEntry();
    if (!reload && wanted == previewed_) return;
    previewed_ = wanted;
    const std::uint64_t generation = ++previewGeneration_;
    // A preview still on its way is dropped when it comes; the window does not wait for it.
    if (!wanted) {
        controls_.ShowPreview(NothingSelectedView(language_));
        return;
    }
    controls_.ShowPreview(LoadingView(*wanted, language_));
    // On the maker's thread: only the handing over to the window's thread.
    previews_->Request(platform::StoredTextToPath(*wanted),
                       [&controls = controls_, alive = std::weak_ptr(alive_), this, generation](FigurePreview preview) {
                           controls.PostToWindowThread([alive, this, generation, preview = std::move(preview)] {
                               if (alive.lock()) PreviewMade(generation, preview);
                           });
                       });
}

void MainWindowLogic::PreviewMade(std::uint64_t generation, const FigurePreview& preview) {
    // Made for an entry chosen before the one the pane waits for now.
    if (generation != previewGeneration_ || !previewed_) return;
    controls_.ShowPreview(ViewOf(*previewed_, preview, language_));
}

void MainWindowLogic::OnConvert() {
    // Message processing during a run can deliver a click; the run under way goes on alone.
    if (Running()) return;
    if (controls_.ListCount() == 0) {
        controls_.SetStatusText(kEmptyListText);
        controls_.FocusAddButton();
        return;
    }
    if (controls_.AskYesNo(kConfirmCaption, RunQuestion(ResolveDestination(CurrentDestination(), host_)))) {
        ConvertAll();
    }
}

std::string MainWindowLogic::RunQuestion(const ResolvedDestination& resolved) const {
    const std::string count = std::to_string(FigureEntryCount());
    std::string question = resolved.besideSource
                               ? Message(language_, MessageId::ConfirmRunBesideSources, {count})
                               : Message(language_, MessageId::ConfirmRunIntoFolder,
                                         {count, WithTrailingSeparator(platform::PathToStoredText(resolved.folder))});
    if (!resolved.FellBack()) return question;
    return FallbackNotice(CurrentDestination().kind, *resolved.missingFolder, controls_.FolderText(), language_) +
           "\n" + question;
}

std::size_t MainWindowLogic::FigureEntryCount() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < controls_.ListCount(); ++i) {
        if (FigureKindOf(platform::StoredTextToPath(controls_.ListItem(i))) != FigureKind::None) ++count;
    }
    return count;
}

void MainWindowLogic::OnCloseButton() { controls_.RequestClose(); }

void MainWindowLogic::ConvertAll() {
    // A second start from the message processing of a run leaves that run and its marks alone.
    if (!run_ || Running()) return;
    controls_.ClearListOutcomes();
    // A press of Escape before the run (in a box, at rest) is not meant to stop it.
    controls_.TakeEscapePress();
    // No file stays open for the pane while the run may replace it (Windows refuses to replace
    // an open file); the pane is brought up to date after the run, which may have changed it.
    previews_->StopAndWait();
    // The run shows the final status itself.
    run_->ConvertAll(host_, CurrentDestination());
    UpdatePreview(true);
    if (argumentCount_ > 0) return;  // command-line mode
    if (const std::string report = FailureReport(run_->LastSummary(), language_); !report.empty())
        controls_.ShowMessage(Message(language_, MessageId::FailureBoxCaption), report);
}

DestinationChoice MainWindowLogic::CurrentDestination() const {
    return DestinationChoice::FromChecked(controls_.CheckedDestination(),
                                          platform::StoredTextToPath(controls_.FolderText()));
}

bool MainWindowLogic::Running() const { return run_ && run_->Running(); }

bool MainWindowLogic::AbortRequested() const { return run_ && run_->AbortRequested(); }

const RunSummary& MainWindowLogic::LastSummary() const { return run_ ? run_->LastSummary() : closedSummary_; }

int MainWindowLogic::CommandLineExitStatus() const {
    const RunSummary& summary = LastSummary();
    const bool everyArgumentConverted = argumentCount_ > 0 && acceptedCount_ == argumentCount_ &&
                                        summary.files.size() == acceptedCount_ && summary.AllConverted();
    return everyArgumentConverted ? kExitConverted : kExitNotAllConverted;
}

Settings MainWindowLogic::CurrentSettings() const {
    Settings settings;
    settings.mainWindow = controls_.MainWindowBounds();
    settings.progressWindow = controls_.ProgressWindowBounds();
    settings.destination = controls_.CheckedDestination();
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

    controls_.MoveMainWindow(settings.mainWindow.left, settings.mainWindow.top);
    controls_.SetProgressWindowBounds(settings.progressWindow);
    controls_.CheckDestination(settings.destination);
    controls_.SetFolderText(platform::PathToStoredText(settings.typedFolder));
    addDialog_.initialFolder = platform::PathToStoredText(settings.addDialogFolder);
    addDialog_.filterIndex = settings.addDialogFilter;
}

void MainWindowLogic::SaveSettings() {
    // A failed save keeps the previous file; the window closes as usual.
    morvane::SaveSettings(settingsPath_, CurrentSettings());
}

}  // namespace morvane
