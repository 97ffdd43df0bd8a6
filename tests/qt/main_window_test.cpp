// The Qt window, offscreen, in what is its own: its controls as built from the layout table, the
// painting of the list and the preview pane, the buttons, Qt's dialogs answered from a timer,
// drops, the close, Escape and the stop button during a run, the application's quit, and the real
// `morvane` program in command-line mode. What each control does for the logic is the controls'
// contract (controls_contract_test.cpp); what the logic decides is tested on the fake window.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>

#include "qt/file_list_widget.h"
#include "qt/main_window.h"
#include "qt/preview_pane.h"
#include "qt/progress_window.h"
#include "qt/qt_translations.h"
#include "qt_driver.h"
#include "run/settings_file.h"
#include "support/figure_fixture.h"
#include "support/scratch_folder.h"
#include "window/main_window_logic.h"

namespace morvane::testing {
namespace {

// Runs the real pair of windows through Qt Test. Each test gets a new scratch folder from init,
// opens its windows through the helpers below, acts on the widgets and then checks widgets, output
// files and the saved settings. Dialogs and conversion runs block the caller, so those tests first
// register a callback, then make the blocking call, and check what the callback recorded once it
// returns. These lookups fetch a control by its id and cast it without a check, so the id must
// belong to that widget class.
QPushButton* Button(MainWindow& window, MainControl button) {
    return static_cast<QPushButton*>(window.Control(button));
}
QRadioButton* Choice(MainWindow& window, Destination destination) {
    return static_cast<QRadioButton*>(window.Control(ChoiceControlOf(destination)));
}
QLineEdit* FolderEdit(MainWindow& window) { return static_cast<QLineEdit*>(window.Control(MainControl::FolderEdit)); }
QListWidget* FileList(MainWindow& window) { return static_cast<QListWidget*>(window.Control(MainControl::FileList)); }

}  // namespace

// Qt Test runs every private slot except init and cleanup as a test of its own, all on one object,
// so whatever a test leaves in the members has to be rebuilt by init.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // The windows in Japanese unless a test asks for another language.
    struct Window {
        // The settings file sits in bin beside the program path, and the tests look for it there
        // as bin/morvane.dat.
        Window(const ScratchFolder& scratch, Language language)
            : progress(language),
              main(progress, scratch / "bin" / "morvane", scratch / "bin" / "morvane.dat", language) {}
        // Must stay declared before main, which is built with a reference to it and is destroyed
        // first.
        ProgressWindow progress;
        MainWindow main;
    };

    // Held by pointer so that init and cleanup can replace the folder between tests on the same
    // object.
    std::unique_ptr<ScratchFolder> scratch_;
    // The output folder with a trailing slash, so a test can append a file name directly: out_ +
    // "a.jws".
    std::string out_;

    std::unique_ptr<Window> OpenWindow(Language language = Language::Japanese) {
        auto window = std::make_unique<Window>(*scratch_, language);
        // Start returns whether the main window is to be shown. Given no files it does not convert
        // anything, and the window opens.
        if (window->main.Start({})) window->main.show();
        return window;
    }
    void TypeDestination(Window& window) {
        // The typed folder is used only as the destination when this choice is checked, so both
        // the choice and the text are set.
        Choice(window.main, Destination::TypedFolder)->setChecked(true);
        FolderEdit(window.main)->setText(QString::fromStdString(out_));
    }
    // Open, with the out folder typed and these figures listed, ready for a run.
    std::unique_ptr<Window> OpenWindowWithFigures(std::initializer_list<const char*> names) {
        auto window = OpenWindow();
        TypeDestination(*window);
        // Each figure is written to the in folder before it is listed, so the entries name files
        // that exist.
        for (const char* name : names) window->main.ListAppend(Figure(name));
        return window;
    }
    std::string Figure(const std::string& name) { return WriteFigure(*scratch_ / "in" / name); }
    bool Exists(const std::filesystem::path& path) { return std::filesystem::exists(path); }

private slots:  // NOLINT(readability-redundant-access-specifiers): "slots" is Qt's, for its moc
    // Qt Test calls this before every test. Only bin and out are made here; a test that puts files
    // in the in folder by other means than the helpers has to create it.
    void init() {
        scratch_ = std::make_unique<ScratchFolder>();
        std::filesystem::create_directories(scratch_->path() / "bin");
        out_ = MakeFolder(*scratch_ / "out") + "/";
    }
    // Runs after every test, failed ones too. The windows are locals of the test and already gone,
    // so nothing of theirs still uses the folder.
    void cleanup() { scratch_.reset(); }

    // The classic 436 x 300 layout and the preview pane to its right.
    void windowIsFixedAt684By300ClientPixels() {
        auto window = OpenWindow();
        MainWindow& form = window->main;
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), QSize(684, 300));
        QCOMPARE(form.minimumSize(), QSize(684, 300));
        QCOMPARE(form.maximumSize(), QSize(684, 300));
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        // Minimum and maximum are equal, so Qt clamps this request back to 684 x 300.
        form.resize(800, 400);
        QCOMPARE(form.size(), QSize(684, 300));
        QCOMPARE(form.objectName(), QStringLiteral("mainWindow"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Morvane 図形に曲線属性追加 Ver.1.01"));
        QCOMPARE(form.pos(), QPoint(192, 107));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(189, 216, 244));
    }

    // Every control of the layout table as it is built: its name, caption, place and font.
    void controlsCarryTheTableCaptionsPlacesAndFonts() {
        auto window = OpenWindow();
        MainWindow& form = window->main;
        for (const ControlLayout& entry : kMainWindowControls) {
            // The table's name is passed with its length, so the conversion does not rely on a
            // terminating zero.
            const QString name = QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
            auto* widget = form.findChild<QWidget*>(name);
            QVERIFY2(widget, qPrintable(name));
            // The object name and the control id must lead to the same widget, since tests and
            // window code use either.
            QCOMPARE(widget, form.Control(entry.control));
            QCOMPARE(widget->geometry(),
                     QRect(entry.place.left, entry.place.top, entry.place.width, entry.place.height));
            // Each widget class keeps its caption in a different property. A widget of none of
            // these classes leaves the string empty, and the table must then give an empty caption
            // too.
            QString caption;
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) caption = button->text();
            if (auto* group = qobject_cast<QGroupBox*>(widget)) caption = group->title();
            if (auto* label = qobject_cast<QLabel*>(widget)) caption = label->text();
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) caption = edit->text();
            QCOMPARE(caption, QString::fromStdString(CaptionOf(entry, Language::Japanese)));
            QCOMPARE(widget->font().pixelSize(), entry.fontPixels);
        }
        QVERIFY(Choice(form, Destination::Desktop)->isChecked());
        QCOMPARE(FileList(form)->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(static_cast<QStatusBar*>(form.Control(MainControl::StatusBar))->palette().color(QPalette::Window),
                 QColor(166, 202, 240));
        QCOMPARE(form.font().pixelSize(), 13);
        // The MS face or an installed Japanese Gothic face in its place.
        const QString family = QFontInfo(form.font()).family();
        QVERIFY2(family.contains(QStringLiteral("Gothic")) || family.contains(QStringLiteral("ゴシック")) ||
                     family.contains(QStringLiteral("CJK")),
                 qPrintable(family));

        // The progress window exists from the start with its own geometry and colours, but stays
        // hidden until a run.
        ProgressWindow& progress = window->progress;
        QCOMPARE(progress.objectName(), QStringLiteral("progressWindow"));
        QCOMPARE(progress.windowTitle(), QStringLiteral("変換処理"));
        QCOMPARE(progress.geometry(), QRect(194, 107, 416, 219));
        QVERIFY(!progress.isVisible());
        QCOMPARE(progress.palette().color(QPalette::Window), QColor(192, 220, 192));
        QCOMPARE(
            progress.findChild<QStatusBar*>(QStringLiteral("progressStatusBar"))->palette().color(QPalette::Window),
            QColor(145, 193, 145));
    }

    // Qt's own file dialog: the filters with their patterns shown, the one asked for selected, the
    // chosen files in the dialog's order and the filter in use when confirmed.
    void theAddDialogShowsTheRequestAndReturnsTheChoice() {
        auto window = OpenWindow();
        const std::string a = Figure("a.jws");
        const std::string b = Figure("b.jwk");
        AddDialogRequest request;
        request.initialFolder = (scratch_->path() / "in").string();
        // The first name already shows its pattern and is kept as it is. The second does not, so
        // the dialog gets "figures (*jwk *.jws)", with the semicolon turned into the space Qt
        // expects.
        request.filters = {{"JW_CAD 図形ファイル(*.jwk)", "*.jwk"}, {"figures", "*jwk;*.jws"}};
        // Filter indexes count from 1: 2 asks for the second filter, filters.value(1), and the 1
        // that comes back stands for filters.value(0).
        request.filterIndex = 2;
        QStringList filters;
        QString selected;
        QString folder;
        // Runs while ChooseFilesToAdd is blocked in the dialog. A failing QVERIFY or QCOMPARE in
        // here leaves only this lambda, so the values are copied out and compared after the call.
        AnswerNextModal(&window->main, [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QStringLiteral("addDialog"));
            filters = dialog->nameFilters();
            selected = dialog->selectedNameFilter();
            folder = dialog->directory().absolutePath();
            // Switches away from the filter asked for, so the index in the result has to come from
            // the dialog and not from the request.
            dialog->selectNameFilter(filters.value(0));
            // Typed into the name field: selectFile would race the dialog's folder model.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            // Quoted names separated by a space are how the dialog takes several files. b stands
            // before a on purpose: the result must keep this order and not sort it.
            name->setText(QStringLiteral("\"b.jwk\" \"a.jws\""));
            // QFileDialog declares accept as protected, but it is public in QDialog; through the
            // cast the virtual call still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        });
        const std::optional<AddDialogResult> result = window->main.ChooseFilesToAdd(request);

        QCOMPARE(filters,
                 (QStringList{QStringLiteral("JW_CAD 図形ファイル(*.jwk)"), QStringLiteral("figures (*jwk *.jws)")}));
        QCOMPARE(selected, filters.value(1));
        QCOMPARE(folder.toStdString(), request.initialFolder);
        QVERIFY(result);
        QCOMPARE(result->files, (std::vector<std::string>{b, a}));
        QCOMPARE(result->filterIndex, 1);
    }

    // Each button reaches its handler: the dialogs open, the selected entries go, the window closes.
    void theButtonsReachTheirHandlers() {
        auto window = OpenWindow();
        MainWindow& form = window->main;
        struct Case {
            MainControl button;
            QString opens;
        };
        // The convert button asks for confirmation only when something is listed; with an empty
        // list it just sets a status text.
        form.ListAppend(Figure("a.jws"));
        for (const Case& c : {Case{MainControl::AddButton, QStringLiteral("addDialog")},
                              Case{MainControl::BrowseButton, QStringLiteral("folderDialog")},
                              Case{MainControl::ConvertButton, QStringLiteral("confirmationBox")}}) {
            QString opened;
            // Registered before the click, because the click does not return until the dialog is
            // closed. Rejecting it leaves the list as it was for the next case.
            AnswerNextModal(&form, [&opened](QWidget* modal) {
                opened = modal->objectName();
                static_cast<QDialog*>(modal)->reject();
            });
            QTest::mouseClick(Button(form, c.button), Qt::LeftButton);
            QCOMPARE(opened, c.opens);
        }
        QVERIFY(!Exists(out_ + "a.jws"));

        // The list is now a.jws, first.jws, second.jws. Taking out rows 0 and 2 must leave
        // first.jws; a removal that went on using row 2 after row 0 had gone would miss
        // second.jws, by then at row 1.
        for (const char* name : {"first.jws", "second.jws"}) form.ListAppend(name);
        FileList(form)->item(0)->setSelected(true);
        FileList(form)->item(2)->setSelected(true);
        QTest::mouseClick(Button(form, MainControl::RemoveButton), Qt::LeftButton);
        QCOMPARE(form.ListCount(), std::size_t{1});
        QCOMPARE(form.ListItem(0), std::string("first.jws"));

        QTest::mouseClick(Button(form, MainControl::CloseButton), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        // Closing the window is what writes the settings file, so its presence shows that the
        // button went through the full close.
        QVERIFY(Exists(scratch_->path() / "bin/morvane.dat"));
    }

    // Under another language the window's own texts are English; its fixed captions and status
    // texts read as they always do.
    void anEnglishWindowSaysItsOwnTextsInEnglishAndKeepsTheFixedOnes() {
        auto window = OpenWindow(Language::English);
        MainWindow& form = window->main;
        QCOMPARE(static_cast<QLabel*>(form.Control(MainControl::PreviewLabel))->text(), QStringLiteral("Preview"));
        QCOMPARE(window->progress.StopButton()->text(), QStringLiteral("Stop"));
        QCOMPARE(static_cast<FileListWidget*>(FileList(form))->Hint(),
                 QStringLiteral("Drop figure files or folders here"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Morvane 図形に曲線属性追加 Ver.1.01"));
        QCOMPARE(Button(form, MainControl::ConvertButton)->text(), QStringLiteral("変換(&R)"));
        QCOMPARE(window->progress.windowTitle(), QStringLiteral("変換処理"));
        // The list is empty, so this click opens no box that would need an answer, and the message
        // goes to the status bar.
        QTest::mouseClick(Button(form, MainControl::ConvertButton), Qt::LeftButton);
        QCOMPARE(form.StatusText(), std::string("変換するファイルを指定して下さい"));
    }

    // The hint is painted and not a widget, so it can be checked only by looking at the pixels.
    void theEmptyListShowsWhereFilesCanBeDropped() {
        auto window = OpenWindow();
        MainWindow& form = window->main;
        auto* list = static_cast<FileListWidget*>(FileList(form));
        // Gray text in the middle of the empty list, gone once an entry is there.
        const auto grayPixels = [list] {
            // Only the middle third is counted, where the hint stands; at a height of 150 that is
            // rows 50 to 99. The first entry's text, at the top, stays out of the count.
            const QImage image = list->viewport()->grab().toImage();
            int count = 0;
            for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    // A pixel is gray when red is under 200 and green and blue are each within 16
                    // of it: (128, 128, 128) counts, the white background does not.
                    if (pixel.red() < 200 && qAbs(pixel.red() - pixel.green()) < 16 &&
                        qAbs(pixel.red() - pixel.blue()) < 16)
                        ++count;
                }
            }
            return count;
        };
        QVERIFY(grayPixels() > 50);
        form.ListAppend(Figure("a.jws"));
        QCOMPARE(grayPixels(), 0);
        // Emptying the list has to bring the hint back, so it depends on the current count and not
        // on whether anything was ever listed.
        form.ListClear();
        QVERIFY(grayPixels() > 50);
    }

    // A click on an entry: its figure in the pane, read and drawn away from the window's thread;
    // for a file that is no figure, the reason in red.
    void theSelectedEntryShowsItsFigureOrWhyThereIsNone() {
        auto window = OpenWindow();
        MainWindow& form = window->main;
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* pane = static_cast<PreviewPane*>(form.Control(MainControl::PreviewPane));
        QCOMPARE(pane->Shown().state, PreviewState::Nothing);
        const std::string door = (*scratch_ / "in" / "door.jws").string();
        // copy_file does not create missing folders, and init does not make this one.
        std::filesystem::create_directories(scratch_->path() / "in");
        std::filesystem::copy_file(MORVANE_EXAMPLES "/door-v420.jws", door);
        form.ListAppend(door);
        const std::string notes = WriteTextFile(*scratch_ / "in" / "notes.jws", "a text, no figure");
        form.ListAppend(notes);
        // What the pane holds inside its frame: pixels that are not white, and red ones.
        const auto ink = [pane](bool red) {
            // contentsRect leaves out the pane's frame, whose pixels would otherwise count as ink.
            const QImage image = pane->grab(pane->contentsRect()).toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    const bool white = pixel.red() > 250 && pixel.green() > 250 && pixel.blue() > 250;
                    const bool isRed = pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100;
                    // With red true only clearly red pixels count, otherwise every pixel that is
                    // not near white. One helper thus serves both the figure and the error text.
                    count += (red ? isRed : !white) ? 1 : 0;
                }
            }
            return count;
        };
        QCOMPARE(ink(true), 0);

        // An item view takes its mouse events on the viewport, and visualItemRect gives viewport
        // coordinates, so the click lands in the middle of the first row.
        QTest::mouseClick(FileList(form)->viewport(), Qt::LeftButton, {},
                          FileList(form)->visualItemRect(FileList(form)->item(0)).center());
        // The figure arrives from another thread. The macro keeps processing events while it
        // polls, up to 10 seconds; a plain compare would look before the result was delivered.
        QTRY_COMPARE_WITH_TIMEOUT(pane->Shown().state, PreviewState::Figure, 10000);
        QCOMPARE(pane->Shown().path, door);
        QVERIFY2(ink(false) > 300, "the door's lines, arc and solid");

        // This selects the second entry without the mouse, so the pane is shown to follow the
        // selection and not the click.
        FileList(form)->setCurrentRow(1);
        QTRY_COMPARE_WITH_TIMEOUT(pane->Shown().state, PreviewState::Unreadable, 10000);
        QVERIFY2(ink(true) > 30, "the reason in red");

        // Clears the selection but leaves row 1 current, so the pane must go by the selection. It
        // empties at once, without a wait, since there is nothing to read.
        FileList(form)->clearSelection();
        QCOMPARE(pane->Shown().state, PreviewState::Nothing);
        QCOMPARE(ink(true), 0);
    }

    void qtsOwnDialogsSpeakJapaneseUnderAJapaneseLocale() {
        const QByteArray previous = qgetenv("LC_ALL");
        // The Japanese locale is needed only while the translator is chosen and loaded. The old
        // value goes back before any check can leave the test.
        qputenv("LC_ALL", "ja_JP.UTF-8");
        QTranslator* translator = InstallJapaneseQtTranslations(*QCoreApplication::instance());
        qputenv("LC_ALL", previous);
        QVERIFY2(translator, "qtbase_ja.qm (qt6-translations-l10n) is missing");
        auto window = OpenWindow();
        QStringList addButtons;
        QStringList folderButtons;
        // Serves one dialog per call, so it is called again before each click. The captions are
        // read while the dialog is open, then it is rejected.
        const auto answerWith = [&](QStringList& captions) {
            AnswerNextModal(&window->main, [&captions](QWidget* modal) {
                for (QPushButton* button : modal->findChildren<QPushButton*>()) {
                    // A file dialog may also own buttons it does not show, and their captions
                    // would say nothing about what the user sees.
                    if (button->isVisible()) captions << button->text();
                }
                static_cast<QDialog*>(modal)->reject();
            });
        };
        answerWith(addButtons);
        QTest::mouseClick(Button(window->main, MainControl::AddButton), Qt::LeftButton);
        answerWith(folderButtons);
        QTest::mouseClick(Button(window->main, MainControl::BrowseButton), Qt::LeftButton);
        // The translator belongs to the test: it is taken out of the application and deleted
        // before the captions are checked, so a failure there cannot leave later tests in
        // Japanese.
        QCoreApplication::removeTranslator(translator);
        delete translator;

        const auto holds = [](const QStringList& captions, const QString& text) {
            return std::any_of(captions.begin(), captions.end(),
                               [&text](const QString& caption) { return caption.startsWith(text); });
        };
        QVERIFY2(holds(addButtons, QStringLiteral("開く")), qPrintable(addButtons.join(QLatin1Char('|'))));
        QVERIFY2(holds(addButtons, QStringLiteral("キャンセル")), qPrintable(addButtons.join(QLatin1Char('|'))));
        QVERIFY2(holds(folderButtons, QStringLiteral("選択")), qPrintable(folderButtons.join(QLatin1Char('|'))));
        QVERIFY2(holds(folderButtons, QStringLiteral("キャンセル")), qPrintable(folderButtons.join(QLatin1Char('|'))));
    }

    void theFolderDialogShowsItsTitleAndFolderAndReturnsTheChoice() {
        auto window = OpenWindow();
        const QString dest = QString::fromStdString(MakeFolder(*scratch_ / "dest"));
        // A different folder from dest, so a dialog that merely returned its starting folder would
        // fail the last check.
        const std::string initial = MakeFolder(*scratch_ / "start");
        QString title;
        QString opened;
        AnswerNextModal(&window->main, [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            opened = dialog->directory().absolutePath();
            // Moves the dialog away from its starting folder, which was read just above and would
            // be lost after this.
            dialog->setDirectory(dest);
            // Typed as a full path: selectFile would depend on the dialog's folder model, which
            // loads in the background and may not have seen the folder yet.
            auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(nameEdit);
            nameEdit->setText(dest);
            static_cast<QDialog*>(dialog)->accept();
        });
        const std::optional<std::string> chosen = window->main.ChooseFolder("保存先", initial);
        QCOMPARE(title, QStringLiteral("保存先"));
        QCOMPARE(opened.toStdString(), initial);
        QVERIFY(chosen);
        QCOMPARE(QString::fromStdString(*chosen), dest);
    }

    void dropAddsOnlyExistingFigureFiles() {
        auto window = OpenWindow();
        MainWindow& form = window->main;
        QVERIFY(form.acceptDrops());
        // Drops on the list or the edit go on to the window.
        QVERIFY(!FileList(form)->acceptDrops());
        QVERIFY(!FolderEdit(form)->acceptDrops());
        // The upper-case extension is deliberate: the drop has to accept it just like .jws.
        const std::string figure = Figure("a.JWS");
        QMimeData data;
        // Of these five only the first and the last may be listed. The folder has a figure's
        // extension but is no file, b.txt has the wrong extension and the web address is not
        // local. The repeat of the figure is kept, which makes two entries.
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(figure)),
                      QUrl::fromLocalFile(QString::fromStdString(MakeFolder(*scratch_ / "in/folder.jws"))),
                      QUrl::fromLocalFile(QString::fromStdString(WriteTextFile(*scratch_ / "in/b.txt", "x"))),
                      QUrl(QStringLiteral("https://example.invalid/c.jws")),
                      QUrl::fromLocalFile(QString::fromStdString(figure))});
        // The drag must be accepted before Qt would deliver a drop, so both events are sent. They
        // hold only a pointer to data, which has to outlive them.
        QDragEnterEvent enter(QPoint(100, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(100, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
        QCOMPARE(form.ListCount(), std::size_t{2});
        QCOMPARE(form.ListItem(0), figure);
        QCOMPARE(form.ListItem(1), figure);
    }

    void closeDuringARunStopsItAndKeepsTheWindow() {
        auto window = OpenWindowWithFigures({"a.jws", "b.jws", "c.jws"});
        MainWindow& form = window->main;
        // Starts as true so that the check below also fails if the callback never got to the
        // close.
        bool closedDuringRun = true;
        WhileRunning(&window->main, [&] {
            // Returning true keeps the callback being called. It waits for the first progress line
            // so that the close arrives with the run under way.
            if (window->progress.List()->count() < 1) return true;
            // close() returns false when the window refuses, which is what it has to do during a
            // run.
            closedDuringRun = form.close();
            return false;
        });
        form.Logic().ConvertAll();
        QVERIFY(!closedDuringRun);
        QVERIFY(form.isVisible());
        // The file in hand is finished and the next is not begun. The settings file is missing
        // too, because the refused close must not save anything.
        QVERIFY(Exists(out_ + "a.jws"));
        QVERIFY(!Exists(out_ + "b.jws"));
        QVERIFY(!Exists(scratch_->path() / "bin/morvane.dat"));
        // With the run over, the same call now closes the window and writes the settings.
        QVERIFY(form.close());
        QVERIFY(Exists(scratch_->path() / "bin/morvane.dat"));
    }

    void escapeDuringARunOfFiveStopsBeforeTheThird() {
        auto window = OpenWindowWithFigures({"1.jws", "2.jws", "3.jws", "4.jws", "5.jws"});
        MainWindow& form = window->main;
        WhileRunning(&window->main, [&] {
            if (window->progress.List()->count() < 2) return true;
            // Pressed in the progress window; held, so its repeats are auto-repeat pairs.
            QTest::sendKeyEvent(QTest::Press, &window->progress, Qt::Key_Escape, QString(), Qt::NoModifier);
            // The last argument marks this release as an auto-repeat. A held key sends such
            // releases too, and they must not count as letting go.
            QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(&window->progress, &repeat);
            return false;
        });
        form.Logic().ConvertAll();
        // The key went down with two lines listed, so 1 and 2 are converted and the stop takes
        // effect before 3.
        QCOMPARE(window->progress.List()->count(), 2);
        QVERIFY(IsStampedFigure(out_ + "2.jws"));
        QVERIFY(!Exists(out_ + "3.jws"));
        QVERIFY(form.EscapeHeld());
        // The press went to the progress window and this release goes to the main one: the key's
        // state is kept for the application as a whole, not per window.
        QTest::sendKeyEvent(QTest::Release, &form, Qt::Key_Escape, QString(), Qt::NoModifier);
        QVERIFY(!form.EscapeHeld());
    }

    // "中止" and the progress window's close box stop the run after the current file; the windows stay.
    void stopButtonAndProgressCloseBoxEndTheRunAfterTheCurrentFile() {
        for (const bool closeBox : {false, true}) {
            auto window = OpenWindowWithFigures({"a.jws", "b.jws", "c.jws"});
            MainWindow& form = window->main;
            bool progressStayed = false;
            WhileRunning(&window->main, [&] {
                if (window->progress.List()->count() < 1) return true;
                if (closeBox) {
                    // A refused close returns false, so the negation records that the window
                    // stayed.
                    progressStayed = !window->progress.close();
                } else {
                    QTest::mouseClick(window->progress.StopButton(), Qt::LeftButton);
                    progressStayed = window->progress.isVisible();
                }
                return false;
            });
            form.Logic().ConvertAll();
            QVERIFY(progressStayed);
            QVERIFY(IsStampedFigure(out_ + "a.jws"));
            QVERIFY(!Exists(out_ + "b.jws"));
            QVERIFY(form.isVisible());
            QVERIFY(!window->progress.isVisible());
            // Both passes share one scratch folder, since init runs once per test function. A
            // leftover a.jws would let the second pass succeed without converting anything.
            std::filesystem::remove(out_ + "a.jws");
        }
    }

    void progressWindowHoldsTheStopButtonBetweenListAndStatusBar() {
        ProgressWindow progress(Language::Japanese);
        // An arbitrary size, other than the one the window is built with, so the places below must
        // come from the resize layout.
        progress.resize(500, 300);
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
        QPushButton* stop = progress.StopButton();
        QCOMPARE(stop->objectName(), QStringLiteral("stopButton"));
        QCOMPARE(stop->text(), QStringLiteral("中止"));
        const auto* bar = progress.findChild<QStatusBar*>(QStringLiteral("progressStatusBar"));
        // The list gets 300 - 19 - 31 = 250 pixels. The 31 are the button's 23 with 4 above and 4
        // below, so the button runs from 254 to 277 and the 19 pixel status bar starts at 281.
        QCOMPARE(progress.List()->geometry(), QRect(0, 0, 500, 300 - 19 - 31));
        QCOMPARE(stop->geometry(), QRect(500 - 75 - 4, 250 + 4, 75, 23));
        QCOMPARE(bar->geometry(), QRect(0, 281, 500, 19));
    }

    // Differs from the held key above in that the key is already up when the run next checks it,
    // so the press itself has to be remembered. Reading only the current state would miss it.
    void aTappedEscapeStopsTheRunOfFiveBeforeTheThird() {
        auto window = OpenWindowWithFigures({"1.jws", "2.jws", "3.jws", "4.jws", "5.jws"});
        MainWindow& form = window->main;
        WhileRunning(&window->main, [&] {
            if (window->progress.List()->count() < 2) return true;
            // Pressed and released before the run looks at the key again.
            QTest::keyClick(&window->progress, Qt::Key_Escape);
            return false;
        });
        form.Logic().ConvertAll();
        QCOMPARE(window->progress.List()->count(), 2);
        QVERIFY(!Exists(out_ + "3.jws"));
        // The remembered press stops the run but must not make the key look as if it were still
        // down.
        QVERIFY(!form.EscapeHeld());
    }

    // The session manager ends the program with the application's quit: the window closes as at
    // the close box, and the quit that follows a close finds nothing more to do.
    void theApplicationsQuitEndsTheSessionAsACloseDoes() {
        // Keeps the quit from ending this test program, after the window (whose filter, installed
        // later, comes first) has seen it.
        struct SwallowQuit : QObject {
            // Returning true ends the event's journey here. Qt asks the filter installed last
            // first, so this one must be installed before the window is opened.
            bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Quit; }
        } swallow;
        QCoreApplication::instance()->installEventFilter(&swallow);
        auto window = OpenWindow();
        // Something other than the Desktop default, so the settings read back show that this
        // session's choice was saved.
        Choice(window->main, Destination::SourceFolder)->setChecked(true);
        QEvent quit(QEvent::Quit);
        // sendEvent delivers at once, so by the time it returns the window has dealt with the
        // quit.
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        QCoreApplication::instance()->removeEventFilter(&swallow);
        QVERIFY(!window->main.Logic().DocumentsExist());
        Settings saved;
        LoadSettings(scratch_->path() / "bin/morvane.dat", scratch_->path() / "bin", saved);
        QCOMPARE(saved.destination, std::optional<Destination>(Destination::SourceFolder));
        // A second close after the quit must still succeed and not be refused.
        QVERIFY(window->main.close());
    }

    void commandLineRunShowsOnlyTheProgressWindowAndClosesUnseen() {
        Settings settings;
        // A command-line run has nobody to choose a destination, so it takes the one in the
        // settings file, which must be there before Start.
        settings.destination = Destination::TypedFolder;
        settings.typedFolder = out_;
        QVERIFY(SaveSettings(scratch_->path() / "bin/morvane.dat", settings));
        // Built directly and not through OpenWindow, which would call Start with no files and show
        // the main window.
        Window window(*scratch_, Language::Japanese);
        bool mainSeen = false;
        bool progressSeen = false;
        // Returns true throughout to watch the whole run. Each flag stays set once it is true, so
        // even a brief appearance of the main window is caught.
        WhileRunning(&window.main, [&] {
            mainSeen = mainSeen || window.main.isVisible();
            progressSeen = progressSeen || window.progress.isVisible();
            return true;
        });
        // Start does the whole conversion before it returns; false tells the caller not to show
        // the main window.
        QVERIFY(!window.main.Start({Figure("a.jws")}));
        QVERIFY(progressSeen);
        QVERIFY(!mainSeen);
        QVERIFY(!window.main.isVisible());
        QVERIFY(!window.progress.isVisible());
        QVERIFY(IsStampedFigure(out_ + "a.jws"));
    }

    void programConvertsItsArgumentsToTheSavedDestinationAndCloses() {
        // A copy of the program, so its settings file and TEMP folder live in the scratch folder.
        const std::filesystem::path program = scratch_->path() / "bin" / "morvane";
        std::filesystem::copy_file(MORVANE_GUI_PROGRAM, program);
        Settings settings;
        settings.destination = Destination::TypedFolder;
        settings.typedFolder = out_;
        QVERIFY(SaveSettings(scratch_->path() / "bin/morvane.dat", settings));
        const std::string figure = Figure("a.jws");

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child process gets its platform explicitly, so it opens no real windows whatever the
        // test's own environment says.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        // One figure that converts, one text file and one path that was never written, so a single
        // run covers both success and the two kinds of refusal.
        process.start(
            QString::fromStdString(program.string()),
            {QString::fromStdString(figure), QString::fromStdString(WriteTextFile(*scratch_ / "in/b.txt", "x")),
             QString::fromStdString((*scratch_ / "in/c.jws").string())});
        QVERIFY(process.waitForFinished(60000));
        // Checked before the exit code, which means nothing if the process crashed.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // b.txt and the missing c.jws were not converted, which the exit status tells a script.
        QCOMPARE(process.exitCode(), MainWindowLogic::kExitNotAllConverted);
        QVERIFY(IsStampedFigure(out_ + "a.jws"));
        QVERIFY(!Exists(out_ + "c.jws"));
        // The working folder beside the program has to be gone once it exits.
        QVERIFY(!Exists(scratch_->path() / "bin/TEMP"));
        Settings saved;
        LoadSettings(scratch_->path() / "bin/morvane.dat", scratch_->path() / "bin", saved);
        // The program writes its settings again on closing; the folder must come through that
        // unchanged, trailing slash included.
        QCOMPARE(saved.typedFolder.string(), out_);
    }

    void escapeTrackerIgnoresAutoRepeatReleases() {
        // Has to exist before the first key. It is never told about the target widget, so it sees
        // the keys through the application.
        EscapeKeyTracker tracker;
        QWidget target;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&target, &press);
        QVERIFY(tracker.Held());
        QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&target, &repeat);
        QVERIFY(tracker.Held());
        // Letting go of another key must not end the hold on Escape.
        QKeyEvent other(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
        QApplication::sendEvent(&target, &other);
        QVERIFY(tracker.Held());
        // The same event without the auto-repeat mark is the real release, the only one of the
        // three that clears the state.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&target, &release);
        QVERIFY(!tracker.Held());
    }
};

}  // namespace morvane::testing

// Creates the QApplication and runs the test slots. The moc output is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(morvane::testing::MainWindowTest)
#include "main_window_test.moc"
