#pragma once
// The progress window "変換処理": the files of the current run, one line each as it starts, in a
// list filling the client area above the stop button "中止" and a status bar that never shows a
// text. Owned by the main window; "中止" and its close box stop the run, a close without a run
// only hides it.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "common/messages.h"
#include "run/settings_file.h"
#include "win32/handles.h"
#include "win32/windows_api.h"

namespace morvane::win32 {

class ProgressWindow {
public:
    // Created hidden at kDefaultProgressWindowBounds; face: the windows' font face; language: that
    // of the stop button's caption.
    ProgressWindow(HINSTANCE instance, HWND owner, std::wstring face, Language language);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    HWND Handle() const { return window_; }
    HWND List() const { return list_; }
    HWND StatusBar() const { return statusBar_; }
    HWND StopButton() const { return stopButton_; }

    // What the stop button and the close box ask for: true when a run was asked to stop, and the window then
    // stays until the run hides it. Without a handler, or when it says false, a close hides it.
    void SetStopHandler(std::function<bool()> stop) { stop_ = std::move(stop); }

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
    Language language_;
    HWND window_ = nullptr;
    HWND list_ = nullptr;
    HWND statusBar_ = nullptr;
    HWND stopButton_ = nullptr;
    std::function<bool()> stop_;
    unsigned dpi_ = 96;
    UniqueFont font_;
    UniqueBrush background_;
};

}  // namespace morvane::win32
