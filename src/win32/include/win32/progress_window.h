#pragma once
// The progress window "変換処理": the files of the current run, one line each as it starts, in a
// list filling the client area above a status bar that never shows a text. Owned by the main
// window; closing it only hides it.
#include <cstddef>
#include <string>

#include "run/settings_file.h"
#include "win32/handles.h"
#include "win32/windows_api.h"

namespace morvane::win32 {

class ProgressWindow {
public:
    // Created hidden at kDefaultProgressWindowBounds; face: the windows' font face.
    ProgressWindow(HINSTANCE instance, HWND owner, std::wstring face);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    HWND Handle() const { return window_; }
    HWND List() const { return list_; }
    HWND StatusBar() const { return statusBar_; }

    void Show();
    void Hide();
    bool Visible() const;
    void Clear();
    // Appended and selected.
    void AddLine(const std::string& path);
    std::size_t LineCount() const;
    // -1 when no line is selected.
    int SelectedLine() const;

    // Left and top of the frame on the screen; width and height of the client area in 96-dpi pixels.
    WindowBounds Bounds() const;
    void SetBounds(const WindowBounds& bounds);

    void SetIcons(HICON big, HICON small);

    template <class Window>
    friend LRESULT CALLBACK ForwardToWindow(HWND, UINT, WPARAM, LPARAM);

private:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void ApplyDpi(unsigned dpi);
    void LayOut();

    std::wstring face_;
    HWND window_ = nullptr;
    HWND list_ = nullptr;
    HWND statusBar_ = nullptr;
    unsigned dpi_ = 96;
    UniqueFont font_;
    UniqueBrush background_;
};

}  // namespace morvane::win32
