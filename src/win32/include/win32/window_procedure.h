#pragma once
// The static window procedure of a window class written as a C++ class: the object is handed to
// CreateWindowExW as its creation parameter, kept in GWLP_USERDATA from WM_NCCREATE on, and every
// message goes to its HandleMessage until WM_NCDESTROY; messages before WM_NCCREATE (and any after)
// get the default handling.
#include "win32/windows_api.h"

namespace morvane::win32 {

template <class Window>
LRESULT CALLBACK ForwardToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* object = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (object == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return object->HandleMessage(window, message, wParam, lParam);
}

// Registers the class for this process unless it is registered already (a second window of the
// same class, or a test that makes many).
inline void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, name, &existing)) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

}  // namespace morvane::win32
