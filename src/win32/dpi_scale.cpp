#include "win32/dpi_scale.h"

namespace morvane::win32 {
namespace {

// A user32 function that older systems lack; null there.
template <class Function>
Function User32Function(const char* name) {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return nullptr;
    // The documented way to reach an optional export: its address, cast to its own type.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

}  // namespace

unsigned DpiOf(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    if (const auto getDpi = User32Function<GetDpiForWindowFunction>("GetDpiForWindow")) {
        if (const UINT dpi = getDpi(window); dpi != 0) return dpi;
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<unsigned>(dpi) : kBaseDpi;
}

std::int32_t Scale(std::int32_t length, unsigned dpi) {
    return MulDiv(length, static_cast<int>(dpi), static_cast<int>(kBaseDpi));
}

std::int32_t Unscale(std::int32_t length, unsigned dpi) {
    return dpi == 0 ? length : MulDiv(length, static_cast<int>(kBaseDpi), static_cast<int>(dpi));
}

Rect Scale(const Rect& place, unsigned dpi) {
    // Edges are scaled, not sizes, so that controls that touch at 96 dpi still touch.
    const std::int32_t left = Scale(place.left, dpi);
    const std::int32_t top = Scale(place.top, dpi);
    return Rect{left, top, Scale(place.left + place.width, dpi) - left, Scale(place.top + place.height, dpi) - top};
}

void PlaceWithClientSize(HWND window, const POINT* topLeft, SIZE client) {
    RECT frame{};
    RECT inside{};
    GetWindowRect(window, &frame);
    GetClientRect(window, &inside);
    const int width = client.cx + (frame.right - frame.left) - inside.right;
    const int height = client.cy + (frame.bottom - frame.top) - inside.bottom;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (topLeft == nullptr) flags |= SWP_NOMOVE;
    SetWindowPos(window, nullptr, topLeft != nullptr ? topLeft->x : 0, topLeft != nullptr ? topLeft->y : 0, width,
                 height, flags);
}

}  // namespace morvane::win32
