// Takes the README's picture of the main window: the real MainWindow, its list filled with copies
// of the example figures, the first selected with its preview showing, and a finished run's
// status, grabbed from the screen with its window frame. Run it on an X display with a window
// manager (tools/take-screenshot.sh does that under Xvfb).
// Usage: morvane-window-screenshot OUTPUT.png EXAMPLES-FOLDER
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "qt/application_title.h"
#include "qt/main_window.h"
#include "qt/progress_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    morvane::SetApplicationTitle();
    if (argc != 3) {
        std::fprintf(stderr, "usage: morvane-window-screenshot OUTPUT.png EXAMPLES-FOLDER\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);

    // Settings, TEMP and the figures of this picture stay out of the build folder.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/jww-XXXXXX"));
    const std::filesystem::path folder(scratch.path().toStdString());
    // The window a Japanese user sees, whatever the language of the machine that takes it.
    morvane::ProgressWindow progress(morvane::Language::Japanese);
    morvane::MainWindow window(progress, folder / "morvane", folder / "morvane.dat", morvane::Language::Japanese);
    if (!window.Start({})) return 1;
    // Real files, so that the preview draws: the examples under the names a user would give them.
    const std::filesystem::path library = folder / "部品";
    std::filesystem::create_directories(library);
    const std::filesystem::path examples = std::filesystem::absolute(argv[2]);
    for (const auto& [example, name] : {std::pair{"door-v420.jws", "ドア.jws"}, std::pair{"window.jwk", "窓.jwk"},
                                        std::pair{"door-v300.jws", "ドア_旧版.jws"}}) {
        std::filesystem::copy_file(examples / example, library / name);
        window.ListAppend((library / name).string());
    }
    window.CheckDestination(morvane::Destination::TypedFolder);
    window.SetFolderText((folder / "曲線").string() + "/");
    window.SetStatusText("変換完了(3)");
    window.show();
    // The door selected, as a click selects it.
    auto* list = static_cast<QListWidget*>(window.Control(morvane::MainControl::FileList));
    list->setCurrentRow(0);

    int status = 1;
    // Long enough for the window manager to frame and the window to paint.
    QTimer::singleShot(1500, &app, [&] {
        const QRect frame = window.frameGeometry();
        const QPixmap shot = window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        status = shot.save(output) ? 0 : 1;
        std::printf("%s: %dx%d (client %dx%d)\n", qPrintable(output), shot.width(), shot.height(), window.width(),
                    window.height());
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
