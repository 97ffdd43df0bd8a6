// Takes the README's picture of the main window: the real MainWindow, its list filled with a few
// figure names and a finished run's status, grabbed from the screen with its window frame.
// Run it on an X display with a window manager (tools/take-screenshot.sh does that under Xvfb).
// Usage: morvane-window-screenshot OUTPUT.png
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "qt/application_title.h"
#include "qt/main_window.h"
#include "qt/progress_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    morvane::SetApplicationTitle();
    if (argc != 2) {
        std::fprintf(stderr, "usage: morvane-window-screenshot OUTPUT.png\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);

    // Settings and TEMP of this picture stay out of the build folder.
    QTemporaryDir scratch;
    const std::filesystem::path folder(scratch.path().toStdString());
    morvane::ProgressWindow progress;
    morvane::MainWindow window(progress, folder / "morvane", folder / "morvane.dat");
    if (!window.Start({})) return 1;
    for (const char* name : {"/home/user/jww/部品/ドア.jws", "/home/user/jww/部品/窓.jws", "/home/user/jwc/図形/机.jwk",
                             "/home/user/jwc/図形/椅子.JWK"}) {
        window.ListAppend(name);
    }
    window.CheckDestination(morvane::Destination::TypedFolder);
    window.SetFolderText("/home/user/jww/曲線/");
    window.SetStatusText("変換完了(4)");
    window.show();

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
