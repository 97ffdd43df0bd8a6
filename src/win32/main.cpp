// morvane.exe, the desktop window on Windows: the main window and the hidden progress window, then
// the message loop until the main window closes. With arguments (files dropped onto the program
// in Explorer, or named on a command line) the files are converted to the saved destination and
// the program ends without showing the main window; its exit status then says whether every file
// was converted (0) or not (1). 2: the window could not be created, and nothing was done.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "win32/main_window.h"
#include "win32/windows_api.h"
#include "window/main_window_logic.h"

namespace {

constexpr int kExitNoWindow = 2;

}  // namespace

// The parameters keep the names of the system headers' declaration.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, PWSTR, int nShowCmd) {
    // Every argument names a file; "*.jws" typed in cmd arrives as it is and is expanded here.
    std::vector<std::string> arguments = morvane::platform::CommandLineArguments(0, nullptr);
    if (!arguments.empty()) arguments.erase(arguments.begin());  // the program itself
    arguments = morvane::platform::ExpandWildcards(arguments);

    morvane::win32::MainWindow window(hInstance, morvane::platform::ExecutablePath(),
                                      morvane::platform::SettingsFilePath());
    // No window (no desktop to show it on, e.g. Wine without a display): nothing was done.
    if (window.Handle() == nullptr) return kExitNoWindow;
    if (!window.Start(arguments)) return window.Logic().CommandLineExitStatus();
    window.Show(nShowCmd);
    window.RunMessageLoop();
    return 0;
}
