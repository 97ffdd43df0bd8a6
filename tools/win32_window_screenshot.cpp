// Takes the README's picture of the Windows main window: the real win32::MainWindow, its list
// filled with a few figure names and a finished run's status, copied from the screen with its
// frame into a 24-bit BMP file (tools/take-windows-screenshot.sh runs it under Wine and Xvfb and
// turns the file into a PNG).
// Usage: morvane-window-screenshot.exe OUTPUT.bmp
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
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

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const std::vector<std::string> arguments = morvane::platform::CommandLineArguments(0, nullptr);
    if (arguments.size() != 2) return 2;
    const std::filesystem::path output = morvane::platform::StoredTextToPath(arguments[1]);

    // Settings and TEMP of this picture stay out of the build folder.
    std::error_code error;
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path(error) / ("morvane-screenshot-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(scratch, error);
    int status = 1;
    {
        morvane::win32::MainWindow window(instance, scratch / "morvane.exe", scratch / "morvane.dat");
        if (!window.Start({})) return 1;
        for (const char* name :
             {"C:\\Users\\yamada\\Documents\\jww\\部品\\ドア.jws", "C:\\Users\\yamada\\Documents\\jww\\部品\\窓.jws",
              "D:\\jwc\\図形\\机.jwk", "D:\\jwc\\図形\\椅子.JWK"}) {
            window.ListAppend(name);
        }
        window.CheckDestination(morvane::Destination::TypedFolder);
        window.SetFolderText("C:\\Users\\yamada\\Documents\\jww\\曲線\\");
        window.SetStatusText("変換完了(4)");
        window.Show(SW_SHOWNORMAL);
        SetForegroundWindow(window.Handle());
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
