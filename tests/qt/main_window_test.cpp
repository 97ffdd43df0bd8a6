// The Qt window, offscreen: its controls as built, the click paths of the buttons with their
// dialogs answered from a timer, drops, close and Escape during a run, the settings across two
// starts, and the real `morvane` program in command-line mode.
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
#include "run/settings_file.h"
#include "support/figure_fixture.h"
#include "support/scratch_folder.h"
#include "window/main_window_logic.h"

namespace morvane::testing {
namespace {

// Runs answer on the next modal dialog as soon as it is up (polled from a timer, since the
// dialog's own event loop is running by then). The timer dies with owner at the latest.
void AnswerNextModal(QObject* owner, const std::function<void(QWidget*)>& answer) {
    auto* timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

// Calls step every few milliseconds while it returns true; the run's message processing
// delivers it. The timer dies with owner at the latest.
void WhileRunning(QObject* owner, const std::function<bool()>& step) {
    auto* timer = new QTimer(owner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
        if (step()) return;
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

QPushButton* Button(MainWindow& window, MainControl button) {
    return static_cast<QPushButton*>(window.Control(button));
}
QRadioButton* Choice(MainWindow& window, Destination destination) {
    return static_cast<QRadioButton*>(window.Control(ChoiceControlOf(destination)));
}
QLineEdit* FolderEdit(MainWindow& window) { return static_cast<QLineEdit*>(window.Control(MainControl::FolderEdit)); }
QListWidget* FileList(MainWindow& window) { return static_cast<QListWidget*>(window.Control(MainControl::FileList)); }

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    struct Window {
        explicit Window(const ScratchFolder& scratch)
            : main(progress, scratch / "bin" / "morvane", scratch / "bin" / "morvane.dat") {}
        ProgressWindow progress;
        MainWindow main;
    };

    std::unique_ptr<ScratchFolder> scratch_;
    std::string out_;

    std::unique_ptr<Window> OpenWindow() {
        auto window = std::make_unique<Window>(*scratch_);
        if (window->main.Start({})) window->main.show();
        return window;
    }
    void TypeDestination(Window& window) {
        Choice(window.main, Destination::TypedFolder)->setChecked(true);
        FolderEdit(window.main)->setText(QString::fromStdString(out_));
    }
    // Open, with the out folder typed and these figures listed, ready for a run.
    std::unique_ptr<Window> OpenWindowWithFigures(std::initializer_list<const char*> names) {
        auto window = OpenWindow();
        TypeDestination(*window);
        for (const char* name : names) window->main.ListAppend(Figure(name));
        return window;
    }
    std::string Figure(const std::string& name) { return WriteFigure(*scratch_ / "in" / name); }
    bool Exists(const std::filesystem::path& path) { return std::filesystem::exists(path); }

private slots:  // NOLINT(readability-redundant-access-specifiers): "slots" is Qt's, for its moc
    void init() {
        scratch_ = std::make_unique<ScratchFolder>();
        std::filesystem::create_directories(scratch_->path() / "bin");
        out_ = MakeFolder(*scratch_ / "out") + "/";
    }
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
        form.resize(800, 400);
        QCOMPARE(form.size(), QSize(684, 300));
        QCOMPARE(form.objectName(), QStringLiteral("mainWindow"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Morvane 図形に曲線属性追加 Ver.1.01"));
        QCOMPARE(form.pos(), QPoint(192, 107));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(189, 216, 244));
    }

    void controlsCarryTheirNamesCaptionsAndPlaces() {
        auto window = OpenWindow();
        MainWindow& form = window->main;
        struct Control {
            const char* name;
            QString caption;
            QRect place;
        };
        const Control controls[] = {
            {"destinationGroup", QStringLiteral("保存先(&S)"), {0, 0, 433, 65}},
            {"desktopChoice", QStringLiteral("デスクトップ"), {8, 16, 113, 17}},
            {"documentsChoice", QStringLiteral("マイドキュメント"), {120, 16, 137, 17}},
            {"sourceFolderChoice", QStringLiteral("元ファイルのフォルダ"), {256, 16, 169, 17}},
            {"typedFolderChoice", QStringLiteral("指定フォルダ"), {8, 40, 113, 17}},
            {"folderEdit", QString(), {120, 36, 273, 21}},
            {"browseButton", QStringLiteral("参照"), {392, 36, 35, 22}},
            {"fileListLabel", QStringLiteral("変換元ファイル一覧"), {8, 72, 117, 13}},
            {"fileList", QString(), {0, 88, 393, 161}},
            {"addButton", QStringLiteral("追加"), {392, 88, 43, 25}},
            {"removeButton", QStringLiteral("削除"), {392, 120, 43, 25}},
            {"convertButton", QStringLiteral("変換(&R)"), {144, 248, 145, 33}},
            {"closeButton", QStringLiteral("閉じる(&X)"), {344, 252, 91, 25}},
            {"statusBar", QString(), {0, 281, 684, 19}},
            {"previewLabel", QStringLiteral("プレビュー"), {448, 0, 232, 13}},
            {"previewPane", QString(), {440, 16, 240, 261}},
        };
        for (const Control& control : controls) {
            auto* widget = form.findChild<QWidget*>(QString::fromLatin1(control.name));
            QVERIFY2(widget, control.name);
            QCOMPARE(widget->geometry(), control.place);
            QString caption;
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) caption = button->text();
            if (auto* group = qobject_cast<QGroupBox*>(widget)) caption = group->title();
            if (auto* label = qobject_cast<QLabel*>(widget)) caption = label->text();
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) caption = edit->text();
            QCOMPARE(caption, control.caption);
        }
        QVERIFY(Choice(form, Destination::Desktop)->isChecked());
        QCOMPARE(FileList(form)->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(static_cast<QStatusBar*>(form.Control(MainControl::StatusBar))->palette().color(QPalette::Window),
                 QColor(166, 202, 240));
        QCOMPARE(form.font().pixelSize(), 13);
        QCOMPARE(Button(form, MainControl::BrowseButton)->font().pixelSize(), 11);
        QCOMPARE(Button(form, MainControl::ConvertButton)->font().pixelSize(), 16);
        // The MS face or an installed Japanese Gothic face in its place.
        const QString family = QFontInfo(form.font()).family();
        QVERIFY2(family.contains(QStringLiteral("Gothic")) || family.contains(QStringLiteral("ゴシック")) ||
                     family.contains(QStringLiteral("CJK")),
                 qPrintable(family));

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

    void addButtonAppendsTheFilesChosenInTheDialog() {
        auto window = OpenWindow();
        const std::string a = Figure("a.jws");
        const std::string b = Figure("b.jwk");
        QStringList filters;
        AnswerNextModal(&window->main, [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QStringLiteral("addDialog"));
            filters = dialog->nameFilters();
            dialog->setDirectory(QString::fromStdString((scratch_->path() / "in").string()));
            dialog->selectNameFilter(filters.value(2));
            // Typed into the name field: selectFile would race the dialog's folder model.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(QStringLiteral("\"b.jwk\" \"a.jws\""));
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(Button(window->main, MainControl::AddButton), Qt::LeftButton);

        QCOMPARE(filters.size(), 3);
        QCOMPARE(filters.value(0), QStringLiteral("JW_CAD 図形ファイル(*.jwk)"));
        QCOMPARE(window->main.ListCount(), std::size_t{2});
        QCOMPARE(window->main.ListItem(0), b);
        QCOMPARE(window->main.ListItem(1), a);
        QCOMPARE(window->main.Logic().AddDialog().filterIndex, 3);
    }

    void deleteButtonRemovesTheSelectedEntries() {
        auto window = OpenWindow();
        MainWindow& form = window->main;
        for (const char* name : {"first.jws", "second.jws", "third.jws"}) form.ListAppend(name);
        FileList(form)->item(0)->setSelected(true);
        FileList(form)->item(2)->setSelected(true);
        QTest::mouseClick(Button(form, MainControl::RemoveButton), Qt::LeftButton);
        QCOMPARE(form.ListCount(), std::size_t{1});
        QCOMPARE(form.ListItem(0), std::string("second.jws"));
    }

    void convertButtonAsksFirstAndRunsOnlyOnYes() {
        auto window = OpenWindow();
        MainWindow& form = window->main;
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::mouseClick(Button(form, MainControl::ConvertButton), Qt::LeftButton);
        QCOMPARE(form.StatusText(), std::string("変換するファイルを指定して下さい"));
        QVERIFY(Button(form, MainControl::AddButton)->hasFocus());

        TypeDestination(*window);
        form.ListAppend(Figure("a.jws"));
        for (const bool yes : {false, true}) {
            QString title;
            QString text;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QStringList captions;
            AnswerNextModal(&window->main, [&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box);
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                for (QAbstractButton* button : box->buttons()) captions << button->text();
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text() == (yes ? QStringLiteral("はい(&Y)") : QStringLiteral("いいえ(&N)")))
                        button->click();
                }
            });
            QTest::mouseClick(Button(form, MainControl::ConvertButton), Qt::LeftButton);
            QCOMPARE(title, QStringLiteral("確認"));
            QCOMPARE(text, QStringLiteral("1 個のファイルを ") + QString::fromStdString(out_) +
                               QStringLiteral(" に変換します。よろしいですか？"));
            QCOMPARE(icon, QMessageBox::Question);
            captions.sort();
            QCOMPARE(captions, (QStringList{QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")}));
            QCOMPARE(Exists(out_ + "a.jws"), yes);
        }
        QVERIFY(IsStampedFigure(out_ + "a.jws"));
        QCOMPARE(form.StatusText(), std::string("変換完了(1)"));
        QVERIFY(!window->progress.isVisible());
        QCOMPARE(window->progress.List()->count(), 1);
    }

    void aRunMarksEachEntryAndNamesTheFailuresInABox() {
        auto window = OpenWindow();
        MainWindow& form = window->main;
        TypeDestination(*window);
        const std::string good = Figure("good.jws");
        const std::string wrong = WriteTextFile(*scratch_ / "in/wrong.jws", "not a figure");
        form.ListAppend(good);
        form.ListAppend(wrong);
        QString boxTitle;
        QString boxText;
        QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
        AnswerNextModal(&form, [&](QWidget* question) {
            AnswerNextModal(&form, [&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box);
                boxTitle = box->windowTitle();
                boxText = box->text();
                boxIcon = box->icon();
                box->button(QMessageBox::Ok)->click();
            });
            for (QAbstractButton* button : static_cast<QMessageBox*>(question)->buttons()) {
                if (button->text() == QStringLiteral("はい(&Y)")) button->click();
            }
        });
        QTest::mouseClick(Button(form, MainControl::ConvertButton), Qt::LeftButton);

        QCOMPARE(form.StatusText(), std::string("変換完了(1) 失敗(1)"));
        QCOMPARE(boxTitle, QStringLiteral("変換結果"));
        QCOMPARE(boxIcon, QMessageBox::Warning);
        QVERIFY2(boxText.startsWith(QStringLiteral("1 個のファイルを変換できませんでした。\n\n") +
                                    QString::fromStdString(wrong) + QStringLiteral("：")),
                 qPrintable(boxText));
        QListWidget* list = FileList(form);
        const QListWidgetItem* converted = list->item(0);
        const QListWidgetItem* failed = list->item(1);
        QCOMPARE(converted->text(), QStringLiteral("○ ") + QString::fromStdString(good));
        QCOMPARE(converted->toolTip(), QStringLiteral("変換しました：") + QString::fromStdString(out_ + "good.jws"));
        QVERIFY(!converted->data(Qt::ForegroundRole).isValid());
        QCOMPARE(failed->text(), QStringLiteral("× ") + QString::fromStdString(wrong));
        QVERIFY2(failed->toolTip().startsWith(QStringLiteral("失敗：Jww の図形ファイルではありません（識別子）")),
                 qPrintable(failed->toolTip()));
        QCOMPARE(failed->foreground().color(), QColor(204, 0, 0));
        QCOMPARE(form.ListItem(1), wrong);

        // The next run starts from unmarked entries.
        form.ClearListOutcomes();
        QCOMPARE(failed->text(), QString::fromStdString(wrong));
        QVERIFY(failed->toolTip().isEmpty());
        QVERIFY(!failed->data(Qt::ForegroundRole).isValid());
    }

    void theEmptyListShowsWhereFilesCanBeDropped() {
        auto window = OpenWindow();
        MainWindow& form = window->main;
        auto* list = static_cast<FileListWidget*>(FileList(form));
        QCOMPARE(list->Hint(), QStringLiteral("ここに図形ファイルやフォルダをドロップ"));
        // Gray text in the middle of the empty list, gone once an entry is there.
        const auto grayPixels = [list] {
            const QImage image = list->viewport()->grab().toImage();
            int count = 0;
            for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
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
        std::filesystem::create_directories(scratch_->path() / "in");
        std::filesystem::copy_file(MORVANE_EXAMPLES "/door-v420.jws", door);
        form.ListAppend(door);
        const std::string notes = WriteTextFile(*scratch_ / "in" / "notes.jws", "a text, no figure");
        form.ListAppend(notes);
        // What the pane holds inside its frame: pixels that are not white, and red ones.
        const auto ink = [pane](bool red) {
            const QImage image = pane->grab(pane->contentsRect()).toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    const bool white = pixel.red() > 250 && pixel.green() > 250 && pixel.blue() > 250;
                    const bool isRed = pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100;
                    count += (red ? isRed : !white) ? 1 : 0;
                }
            }
            return count;
        };
        QCOMPARE(ink(true), 0);

        QTest::mouseClick(FileList(form)->viewport(), Qt::LeftButton, {},
                          FileList(form)->visualItemRect(FileList(form)->item(0)).center());
        QTRY_COMPARE_WITH_TIMEOUT(pane->Shown().state, PreviewState::Figure, 10000);
        QCOMPARE(pane->Shown().path, door);
        QVERIFY2(ink(false) > 300, "the door's lines, arc and solid");

        FileList(form)->setCurrentRow(1);
        QTRY_COMPARE_WITH_TIMEOUT(pane->Shown().state, PreviewState::Unreadable, 10000);
        QCOMPARE(pane->Shown().message, std::string("図形ファイルではありません"));
        QVERIFY2(ink(true) > 30, "the reason in red");

        FileList(form)->clearSelection();
        QCOMPARE(pane->Shown().state, PreviewState::Nothing);
        QCOMPARE(ink(true), 0);
    }

    void qtsOwnDialogsSpeakJapaneseUnderAJapaneseLocale() {
        const QByteArray previous = qgetenv("LC_ALL");
        qputenv("LC_ALL", "ja_JP.UTF-8");
        QTranslator* translator = InstallJapaneseQtTranslations(*QCoreApplication::instance());
        qputenv("LC_ALL", previous);
        QVERIFY2(translator, "qtbase_ja.qm (qt6-translations-l10n) is missing");
        auto window = OpenWindow();
        QStringList addButtons;
        QStringList folderButtons;
        const auto answerWith = [&](QStringList& captions) {
            AnswerNextModal(&window->main, [&captions](QWidget* modal) {
                for (QPushButton* button : modal->findChildren<QPushButton*>()) {
                    if (button->isVisible()) captions << button->text();
                }
                static_cast<QDialog*>(modal)->reject();
            });
        };
        answerWith(addButtons);
        QTest::mouseClick(Button(window->main, MainControl::AddButton), Qt::LeftButton);
        answerWith(folderButtons);
        QTest::mouseClick(Button(window->main, MainControl::BrowseButton), Qt::LeftButton);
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

    void browseButtonFillsEditWithTheChosenFolder() {
        auto window = OpenWindow();
        MainWindow& form = window->main;
        FolderEdit(form)->setText(QString::fromStdString(scratch_->path().string() + "/gone"));
        const QString dest = QString::fromStdString(MakeFolder(*scratch_ / "dest"));
        QString title;
        QString initial;
        AnswerNextModal(&window->main, [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            initial = dialog->directory().absolutePath();
            dialog->setDirectory(dest);
            // Typed as a full path: selectFile would depend on the dialog's folder model, which
            // loads in the background and may not have seen the folder yet.
            auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(nameEdit);
            nameEdit->setText(dest);
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(Button(form, MainControl::BrowseButton), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("保存先フォルダを指定"));
        QCOMPARE(initial + QLatin1Char('/'), QString::fromStdString(form.Logic().ExeFolder()));
        QCOMPARE(FolderEdit(form)->text(), dest + QLatin1Char('/'));
        QVERIFY(Choice(form, Destination::Desktop)->isChecked());
    }

    void dropAddsOnlyExistingFigureFiles() {
        auto window = OpenWindow();
        MainWindow& form = window->main;
        QVERIFY(form.acceptDrops());
        // Drops on the list or the edit go on to the window.
        QVERIFY(!FileList(form)->acceptDrops());
        QVERIFY(!FolderEdit(form)->acceptDrops());
        const std::string figure = Figure("a.JWS");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(figure)),
                      QUrl::fromLocalFile(QString::fromStdString(MakeFolder(*scratch_ / "in/folder.jws"))),
                      QUrl::fromLocalFile(QString::fromStdString(WriteTextFile(*scratch_ / "in/b.txt", "x"))),
                      QUrl(QStringLiteral("https://example.invalid/c.jws")),
                      QUrl::fromLocalFile(QString::fromStdString(figure))});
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
        bool closedDuringRun = true;
        WhileRunning(&window->main, [&] {
            if (window->progress.List()->count() < 1) return true;
            closedDuringRun = form.close();
            return false;
        });
        form.Logic().ConvertAll();
        QVERIFY(!closedDuringRun);
        QVERIFY(form.isVisible());
        QCOMPARE(form.StatusText(), std::string("変換を中断しました(ESC)"));
        QVERIFY(Exists(out_ + "a.jws"));
        QVERIFY(!Exists(out_ + "b.jws"));
        QVERIFY(!Exists(scratch_->path() / "bin/morvane.dat"));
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
            QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(&window->progress, &repeat);
            return false;
        });
        form.Logic().ConvertAll();
        QCOMPARE(window->progress.List()->count(), 2);
        QVERIFY(IsStampedFigure(out_ + "2.jws"));
        QVERIFY(!Exists(out_ + "3.jws"));
        QCOMPARE(form.StatusText(), std::string("変換を中断しました(ESC)"));
        QVERIFY(form.EscapeHeld());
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
                    progressStayed = !window->progress.close();
                } else {
                    QTest::mouseClick(window->progress.StopButton(), Qt::LeftButton);
                    progressStayed = window->progress.isVisible();
                }
                return false;
            });
            form.Logic().ConvertAll();
            QVERIFY(progressStayed);
            QCOMPARE(form.StatusText(), std::string("変換を中断しました(ESC)"));
            QVERIFY(IsStampedFigure(out_ + "a.jws"));
            QVERIFY(!Exists(out_ + "b.jws"));
            QVERIFY(form.isVisible());
            QVERIFY(!window->progress.isVisible());
            std::filesystem::remove(out_ + "a.jws");
        }
    }

    void progressWindowHoldsTheStopButtonBetweenListAndStatusBar() {
        ProgressWindow progress;
        progress.resize(500, 300);
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
        QPushButton* stop = progress.StopButton();
        QCOMPARE(stop->objectName(), QStringLiteral("stopButton"));
        QCOMPARE(stop->text(), QStringLiteral("中止"));
        const auto* bar = progress.findChild<QStatusBar*>(QStringLiteral("progressStatusBar"));
        QCOMPARE(progress.List()->geometry(), QRect(0, 0, 500, 300 - 19 - 31));
        QCOMPARE(stop->geometry(), QRect(500 - 75 - 4, 250 + 4, 75, 23));
        QCOMPARE(bar->geometry(), QRect(0, 281, 500, 19));
    }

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
        QCOMPARE(form.StatusText(), std::string("変換を中断しました(ESC)"));
        QVERIFY(!form.EscapeHeld());
    }

    void settingsWrittenAtTheCloseAreReadAtTheNextStart() {
        {
            auto window = OpenWindow();
            MainWindow& form = window->main;
            Choice(form, Destination::SourceFolder)->setChecked(true);
            FolderEdit(form)->setText(QStringLiteral("/typed/フォルダ/"));
            form.move(300, 200);
            window->progress.setGeometry(20, 30, 500, 260);
            QTest::mouseClick(Button(form, MainControl::CloseButton), Qt::LeftButton);
            QVERIFY(!form.isVisible());
        }
        auto window = OpenWindow();
        MainWindow& form = window->main;
        QVERIFY(Choice(form, Destination::SourceFolder)->isChecked());
        QVERIFY(!Choice(form, Destination::Desktop)->isChecked());
        QCOMPARE(FolderEdit(form)->text(), QStringLiteral("/typed/フォルダ/"));
        QCOMPARE(form.pos(), QPoint(300, 200));
        QCOMPARE(window->progress.geometry(), QRect(20, 30, 500, 260));
    }

    void typedFolderKeepsBytesThatAreNotUtf8AcrossTheWindow() {
        // A Shift-JIS folder name, as unpacked from a Japanese archive: not text Qt can show.
        const std::string folder = MakeFolder(*scratch_ / std::string("out\x90\x7D\x8C\x60")) + "/";
        Settings settings;
        settings.destination = Destination::TypedFolder;
        settings.typedFolder = folder;
        QVERIFY(SaveSettings(scratch_->path() / "bin/morvane.dat", settings));
        {
            auto window = OpenWindow();
            MainWindow& form = window->main;
            QCOMPARE(form.FolderText(), folder);
            form.ListAppend(Figure("a.jws"));
            form.Logic().ConvertAll();
            QVERIFY(IsStampedFigure(folder + "a.jws"));
            QTest::mouseClick(Button(form, MainControl::CloseButton), Qt::LeftButton);
        }
        Settings saved;
        LoadSettings(scratch_->path() / "bin/morvane.dat", scratch_->path() / "bin", saved);
        QCOMPARE(saved.typedFolder.native(), folder);
    }

    void settingsWithNoChoiceLeaveEveryDestinationUnchecked() {
        Settings settings;
        settings.destination.reset();
        QVERIFY(SaveSettings(scratch_->path() / "bin/morvane.dat", settings));
        auto window = OpenWindow();
        for (const Destination destination : kDestinations) QVERIFY(!Choice(window->main, destination)->isChecked());
    }

    void commandLineRunShowsOnlyTheProgressWindowAndClosesUnseen() {
        Settings settings;
        settings.destination = Destination::TypedFolder;
        settings.typedFolder = out_;
        QVERIFY(SaveSettings(scratch_->path() / "bin/morvane.dat", settings));
        Window window(*scratch_);
        bool mainSeen = false;
        bool progressSeen = false;
        WhileRunning(&window.main, [&] {
            mainSeen = mainSeen || window.main.isVisible();
            progressSeen = progressSeen || window.progress.isVisible();
            return true;
        });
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
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(
            QString::fromStdString(program.string()),
            {QString::fromStdString(figure), QString::fromStdString(WriteTextFile(*scratch_ / "in/b.txt", "x")),
             QString::fromStdString((*scratch_ / "in/c.jws").string())});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // b.txt and the missing c.jws were not converted, which the exit status tells a script.
        QCOMPARE(process.exitCode(), MainWindowLogic::kExitNotAllConverted);
        QVERIFY(IsStampedFigure(out_ + "a.jws"));
        QVERIFY(!Exists(out_ + "c.jws"));
        QVERIFY(!Exists(scratch_->path() / "bin/TEMP"));
        Settings saved;
        LoadSettings(scratch_->path() / "bin/morvane.dat", scratch_->path() / "bin", saved);
        QCOMPARE(saved.typedFolder.string(), out_);
    }

    void escapeTrackerIgnoresAutoRepeatReleases() {
        EscapeKeyTracker tracker;
        QWidget target;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&target, &press);
        QVERIFY(tracker.Held());
        QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&target, &repeat);
        QVERIFY(tracker.Held());
        QKeyEvent other(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
        QApplication::sendEvent(&target, &other);
        QVERIFY(tracker.Held());
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&target, &release);
        QVERIFY(!tracker.Held());
    }
};

}  // namespace morvane::testing

QTEST_MAIN(morvane::testing::MainWindowTest)
#include "main_window_test.moc"
