// The Qt window, offscreen, held to the controls' contract (window/main_window_controls_contract.h).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <filesystem>

#include "drawing_qt/offscreen_application.h"
#include "qt/file_list_widget.h"
#include "qt/main_window.h"
#include "qt/native_text.h"
#include "qt/preview_pane.h"
#include "qt/progress_window.h"
#include "qt_driver.h"
#include "support/scratch_folder.h"
#include "window/main_window_controls_contract.h"

namespace morvane::testing {
namespace {

// Adapts the real main window to the typed contract suite, which drives whichever window type it
// is given through these methods. Actions go in as a user's would, as clicks, keys and selection
// changes, and the readers take what the widgets then show and convert it to native strings. Each
// instance opens its own main window over a hidden progress window, with its settings path in a
// scratch folder, and waits until it is active, since keyboard focus is part of what is checked.
class QtWindow {
public:
    QtWindow() {
        main_.Start({});
        main_.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main_));
    }
    MainWindowControls& Controls() { return main_; }

    // Changes the selection without moving the current row; FocusEntry does the reverse, so the
    // contract can tell the two apart.
    void SelectEntry(std::size_t index, bool selected) { Item(index)->setSelected(selected); }
    void FocusEntry(std::size_t index) {
        // NoUpdate moves the current row alone; the plain setCurrentRow would select the entry as
        // well.
        List()->setCurrentRow(static_cast<int>(index), QItemSelectionModel::NoUpdate);
    }
    void ClickChoice(Destination destination) { QTest::mouseClick(Choice(destination), Qt::LeftButton); }
    void TypeFolder(const std::string& text) {
        // The typed keys replace the selected text; without this they would be added to what the
        // edit already holds.
        Edit()->selectAll();
        QTest::keyClicks(Edit(), ToQString(text));
    }
    // Press and release are separate events, so a test can look at the window while the key is
    // still down.
    void PressEscape() { QTest::sendKeyEvent(QTest::Press, &main_, Qt::Key_Escape, QString(), Qt::NoModifier); }
    void ReleaseEscape() { QTest::sendKeyEvent(QTest::Release, &main_, Qt::Key_Escape, QString(), Qt::NoModifier); }

    std::string EntryText(std::size_t index) const { return ToNative(Item(index)->text()); }
    std::string EntryTooltip(std::size_t index) const { return ToNative(Item(index)->toolTip()); }
    bool EntryInRed(std::size_t index) const {
        const QListWidgetItem* item = Item(index);
        const QColor red(kFailedEntryText.red, kFailedEntryText.green, kFailedEntryText.blue);
        // An item with no colour of its own has no valid ForegroundRole data, so the first check
        // tells a colour that was set from the default.
        return item->data(Qt::ForegroundRole).isValid() && item->foreground().color() == red;
    }
    std::string ListHint() const { return ToNative(static_cast<FileListWidget*>(List())->Hint()); }
    bool ChoiceChecked(Destination destination) const { return Choice(destination)->isChecked(); }
    std::string ShownFolder() const { return ToNative(Edit()->text()); }
    std::string ShownStatus() const { return ToNative(main_.findChild<QLabel*>(QStringLiteral("statusText"))->text()); }
    bool AddButtonFocused() const { return main_.Control(MainControl::AddButton)->hasFocus(); }
    PreviewView ShownPreview() const {
        return static_cast<PreviewPane*>(main_.Control(MainControl::PreviewPane))->Shown();
    }
    bool AcceptsDrops() const { return main_.acceptDrops(); }
    bool ProgressShown() const { return progress_.isVisible(); }
    std::vector<std::string> ProgressLines() const {
        std::vector<std::string> lines;
        lines.reserve(static_cast<std::size_t>(progress_.List()->count()));
        for (int i = 0; i < progress_.List()->count(); ++i)
            lines.push_back(ToNative(progress_.List()->item(i)->text()));
        return lines;
    }
    std::optional<std::size_t> ProgressSelection() const {
        const int row = progress_.List()->currentRow();
        // Qt keeps the current row apart from the selection, so a row counts here only when it is
        // both. With no current row currentRow() is -1.
        if (row < 0 || !progress_.List()->item(row)->isSelected()) return std::nullopt;
        return static_cast<std::size_t>(row);
    }
    bool Closed() const { return !main_.isVisible(); }

    ShownBox AnswerNextBox(bool yes, const std::function<void()>& call) {
        ShownBox shown;
        // Set up before call() runs, because the box blocks inside call() until it is answered. If
        // no message box appears, the returned ShownBox keeps its initial values.
        AnswerNextModal(&main_, [&shown, yes](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            shown.caption = ToNative(box->windowTitle());
            shown.text = ToNative(box->text());
            shown.question = box->icon() == QMessageBox::Question;
            QAbstractButton* answer = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                shown.buttons.push_back(ToNative(button->text()));
                const QMessageBox::ButtonRole role = box->buttonRole(button);
                const bool yesButton = role == QMessageBox::YesRole || role == QMessageBox::AcceptRole;
                // The first button is taken as a fallback and a button of the wanted kind replaces
                // it. With Yes and No and yes false, Yes is held until No matches; a lone OK is
                // clicked either way.
                if (yesButton == yes || !answer) answer = button;
            }
            if (answer) answer->click();
        });
        call();
        return shown;
    }

private:
    QListWidget* List() const { return static_cast<QListWidget*>(main_.Control(MainControl::FileList)); }
    QListWidgetItem* Item(std::size_t index) const { return List()->item(static_cast<int>(index)); }
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(main_.Control(MainControl::FolderEdit)); }
    QRadioButton* Choice(Destination destination) const {
        return static_cast<QRadioButton*>(main_.Control(ChoiceControlOf(destination)));
    }

    // Members are built in this order and destroyed in reverse: main_ takes progress_ and paths
    // from scratch_, so both must come before it.
    ScratchFolder scratch_;
    ProgressWindow progress_;
    MainWindow main_{progress_, scratch_ / "morvane", scratch_ / "morvane.dat"};
};

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, MainWindowControlsContract, QtWindow);

}  // namespace
}  // namespace morvane::testing

// The platform variable has to be set before the QApplication is built, which is when Qt reads it,
// so this program has its own main.
int main(int argc, char** argv) {
    // Offscreen unless told otherwise, also when the build lists the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const morvane::PrivateRuntimeFolder runtime;  // where the environment names none
    const QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
