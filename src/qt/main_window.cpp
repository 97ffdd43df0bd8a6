/*
 * Joins the main window's logic to Qt widgets. The layout table is turned into widgets once;
 * clicks, drops, selection changes and close events then go to MainWindowLogic, which calls back
 * through the small methods here to read and change what is shown. The logic speaks in std::string
 * and the widgets in QString, so list entries and the folder text keep their original bytes beside
 * the displayed text. The progress window is only borrowed and must outlive this window.
 */
#include "qt/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QThread>
#include <QUrl>

#include "qt/file_list_widget.h"
#include "qt/native_text.h"
#include "qt/preview_pane.h"
#include "qt/progress_window.h"
#include "qt/window_style.h"
#include "window/main_window_logic.h"
#include "window/outcome_texts.h"

namespace morvane {
namespace {

// Qt reads a filter's patterns from the parentheses at the end of its text; descriptions that do
// not already show their patterns get them appended.
QString QtNameFilter(const std::pair<std::string, std::string>& entry) {
    QString description = ToQString(entry.first);
    // Patterns arrive with semicolons and Qt wants spaces: "Text" with "*.a;*.b" becomes "Text
    // (*.a *.b)".
    QString patterns = ToQString(entry.second);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // The comparison uses the patterns already spaced, so a description ending in "(*.a *.b)" is
    // returned unchanged.
    if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')'))) return description;
    return description + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

}  // namespace

// The order matters: widgets first, then the logic, which is handed this window and may call it,
// then the connections that lead into the logic.
MainWindow::MainWindow(ProgressWindow& progress, const std::filesystem::path& executable,
                       const std::filesystem::path& settingsFile, Language language)
    : progress_(progress), language_(language) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(Utf8Text(kMainWindowCaption));
    // Single fixed border: system menu and minimise box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The controls stand at fixed places from the table with no Qt layout to move them, so the
    // size is fixed too.
    setFixedSize(kMainClientWidth, kMainClientHeight);
    move(kDefaultMainWindowBounds.left, kDefaultMainWindowBounds.top);
    // Set before the controls are built, so that they inherit it; BuildControls gives a font of
    // its own only to a row with another height.
    setFont(GothicFont(kWindowFontPixels));
    PaintBackground(*this, QtColour(kMainWindowBackground));
    BuildControls();

    // The clock runs before the logic exists, so TickCount has a start to measure from whenever
    // the logic asks.
    ticks_.start();
    logic_ = std::make_unique<MainWindowLogic>(*this, executable, settingsFile, nullptr, language_);

    // The lambda reaches the handler through logic_ at the moment of the click, and the connection
    // ends with this window, its context object.
    const auto onClick = [this](MainControl button, void (MainWindowLogic::*handler)()) {
        connect(static_cast<QPushButton*>(Control(button)), &QPushButton::clicked, this,
                [this, handler] { (logic_.get()->*handler)(); });
    };
    onClick(MainControl::BrowseButton, &MainWindowLogic::OnBrowseDestination);
    onClick(MainControl::AddButton, &MainWindowLogic::OnAddFiles);
    onClick(MainControl::RemoveButton, &MainWindowLogic::OnRemoveSelected);
    onClick(MainControl::ConvertButton, &MainWindowLogic::OnConvert);
    onClick(MainControl::CloseButton, &MainWindowLogic::OnCloseButton);
    // The answer matters to the progress window's closeEvent: true makes it ignore the close and
    // stay open, false lets it close.
    progress_.SetStopHandler([this] { return logic_->OnStopRequested(); });
    // A click, Shift or Ctrl with a click, the arrow keys: the selection or the focus entry moves.
    const auto selectionChanged = [this] {
        if (logic_) logic_->OnSelectionChanged();
    };
    // Both signals are needed: Ctrl with a click can change the selection, and Ctrl with an arrow
    // key moves the current row without selecting. One click may raise both, so OnSelectionChanged
    // can run twice for it.
    connect(FileList(), &QListWidget::itemSelectionChanged, this, selectionChanged);
    connect(FileList(), &QListWidget::currentRowChanged, this, selectionChanged);
    // The session manager ends the program (log-off, shut-down) with the application's quit.
    QCoreApplication::instance()->installEventFilter(this);
}

// Creates one widget for each table row and files it in controls_ under its MainControl value. The
// accessors cast back without a check, so a row's kind must match the type its accessor expects.
// The group's row must stand before the rows marked inGroup, whose parent is looked up while the
// loop runs.
void MainWindow::BuildControls() {
    for (const ControlLayout& entry : kMainWindowControls) {
        QWidget* parent = entry.inGroup ? Control(MainControl::DestinationGroup) : this;
        const QString caption = Utf8Text(CaptionOf(entry, language_));
        QWidget* widget = nullptr;
        switch (entry.kind) {
            case ControlKind::Group: widget = new QGroupBox(caption, parent); break;
            case ControlKind::Choice: widget = new QRadioButton(caption, parent); break;
            case ControlKind::Edit: {
                auto* edit = new QLineEdit(parent);
                // Files dropped on the edit belong to the window's list, not into the edit's text.
                edit->setAcceptDrops(false);
                widget = edit;
                break;
            }
            case ControlKind::Button: widget = new QPushButton(caption, parent); break;
            case ControlKind::Label: widget = new QLabel(caption, parent); break;
            case ControlKind::List: {
                auto* list = new FileListWidget(parent);
                // Allows several entries at once, which is why selection is asked entry by entry
                // through ListSelected.
                list->setSelectionMode(QAbstractItemView::ExtendedSelection);
                widget = list;
                break;
            }
            case ControlKind::Preview: widget = new PreviewPane(parent); break;
            case ControlKind::StatusBar: {
                auto* bar = new QStatusBar(parent);
                bar->setSizeGripEnabled(false);
                PaintBackground(*bar, QtColour(kMainStatusBarBackground));
                // One simple text panel.
                statusPanel_ = new QLabel(bar);
                statusPanel_->setObjectName(QStringLiteral("statusText"));
                // The stretch of 1 lets the label take the whole width of the bar.
                bar->addWidget(statusPanel_, 1);
                widget = bar;
                break;
            }
        }
        widget->setObjectName(Utf8Text(entry.name));
        widget->setGeometry(entry.place.left, entry.place.top, entry.place.width, entry.place.height);
        if (entry.fontPixels != kWindowFontPixels) widget->setFont(GothicFont(entry.fontPixels));
        controls_[static_cast<std::size_t>(entry.control)] = widget;
    }
    // Done after the loop, when the button exists, so that a window starts with one destination
    // chosen.
    Choice(Destination::Desktop)->setChecked(true);
}

MainWindow::~MainWindow() {
    // The handler captures this window, and the progress window lives on after it; left in place,
    // a later stop would call into a destroyed object.
    progress_.SetStopHandler(nullptr);
    // The list may tell of its selection as it goes, after the logic.
    disconnect(FileList(), nullptr, this, nullptr);
}

// False means that the command-line run is over: main then returns the logic's exit status without
// showing the window.
bool MainWindow::Start(const std::vector<std::string>& arguments) { return logic_->Start(arguments); }

FileListWidget* MainWindow::FileList() const { return static_cast<FileListWidget*>(Control(MainControl::FileList)); }

QLineEdit* MainWindow::FolderEdit() const { return static_cast<QLineEdit*>(Control(MainControl::FolderEdit)); }

PreviewPane* MainWindow::Preview() const { return static_cast<PreviewPane*>(Control(MainControl::PreviewPane)); }

QRadioButton* MainWindow::Choice(Destination destination) const {
    return static_cast<QRadioButton*>(Control(ChoiceControlOf(destination)));
}

std::size_t MainWindow::ListCount() const { return static_cast<std::size_t>(FileList()->count()); }

// Reads the path from the item's data, not from its text, which may carry an outcome mark or have
// lost bytes on the way to QString. An index past the end gives an empty string.
std::string MainWindow::ListItem(std::size_t index) const {
    const QListWidgetItem* item = FileList()->item(static_cast<int>(index));
    return item ? FromByteArray(item->data(Qt::UserRole).toByteArray()) : std::string();
}

bool MainWindow::ListSelected(std::size_t index) const {
    const QListWidgetItem* item = FileList()->item(static_cast<int>(index));
    return item && item->isSelected();
}

// The path goes in twice, as text to show and as bytes under Qt::UserRole for ListItem to give
// back. The list owns the item from addItem on.
void MainWindow::ListAppend(const std::string& path) {
    auto* item = new QListWidgetItem(ToQString(path));
    item->setData(Qt::UserRole, ToByteArray(path));
    FileList()->addItem(item);
}

// takeItem ends the list's ownership, hence the delete; past the end it gives null, which delete
// accepts. Later entries move up by one, so several removals by index must run from the last to
// the first.
void MainWindow::ListRemove(std::size_t index) { delete FileList()->takeItem(static_cast<int>(index)); }

void MainWindow::ListClear() { FileList()->clear(); }

void MainWindow::SetListEntryOutcome(std::size_t index, const std::string& mark, const std::string& detail,
                                     bool failed) {
    QListWidgetItem* item = FileList()->item(static_cast<int>(index));
    if (!item) return;
    // Built from the stored path and not from the current text, so a second outcome replaces the
    // first mark instead of adding to it.
    item->setText(ToQString(ListEntryText(ListItem(index), mark)));
    item->setToolTip(ToQString(detail));
    // An empty QVariant takes the colour away again, and the entry falls back to the list's normal
    // text colour.
    item->setData(Qt::ForegroundRole, failed ? QVariant(QBrush(QtColour(kFailedEntryText))) : QVariant());
}

// Undoes the text, tooltip and colour that SetListEntryOutcome sets; a further property set there
// must be reset here as well.
void MainWindow::ClearListOutcomes() {
    for (int i = 0; i < FileList()->count(); ++i) {
        QListWidgetItem* item = FileList()->item(i);
        item->setText(ToQString(ListItem(static_cast<std::size_t>(i))));
        item->setToolTip(QString());
        item->setData(Qt::ForegroundRole, QVariant());
    }
}

void MainWindow::SetListHint(const std::string& text) { FileList()->SetHint(ToQString(text)); }

std::optional<std::size_t> MainWindow::ListFocusEntry() const {
    // Qt reports row -1 when no entry is current; that becomes an empty optional, while row 0 is a
    // real entry.
    const int row = FileList()->currentRow();
    return row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt;
}

void MainWindow::ShowPreview(const PreviewView& view) { Preview()->Show(view); }

// Works from other threads too. Even when called on the window's own thread the task waits for the
// event loop, so it does not run inside this call.
void MainWindow::PostToWindowThread(std::function<void()> task) {
    // Queued to this window's thread; dropped with the window if it goes first.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

// Empty when no button is checked, a state that CheckDestination can bring about.
std::optional<Destination> MainWindow::CheckedDestination() const {
    for (const Destination destination : kDestinations) {
        if (Choice(destination)->isChecked()) return destination;
    }
    return std::nullopt;
}

void MainWindow::CheckDestination(std::optional<Destination> choice) {
    if (choice) {
        Choice(*choice)->setChecked(true);
        return;
    }
    // An exclusive radio button refuses to be unchecked; the group may hold no choice at all.
    for (const Destination destination : kDestinations) {
        QRadioButton* button = Choice(destination);
        // Exclusivity is off just long enough for the button to accept false; without turning it
        // on again, later clicks would leave several choices checked.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

// While the edit still shows what SetFolderText put there, the original bytes are returned, so a
// path that QString cannot carry exactly comes back intact. Once the user has changed the text,
// the edit's own content is converted.
std::string MainWindow::FolderText() const {
    const QString text = FolderEdit()->text();
    return text == ToQString(folderBytes_) ? folderBytes_ : ToNative(text);
}

void MainWindow::SetFolderText(const std::string& text) {
    // Must be set together with the edit, since FolderText compares the two.
    folderBytes_ = text;
    FolderEdit()->setText(ToQString(text));
}

void MainWindow::SetStatusText(const std::string& text) {
    statusPanel_->setText(ToQString(text));
    // Draws at once, because the event loop may not get a turn while a file is being converted on
    // this thread.
    statusPanel_->repaint();
}

std::string MainWindow::StatusText() const { return ToNative(statusPanel_->text()); }

void MainWindow::FocusAddButton() { Control(MainControl::AddButton)->setFocus(Qt::OtherFocusReason); }

// In Qt x and y include the window frame but width and height do not. MoveMainWindow uses move,
// which counts the frame as well, so a position read here can be handed back unchanged.
WindowBounds MainWindow::MainWindowBounds() const { return WindowBounds{x(), y(), width(), height()}; }

void MainWindow::MoveMainWindow(std::int32_t left, std::int32_t top) { move(left, top); }

WindowBounds MainWindow::ProgressWindowBounds() const {
    return WindowBounds{progress_.x(), progress_.y(), progress_.width(), progress_.height()};
}

void MainWindow::SetProgressWindowBounds(const WindowBounds& bounds) {
    progress_.move(bounds.left, bounds.top);
    progress_.resize(bounds.width, bounds.height);
}

void MainWindow::ShowProgressWindow() { progress_.show(); }

void MainWindow::ClearProgressList() { progress_.List()->clear(); }

void MainWindow::AddProgressLine(const std::string& path) {
    progress_.List()->addItem(ToQString(path));
    // Making the new line current lets Qt scroll the list down to it.
    progress_.List()->setCurrentRow(progress_.List()->count() - 1);
}

void MainWindow::HideProgressWindow() { progress_.hide(); }

// Enter means Yes through the default button; Escape or closing the box means No. The call returns
// after the answer, but exec handles events meanwhile, so other handlers of the window can run
// during it.
bool MainWindow::AskYesNo(const std::string& caption, const std::string& question) {
    QMessageBox box(QMessageBox::Question, ToQString(caption), ToQString(question), QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("confirmationBox"));
    QPushButton* yes = box.addButton(Utf8Text(kYesCaption), QMessageBox::YesRole);
    QPushButton* no = box.addButton(Utf8Text(kNoCaption), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void MainWindow::ShowMessage(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, ToQString(caption), ToQString(text), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}

// Filter indices count from 1 in both the request and the result. Cancelling gives no value, and
// chosen files come back as native path bytes.
std::optional<AddDialogResult> MainWindow::ChooseFilesToAdd(const AddDialogRequest& request) {
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("addDialog"));
    // Qt's own dialog behaves the same on every platform and in the offscreen tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    QStringList filters;
    for (const auto& entry : request.filters) filters << QtNameFilter(entry);
    dialog.setNameFilters(filters);
    // Index 2 picks filters[1]; an index outside the list yields an empty string here, not an
    // access past the end.
    dialog.selectNameFilter(filters.value(request.filterIndex - 1));
    if (!request.initialFolder.empty()) dialog.setDirectory(ToQString(request.initialFolder));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    AddDialogResult result;
    for (const QString& file : dialog.selectedFiles()) result.files.push_back(ToNative(file));
    // indexOf gives -1 for a filter not in the list, so 0 tells the caller that none matched.
    result.filterIndex = static_cast<std::int32_t>(filters.indexOf(dialog.selectedNameFilter()) + 1);
    return result;
}

// A cancelled dialog and an empty selection both come back as no value.
std::optional<std::string> MainWindow::ChooseFolder(const std::string& title, const std::string& initialFolder) {
    QFileDialog dialog(this, ToQString(title), ToQString(initialFolder));
    dialog.setObjectName(QStringLiteral("folderDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return ToNative(chosen.first());
}

void MainWindow::AcceptDroppedFiles(bool accept) { setAcceptDrops(accept); }

void MainWindow::RequestClose() { close(); }

// Handles waiting events in the middle of the caller's work: a click on the stop button or a close
// request can enter the logic again before this returns.
void MainWindow::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void MainWindow::ProcessMessagesWhileWaiting() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Keeps the pause from spinning a core at full load; well under the pause's own length.
    QThread::msleep(1);
}

// Milliseconds since construction, cut to 32 bits: the count wraps to 0 after 4294967296 ms, about
// 49.7 days, so compare times by unsigned subtraction.
std::uint32_t MainWindow::TickCount() const { return static_cast<std::uint32_t>(ticks_.elapsed()); }

bool MainWindow::TakeEscapePress() { return escape_.TakePress(); }

// On a quit without a prior close the logic gets OnSessionEnd, with no OnCloseRequested to refuse
// it. closed_ then lets a later close event through without running OnClose. The event itself is
// passed on.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The quit that follows the window's own close finds it closed already.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit && !closed_) {
        logic_->OnSessionEnd();
        closed_ = true;
    }
    return QWidget::eventFilter(watched, event);
}

// OnCloseRequested may refuse, and the window stays open. Otherwise OnClose runs and closed_ is
// set, so that neither a second close event nor the quit that follows ends the logic again.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (!logic_->OnCloseRequested()) {
        event->ignore();
        return;
    }
    logic_->OnClose();
    closed_ = true;
    event->accept();
}

// Looks only for the presence of URLs; whether each one is a local file is settled in dropEvent.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> names;
    for (const QUrl& url : event->mimeData()->urls()) {
        // Only local files have a name; anything else arrives as an empty name and is skipped.
        names.push_back(url.isLocalFile() ? ToNative(url.toLocalFile()) : std::string());
    }
    event->acceptProposedAction();
    logic_->OnFilesDropped(names);
}

}  // namespace morvane
