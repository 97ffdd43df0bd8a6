#pragma once
// Driving the Win32 windows from a test as a user and the shell would: clicks, drops, keys, and
// a timer that acts while a box or a run has the message loop (modal boxes are answered from it).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "win32/wide_text.h"
#include "win32/windows_api.h"

// After windows.h: DROPFILES.
#include <shlobj.h>

namespace morvane::testing {

// Calls step every interval on this thread's message loop, whichever loop that is (a modal box,
// the run's pauses), while step returns true. Stopped at the latest when the hook goes.
class TimerHook {
public:
    explicit TimerHook(std::function<bool()> step, UINT interval = 10) : step_(std::move(step)) {
        window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowSubclass(window_);
        SetTimer(window_, 1, interval, nullptr);
    }
    ~TimerHook() { DestroyWindow(window_); }
    TimerHook(const TimerHook&) = delete;
    TimerHook& operator=(const TimerHook&) = delete;

    bool Done() const { return done_; }

private:
    void SetWindowSubclass(HWND window) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TimerHook::Procedure));
    }
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* hook = reinterpret_cast<TimerHook*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_TIMER && hook != nullptr && !hook->done_ && !hook->busy_) {
            hook->busy_ = true;  // a step may open a loop of its own, which delivers more ticks
            if (!hook->step_()) {
                hook->done_ = true;
                KillTimer(window, 1);
            }
            hook->busy_ = false;
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    std::function<bool()> step_;
    HWND window_ = nullptr;
    bool done_ = false;
    bool busy_ = false;
};

// The visible dialog box (class #32770) of this thread, if one is open.
inline HWND OpenDialog() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t name[16]{};
            GetClassNameW(window, name, 16);
            if (std::wstring_view(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Runs answer on the next dialog box of this thread as soon as it is up.
inline TimerHook AnswerNextDialog(std::function<void(HWND)> answer) {
    return TimerHook([answer = std::move(answer)] {
        const HWND dialog = OpenDialog();
        if (dialog == nullptr) return true;
        answer(dialog);
        return false;
    });
}

// Answers the next dialog boxes of this thread in turn, each as soon as it is up: the first
// answer on the first box, the second on the next box to open, and so on.
inline TimerHook AnswerDialogsInTurn(std::vector<std::function<void(HWND)>> answers) {
    return TimerHook([answers = std::move(answers), next = std::size_t{0}, answered = HWND{nullptr}]() mutable {
        const HWND dialog = OpenDialog();
        if (dialog == nullptr || dialog == answered) return true;
        answered = dialog;
        answers[next++](dialog);
        return next < answers.size();
    });
}

// The pixels a window shows in its client area, row by row from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> colours;
    COLORREF At(int x, int y) const {
        return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

inline Pixels CapturePixels(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    Pixels pixels{client.right, client.bottom, {}};
    const HDC source = GetDC(window);
    const HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.width;
    info.bmiHeader.biHeight = -pixels.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, pixels.width, pixels.height, source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    for (int i = 0; bits != nullptr && i < pixels.width * pixels.height; ++i)
        pixels.colours.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
    return pixels;
}

// How many pixels of the rows top to bottom (excluded) the test accepts.
template <class Test>
int CountPixels(const Pixels& pixels, int top, int bottom, Test test) {
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, pixels.height); ++y) {
        for (int x = 0; x < pixels.width; ++x) count += test(pixels.At(x, y)) ? 1 : 0;
    }
    return count;
}

inline std::string TextOf(HWND window) { return win32::WindowText(window); }

inline void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

// A control's place in its parent's client area.
inline RECT PlaceOf(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

inline SIZE ClientSizeOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

// A drop as the shell hands it over: DROPFILES followed by the wide names, each ended by a zero,
// the list by a second one. The receiver releases it with DragFinish.
inline HDROP MakeDrop(const std::vector<std::wstring>& names) {
    std::size_t units = 1;
    for (const std::wstring& name : names) units += name.size() + 1;
    const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + units * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(drop + 1);
    for (const std::wstring& name : names) {
        name.copy(text, name.size());
        text += name.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// Presses or releases a key as the keyboard would (the system-wide key state follows).
inline void SendKey(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

}  // namespace morvane::testing
