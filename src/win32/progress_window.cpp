/*
 * Shows the progress of a run: a list that grows by one path at a time, a stop button and a status
 * bar, in a resizable window owned by the main one. The window is created hidden and then shown,
 * hidden and filled through the public methods. Creation sends WM_CREATE, which makes the controls
 * and applies the DPI; later size and DPI changes lead back to LayOut. The stop button and the
 * close box both call the handler stop_, which may be empty. Bounds and SetBounds deal in client
 * sizes at 96 dpi, while dpi_ holds the window's current DPI.
 */
#include "win32/progress_window.h"

#include <uxtheme.h>

#include <utility>

#include "win32/dpi_scale.h"
#include "win32/wide_text.h"
#include "win32/window_font.h"
#include "win32/window_procedure.h"
#include "window/main_window_layout.h"

namespace morvane::win32 {
namespace {

constexpr const wchar_t* kClassName = L"MorvaneProgressWindow";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExtendedStyle = 0;
constexpr int kListId = 1;
constexpr int kStatusBarId = 2;
constexpr int kStopButtonId = 3;

COLORREF ColourOf(Rgb colour) { return RGB(colour.red, colour.green, colour.blue); }

}  // namespace

ProgressWindow::ProgressWindow(HINSTANCE instance, HWND owner, std::wstring face, Language language)
    : face_(std::move(face)), language_(language), background_(CreateSolidBrush(ColourOf(kProgressWindowBackground))) {
    RegisterWindowClass(instance, kClassName, ForwardToWindow<ProgressWindow>);
    CreateWindowExW(kExtendedStyle, kClassName, WideText(kProgressWindowCaption).c_str(), kStyle,
                    kDefaultProgressWindowBounds.left, kDefaultProgressWindowBounds.top,
                    kDefaultProgressWindowBounds.width, kDefaultProgressWindowBounds.height, owner, nullptr, instance,
                    this);
    // The call above took the default size for the whole frame. Here it becomes the client size,
    // scaled by the dpi_ that WM_CREATE has set in the meantime.
    SetBounds(kDefaultProgressWindowBounds);
}

// The owner's destruction takes this window with it; WM_NCDESTROY has then set window_ to null and
// nothing is left to do.
ProgressWindow::~ProgressWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
}

void ProgressWindow::CreateControls() {
    list_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 0, 0,
                            0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr, nullptr);
    statusBar_ = CreateWindowExW(
        0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0, 0, 0, 0,
        window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBarId)), nullptr, nullptr);
    stopButton_ = CreateWindowExW(0, L"BUTTON", WideText(Message(language_, MessageId::ProgressStopCaption)).c_str(),
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, window_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStopButtonId)), nullptr, nullptr);
    // Visual styles would draw the bar in the theme's colour instead of its own.
    SetWindowTheme(statusBar_, L"", L"");
    SendMessageW(statusBar_, SB_SETBKCOLOR, 0, static_cast<LPARAM>(ColourOf(kProgressStatusBarBackground)));
}

// All three controls are given the new font, since font_ replaces the one they were using. LayOut
// comes last, because it scales with the new dpi_.
void ProgressWindow::ApplyDpi(unsigned dpi) {
    dpi_ = dpi;
    font_ = MakeWindowFont(face_, kWindowFontPixels, dpi_);
    for (const HWND control : {list_, statusBar_, stopButton_}) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
    }
    LayOut();
}

void ProgressWindow::LayOut() {
    RECT client{};
    GetClientRect(window_, &client);
    // The function passed in scales the layout's fixed lengths to pixels; the client size is in
    // pixels already.
    const ProgressPlaces places =
        PlaceProgressControls(client.right, client.bottom, [this](std::int32_t length) { return Scale(length, dpi_); });
    const auto place = [](HWND control, const Rect& rect) {
        MoveWindow(control, rect.left, rect.top, rect.width, rect.height, TRUE);
    };
    place(list_, places.list);
    place(stopButton_, places.stopButton);
    place(statusBar_, places.statusBar);
}

void ProgressWindow::Show() { ShowWindow(window_, SW_SHOW); }

void ProgressWindow::Hide() { ShowWindow(window_, SW_HIDE); }

bool ProgressWindow::Visible() const { return IsWindowVisible(window_) != FALSE; }

void ProgressWindow::Clear() { SendMessageW(list_, LB_RESETCONTENT, 0, 0); }

void ProgressWindow::AddLine(const std::string& path) {
    const std::wstring line = WideText(path);
    const LRESULT index = SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // Selecting the new line also scrolls it into view, so the list follows the run. A negative
    // index means the line could not be added, and the selection stays where it was.
    if (index >= 0) SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::size_t ProgressWindow::LineCount() const {
    const LRESULT count = SendMessageW(list_, LB_GETCOUNT, 0, 0);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

int ProgressWindow::SelectedLine() const { return static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0)); }

// The position is in screen pixels, the size is the client area brought back to 96 dpi: 600 pixels
// wide at 144 dpi gives 400. SetBounds scales it up again, so saved bounds fit a screen with
// another DPI.
WindowBounds ProgressWindow::Bounds() const {
    RECT frame{};
    RECT client{};
    GetWindowRect(window_, &frame);
    GetClientRect(window_, &client);
    return WindowBounds{frame.left, frame.top, Unscale(client.right, dpi_), Unscale(client.bottom, dpi_)};
}

void ProgressWindow::SetBounds(const WindowBounds& bounds) {
    const POINT topLeft{bounds.left, bounds.top};
    PlaceWithClientSize(window_, &topLeft, SIZE{Scale(bounds.width, dpi_), Scale(bounds.height, dpi_)});
}

// The icons still belong to the caller, which must keep them for as long as this window uses them.
void ProgressWindow::SetIcons(HICON big, HICON small) {
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

LRESULT ProgressWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: window_ = window; break;
        case WM_CREATE:
            CreateControls();
            ApplyDpi(DpiOf(window_));
            return 0;
        case WM_SIZE: LayOut(); return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == kStopButtonId && HIWORD(wParam) == BN_CLICKED && stop_) stop_();
            return 0;
        case WM_DPICHANGED: {
            // Comes before the move: SetWindowPos sends WM_SIZE when the size changes, and LayOut
            // must then find the new dpi_. Unlike the main window, this one takes the suggested
            // size as well, since it has no fixed one.
            ApplyDpi(LOWORD(wParam));
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(window_, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, background_.Get());
            return 1;
        }
        case WM_CTLCOLORBTN:
            // The corners round the stop button, on the window's colour.
            return reinterpret_cast<LRESULT>(background_.Get());
        case WM_CTLCOLORLISTBOX: {
            const auto dc = reinterpret_cast<HDC>(wParam);
            // The background colour fills the cells behind the text, the returned brush the rest
            // of the list; both must have the same colour to look like one ground.
            SetBkColor(dc, ColourOf(kProgressWindowBackground));
            return reinterpret_cast<LRESULT>(background_.Get());
        }
        case WM_CLOSE:
            // Shown only during a run, which a close stops; closing it must never end the program.
            if (!stop_ || !stop_()) Hide();
            return 0;
        // The children are gone by now, so their handles are cleared together with window_.
        case WM_NCDESTROY:
            window_ = nullptr;
            list_ = nullptr;
            statusBar_ = nullptr;
            stopButton_ = nullptr;
            break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace morvane::win32
