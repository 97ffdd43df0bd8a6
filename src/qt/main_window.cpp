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

#include "qt/native_text.h"
#include "qt/progress_window.h"
#include "qt/window_style.h"
#include "window/main_window_logic.h"

namespace morvane {
namespace {

template <typename Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// Qt reads a filter's patterns from the parentheses at the end of its text; descriptions that do
// not already show their patterns get them appended.
QString QtNameFilter(const std::pair<std::string, std::string>& entry) {
    QString description = ToQString(entry.first);
    QString patterns = ToQString(entry.second);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')'))) return description;
    return description + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

}  // namespace

MainWindow::MainWindow(ProgressWindow& progress, const std::filesystem::path& executable,
                       const std::filesystem::path& settingsFile)
    : progress_(progress) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Morvane 図形に曲線属性追加 Ver.1.01"));
    // Single fixed border: system menu and minimise box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(436, 300);
    move(192, 107);
    setFont(GothicFont(13));
    PaintBackground(*this, kMainBackground);

    GroupBox1 = Place(new QGroupBox(QStringLiteral("保存先(&S)"), this), "GroupBox1", 0, 0, 433, 65);
    RadioButton1 = Place(new QRadioButton(QStringLiteral("デスクトップ"), GroupBox1), "RadioButton1", 8, 16, 113, 17);
    RadioButton2 =
        Place(new QRadioButton(QStringLiteral("マイドキュメント"), GroupBox1), "RadioButton2", 120, 16, 137, 17);
    RadioButton3 =
        Place(new QRadioButton(QStringLiteral("元ファイルのフォルダ"), GroupBox1), "RadioButton3", 256, 16, 169, 17);
    RadioButton4 = Place(new QRadioButton(QStringLiteral("指定フォルダ"), GroupBox1), "RadioButton4", 8, 40, 113, 17);
    RadioButton1->setChecked(true);
    Edit1 = Place(new QLineEdit(GroupBox1), "Edit1", 120, 36, 273, 21);
    // Files dropped on the edit belong to the window's list, not into the edit's text.
    Edit1->setAcceptDrops(false);
    Button1 = Place(new QPushButton(QStringLiteral("参照"), GroupBox1), "Button1", 392, 36, 35, 22);
    Button1->setFont(GothicFont(11));

    Label1 = Place(new QLabel(QStringLiteral("変換元ファイル一覧"), this), "Label1", 8, 72, 117, 13);
    ListBox1 = Place(new QListWidget(this), "ListBox1", 0, 88, 393, 161);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Button2 = Place(new QPushButton(QStringLiteral("追加"), this), "Button2", 392, 88, 43, 25);
    Button3 = Place(new QPushButton(QStringLiteral("削除"), this), "Button3", 392, 120, 43, 25);
    Button4 = Place(new QPushButton(QStringLiteral("変換(&R)"), this), "Button4", 144, 248, 145, 33);
    Button4->setFont(GothicFont(16));
    Button5 = Place(new QPushButton(QStringLiteral("閉じる(&X)"), this), "Button5", 344, 252, 91, 25);

    StatusBar1 = Place(new QStatusBar(this), "StatusBar1", 0, 281, 436, 19);
    StatusBar1->setSizeGripEnabled(false);
    PaintBackground(*StatusBar1, kSkyBlue);
    // One simple text panel.
    statusPanel_ = new QLabel(StatusBar1);
    statusPanel_->setObjectName(QStringLiteral("StatusPanel"));
    StatusBar1->addWidget(statusPanel_, 1);

    ticks_.start();
    logic_ = std::make_unique<MainWindowLogic>(*this, executable, settingsFile);

    connect(Button1, &QPushButton::clicked, this, [this] { logic_->Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { logic_->Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { logic_->Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { logic_->Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { logic_->Button5Click(); });
}

MainWindow::~MainWindow() = default;

bool MainWindow::Start(const std::vector<std::string>& arguments) {
    logic_->FormShow(arguments);
    return !closed_;
}

std::size_t MainWindow::ListCount() const { return static_cast<std::size_t>(ListBox1->count()); }

std::string MainWindow::ListItem(std::size_t index) const {
    const QListWidgetItem* item = ListBox1->item(static_cast<int>(index));
    return item ? FromByteArray(item->data(Qt::UserRole).toByteArray()) : std::string();
}

bool MainWindow::ListSelected(std::size_t index) const {
    const QListWidgetItem* item = ListBox1->item(static_cast<int>(index));
    return item && item->isSelected();
}

void MainWindow::ListAppend(const std::string& path) {
    auto* item = new QListWidgetItem(ToQString(path));
    item->setData(Qt::UserRole, ToByteArray(path));
    ListBox1->addItem(item);
}

void MainWindow::ListRemove(std::size_t index) { delete ListBox1->takeItem(static_cast<int>(index)); }

void MainWindow::ListClear() { ListBox1->clear(); }

QRadioButton* MainWindow::Destination(int number) const {
    switch (number) {
        case 1: return RadioButton1;
        case 2: return RadioButton2;
        case 3: return RadioButton3;
        case 4: return RadioButton4;
        default: return nullptr;
    }
}

bool MainWindow::DestinationChecked(int number) const {
    const QRadioButton* button = Destination(number);
    return button && button->isChecked();
}

void MainWindow::SetDestinationChecked(int number, bool checked) {
    QRadioButton* button = Destination(number);
    if (!button) return;
    if (checked) {
        button->setChecked(true);
        return;
    }
    // An exclusive radio button refuses to be unchecked; the group may hold no choice at all.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

std::string MainWindow::FolderText() const {
    const QString text = Edit1->text();
    return text == ToQString(folderBytes_) ? folderBytes_ : ToNative(text);
}

void MainWindow::SetFolderText(const std::string& text) {
    folderBytes_ = text;
    Edit1->setText(ToQString(text));
}

void MainWindow::SetStatusText(const std::string& text) {
    statusPanel_->setText(ToQString(text));
    statusPanel_->repaint();
}

std::string MainWindow::StatusText() const { return ToNative(statusPanel_->text()); }

void MainWindow::FocusAddButton() { Button2->setFocus(Qt::OtherFocusReason); }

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

void MainWindow::ClearProgressList() { progress_.ListBox1->clear(); }

void MainWindow::AddProgressLine(const std::string& path) {
    progress_.ListBox1->addItem(ToQString(path));
    progress_.ListBox1->setCurrentRow(progress_.ListBox1->count() - 1);
}

void MainWindow::HideProgressWindow() { progress_.hide(); }

bool MainWindow::AskYesNo(const std::string& caption, const std::string& question) {
    QMessageBox box(QMessageBox::Question, ToQString(caption), ToQString(question), QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("ConfirmationBox"));
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<AddDialogResult> MainWindow::ChooseFilesToAdd(const AddDialogRequest& request) {
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    // Qt's own dialog behaves the same on every platform and in the offscreen tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    QStringList filters;
    for (const auto& entry : request.filters) filters << QtNameFilter(entry);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) {
        const qsizetype index =
            request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex - 1 : 0;
        dialog.selectNameFilter(filters.at(index));
    }
    if (!request.initialFolder.empty()) dialog.setDirectory(ToQString(request.initialFolder));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    AddDialogResult result;
    for (const QString& file : dialog.selectedFiles()) result.files.push_back(ToNative(file));
    result.filterIndex = static_cast<std::int32_t>(filters.indexOf(dialog.selectedNameFilter()) + 1);
    if (result.filterIndex < 1) result.filterIndex = 1;
    return result;
}

std::optional<std::string> MainWindow::ChooseFolder(const std::string& title, const std::string& initialFolder) {
    QFileDialog dialog(this, ToQString(title), ToQString(initialFolder));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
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

void MainWindow::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void MainWindow::ProcessMessagesWhileWaiting() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Keeps the pause from spinning a core at full load; well under the pause's own length.
    QThread::msleep(1);
}

std::uint32_t MainWindow::TickCount() const { return static_cast<std::uint32_t>(ticks_.elapsed()); }

bool MainWindow::EscapeHeld() const { return escape_.Held(); }

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!logic_->FormCloseQuery()) {
        event->ignore();
        return;
    }
    logic_->FormClose();
    closed_ = true;
    event->accept();
}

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
    logic_->DropFiles(names);
}

}  // namespace morvane
