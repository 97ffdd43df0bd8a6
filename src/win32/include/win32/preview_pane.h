#pragma once
// The main window's preview pane on the Win32 API: a child window that paints the view the window
// logic gives it (the selected entry's figure, fitted to the pane, or a text that says why there
// is none) and decides nothing itself. Everything is painted into a bitmap of the pane's size,
// made again only when the view, the size or the DPI changes, and copied to the screen in one
// piece: no flicker, and exposing the pane again costs a copy whatever the figure.
#include <string>

#include "win32/handles.h"
#include "win32/windows_api.h"
#include "window/figure_preview.h"

namespace morvane::win32 {

class PreviewPane {
public:
    // face: the windows' font face.
    explicit PreviewPane(std::wstring face);
    PreviewPane(const PreviewPane&) = delete;
    PreviewPane& operator=(const PreviewPane&) = delete;

    // Creates the pane as a child of parent with the control id; placed later.
    HWND Create(HINSTANCE instance, HWND parent, int id);
    HWND Handle() const { return window_; }

    // The small font, the line widths and the margin at the window's DPI (the message's font is
    // given with WM_SETFONT, as to any control).
    void SetDpi(unsigned dpi);
    // From now on the pane shows view; a Loading view only after kPreviewLoadingDelayMs, the
    // previous view staying until then.
    void Show(const PreviewView& view);
    // The view painted now.
    const PreviewView& Shown() const { return shown_; }

    template <class Window>
    friend LRESULT CALLBACK ForwardToWindow(HWND, UINT, WPARAM, LPARAM);

private:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void ShowNow(PreviewView view);
    void Paint();
    // The pane's picture at its client size, made again when it is stale.
    void MakePicture(HDC screen, SIZE size);
    void PaintMessage(HDC dc, const RECT& area) const;

    std::wstring face_;
    HWND window_ = nullptr;
    unsigned dpi_ = 96;
    HFONT font_ = nullptr;  // the window's
    UniqueFont smallFont_;
    PreviewView shown_;
    PreviewView waiting_;  // a Loading view until its delay is over
    UniqueBitmap picture_;
    SIZE pictureSize_{};
};

}  // namespace morvane::win32
