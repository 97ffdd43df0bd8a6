// Takes the README's picture of the Windows main window: the real win32::MainWindow, its list
// filled with copies of the example figures, the first selected with its preview showing, and a
// finished run's status, copied from the screen with its frame into a 24-bit BMP file
// (tools/take-windows-screenshot.sh runs it under Wine and Xvfb and turns the file into a PNG).
// Usage: morvane-window-screenshot.exe OUTPUT.bmp EXAMPLES-FOLDER
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "win32/main_window.h"
#include "win32/windows_api.h"

namespace {

// The screen's pixels under the rectangle, as the bytes of a bottom-up 24-bit BMP file.
std::vector<char> ScreenPixelsAsBmp(const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // positive: bottom-up, as the file stores it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const morvane::win32::UniqueBitmap bitmap(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const HGDIOBJ previous = SelectObject(memory, bitmap.Get());
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3U;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + pixelBytes;
    info.bmiHeader.biSizeImage = pixelBytes;
    std::vector<char> bytes(file.bfSize);
    std::memcpy(bytes.data(), &file, sizeof file);
    std::memcpy(bytes.data() + sizeof file, &info.bmiHeader, sizeof info.bmiHeader);
    if (bits != nullptr) std::memcpy(bytes.data() + file.bfOffBits, bits, pixelBytes);
    return bytes;
}

}  // namespace

// The parameter keeps the name of the system headers' declaration.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, PWSTR, int) {
    const std::vector<std::string> arguments = morvane::platform::CommandLineArguments(0, nullptr);
    if (arguments.size() != 3) return 2;
    const std::filesystem::path output = morvane::platform::StoredTextToPath(arguments[1]);
    std::error_code error;
    const std::filesystem::path examples =
        std::filesystem::absolute(morvane::platform::StoredTextToPath(arguments[2]), error);

    // Settings, TEMP and the figures of this picture stay out of the build folder.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path(error) / ("jww-" + std::to_string(GetCurrentProcessId()));
    const std::filesystem::path library = scratch / u8"部品";
    std::filesystem::create_directories(library, error);
    int status = 1;
    {
        // The window a Japanese user sees, whatever the user interface language under Wine.
        morvane::win32::MainWindow window(hInstance, scratch / "morvane.exe", scratch / "morvane.dat",
                                          morvane::Language::Japanese);
        if (!window.Start({})) return 1;
        // Real files, so that the preview draws: the examples under the names a user would give them.
        for (const auto& [example, name] :
             {std::pair{"door-v420.jws", u8"ドア.jws"}, std::pair{"window.jwk", u8"窓.jwk"},
              std::pair{"door-v300.jws", u8"ドア_旧版.jws"}}) {
            std::filesystem::copy_file(examples / example, library / name, error);
            window.ListAppend(morvane::platform::PathToStoredText(library / name));
        }
        window.CheckDestination(morvane::Destination::TypedFolder);
        window.SetFolderText(morvane::platform::PathToStoredText(scratch / u8"曲線") + "\\");
        window.SetStatusText("変換完了(3)");
        window.Show(SW_SHOWNORMAL);
        SetForegroundWindow(window.Handle());
        // The door selected, as a click selects it (the list box tells its window so).
        const HWND list = window.Control(morvane::MainControl::FileList);
        SendMessageW(list, LB_SETSEL, TRUE, 0);
        SendMessageW(list, LB_SETCARETINDEX, 0, FALSE);
        SendMessageW(window.Handle(), WM_COMMAND,
                     MAKEWPARAM(morvane::win32::MainWindow::ControlId(morvane::MainControl::FileList), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        // Long enough for the window to be framed and painted.
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 1500) window.ProcessMessagesWhileWaiting();
        RECT frame{};
        GetWindowRect(window.Handle(), &frame);
        const std::vector<char> bmp = ScreenPixelsAsBmp(frame);
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out.write(bmp.data(), static_cast<std::streamsize>(bmp.size()));
        status = out ? 0 : 1;
    }
    std::filesystem::remove_all(scratch, error);
    return status;
}
