// Program start: the application with its title, the main window, then the hidden progress
// window, and the message loop until the main window closes. In command-line mode the main
// window converts and closes before it is ever shown, and the loop never starts.
#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "qt/application_title.h"
#include "qt/main_window.h"
#include "qt/progress_window.h"
#include "qt/qt_translations.h"
#include "window/main_window_logic.h"

int main(int argc, char** argv) {
    // Every argument names a file, taken before Qt removes the options it reads as its own (a
    // file named "-style" is still a file).
    std::vector<std::string> arguments = morvane::platform::CommandLineArguments(argc, argv);
    if (!arguments.empty()) arguments.erase(arguments.begin());  // the program itself

    QApplication app(argc, argv);
    morvane::SetApplicationTitle();
    // The file dialogs' own buttons and labels in Japanese, as the rest of the window.
    morvane::InstallJapaneseQtTranslations(app);

    morvane::ProgressWindow progress;
    morvane::MainWindow window(progress, morvane::platform::ExecutablePath(), morvane::platform::SettingsFilePath());
    // Command-line mode: 0 when every argument was converted, 1 otherwise, as morvane-cli.
    if (!window.Start(arguments)) return window.Logic().CommandLineExitStatus();
    window.show();
    return QApplication::exec();
}
