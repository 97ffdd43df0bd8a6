/*
 * Shows a PreviewView in a child window by way of a cached bitmap, picture_. A view given to Show
 * becomes shown_ at once, or waits in waiting_ for a timer if it is only a loading text. A new
 * view, DPI or font drops picture_, and the next WM_PAINT has MakePicture draw it again before
 * Paint copies it to the screen. The large font comes from the parent through WM_SETFONT, while
 * SetDpi makes the small one, so both must have arrived before text appears as intended.
 */
#include "win32/preview_pane.h"

#include <algorithm>
#include <utility>

#include "drawing_gdi/figure_painter_gdi.h"
#include "win32/dpi_scale.h"
#include "win32/wide_text.h"
#include "win32/window_font.h"
#include "win32/window_procedure.h"
#include "window/main_window_layout.h"

namespace morvane::win32 {
namespace {

constexpr const wchar_t* kClassName = L"MorvanePreviewPane";
constexpr UINT_PTR kLoadingTimer = 1;

COLORREF ColourOf(Rgb colour) { return RGB(colour.red, colour.green, colour.blue); }

// The height DrawTextW gives the text wrapped into the width of area.
int WrappedHeight(HDC dc, const std::wstring& text, const RECT& area, UINT flags) {
    // DT_CALCRECT draws nothing but rewrites the rectangle it is given, so it works on a copy and
    // the caller's area stays whole.
    RECT measured = area;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, flags | DT_CALCRECT);
    return measured.bottom - measured.top;
}

}  // namespace

PreviewPane::PreviewPane(std::wstring face) : face_(std::move(face)) {}

// CreateWindowExW sends WM_NCCREATE before it returns, and HandleMessage stores the handle there,
// so window_ is the result. The window starts with no size, and the parent has to place it.
HWND PreviewPane::Create(HINSTANCE instance, HWND parent, int id) {
    RegisterWindowClass(instance, kClassName, ForwardToWindow<PreviewPane>);
    // Framed as the file list is.
    CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
    return window_;
}

// May be called before Create, as the font needs no window. The picture has margins, line widths
// and lettering of the old DPI drawn into it, so it cannot be kept.
void PreviewPane::SetDpi(unsigned dpi) {
    dpi_ = dpi;
    smallFont_ = MakeWindowFont(face_, kPreviewSmallFontPixels, dpi_);
    picture_.Reset();
    if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

// A loading view that follows another kind of view leaves shown_ as it is and starts the timer. A
// result that comes before the delay ends goes to ShowNow, and the loading text is not seen. A
// further loading view during the delay replaces waiting_ and starts the same timer afresh; one
// that comes while a loading text is shown replaces it at once.
void PreviewPane::Show(const PreviewView& view) {
    // A quick preview replaces what was shown (the last figure, the hint) without a flash of the
    // loading text.
    if (view.state == PreviewState::Loading && shown_.state != PreviewState::Loading && window_ != nullptr) {
        waiting_ = view;
        SetTimer(window_, kLoadingTimer, kPreviewLoadingDelayMs, nullptr);
        return;
    }
    ShowNow(view);
}

// Takes the view by value because WM_TIMER passes waiting_ itself, which is emptied here before
// the view is used; a reference would show an empty view. The timer repeats until killed, so it
// has to be stopped on this path too.
void PreviewPane::ShowNow(PreviewView view) {
    if (window_ != nullptr) KillTimer(window_, kLoadingTimer);
    waiting_ = {};
    shown_ = std::move(view);
    picture_.Reset();
    if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

// Measures both texts first, then draws them, since the block's top depends on the two heights. It
// leaves its own font selected in dc, and MakePicture puts the previous one back.
void PreviewPane::PaintMessage(HDC dc, const RECT& area) const {
    const int margin = Scale(kPreviewMargin, dpi_);
    const RECT room{area.left + margin, area.top + margin, area.right - margin, area.bottom - margin};
    // Measuring and drawing share these flags, or the lines could break differently from the
    // measured height. DT_NOPREFIX keeps an ampersand in a path as a character.
    constexpr UINT flags = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;
    const std::wstring message = WideText(shown_.message);
    const std::wstring detail = WideText(shown_.detail);
    // The message and its detail as one block in the middle of the pane.
    SelectObject(dc, font_);
    const int messageHeight = WrappedHeight(dc, message, room, flags);
    SelectObject(dc, smallFont_.Get());
    const int detailHeight = detail.empty() ? 0 : WrappedHeight(dc, detail, room, flags);
    const int gap = detail.empty() ? 0 : margin;
    // In a room 200 high, a message of 40, a gap of 8 and a detail of 32 leave 120, so the block
    // starts 60 below the room's top. Texts higher than the room make the difference negative, and
    // the maximum then keeps the first line in view.
    const int top = std::max(room.top, room.top + (room.bottom - room.top - messageHeight - gap - detailHeight) / 2);
    RECT place{room.left, top, room.right, top + messageHeight};
    SelectObject(dc, font_);
    SetTextColor(dc, ColourOf(shown_.state == PreviewState::Unreadable ? kFailedEntryText : kListHintText));
    DrawTextW(dc, message.c_str(), static_cast<int>(message.size()), &place, flags);
    if (detail.empty()) return;
    place = RECT{room.left, place.bottom + gap, room.right, room.bottom};
    SelectObject(dc, smallFont_.Get());
    SetTextColor(dc, ColourOf(kListHintText));
    DrawTextW(dc, detail.c_str(), static_cast<int>(detail.size()), &place, flags);
}

// Draws the whole pane, figure or message, into a new picture_ of the given size.
void PreviewPane::MakePicture(HDC screen, SIZE size) {
    // The bitmap is made from the screen's DC, because a fresh memory DC holds a monochrome bitmap
    // and would give another. A side of 0 becomes 1 here, while pictureSize_ keeps the true size
    // that Paint compares with the client area.
    picture_.Reset(CreateCompatibleBitmap(screen, std::max(1L, size.cx), std::max(1L, size.cy)));
    pictureSize_ = size;
    const HDC dc = CreateCompatibleDC(screen);
    // Without a bitmap picture_ stays empty, so Paint copies nothing and the next WM_PAINT tries
    // again.
    if (dc == nullptr || !picture_) {
        if (dc != nullptr) DeleteDC(dc);
        return;
    }
    const HGDIOBJ previousBitmap = SelectObject(dc, picture_.Get());
    const HGDIOBJ previousFont = SelectObject(dc, font_);
    const RECT area{0, 0, size.cx, size.cy};
    const UniqueBrush ground(CreateSolidBrush(ColourOf(kPreviewBackground)));
    FillRect(dc, &area, ground.Get());
    SetBkMode(dc, TRANSPARENT);
    if (shown_.drawing) {
        // The line width is set outright and never falls below one pixel: 2.0 at twice kBaseDpi,
        // still 1.0 at half of it. The two lettering sizes multiply the defaults of
        // FigurePaintOptions instead.
        FigurePaintOptions options;
        options.margin = Scale(kPreviewMargin, dpi_);
        options.lineWidth = std::max(1.0, dpi_ / static_cast<double>(kBaseDpi));
        options.pointSize *= dpi_ / static_cast<double>(kBaseDpi);
        options.smallestLettering *= dpi_ / static_cast<double>(kBaseDpi);
        PaintFigure(dc, *shown_.drawing, area, face_, options);
        // Drawn after the figure so that it lies over it. DT_BOTTOM works only with DT_SINGLELINE,
        // and a note wider than the pane ends in an ellipsis.
        if (!shown_.note.empty()) {
            const std::wstring note = WideText(shown_.note);
            SelectObject(dc, smallFont_.Get());
            SetTextColor(dc, ColourOf(kListHintText));
            RECT foot{Scale(4, dpi_), 0, size.cx - Scale(4, dpi_), size.cy - Scale(2, dpi_)};
            DrawTextW(dc, note.c_str(), static_cast<int>(note.size()), &foot,
                      DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    } else {
        PaintMessage(dc, area);
    }
    // A bitmap can be selected into only one DC at a time, so it must leave this one before Paint
    // selects it into its own.
    SelectObject(dc, previousFont);
    SelectObject(dc, previousBitmap);
    DeleteDC(dc);
}

void PreviewPane::Paint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window_, &paint);
    if (dc == nullptr) return;
    RECT client{};
    GetClientRect(window_, &client);
    const SIZE size{client.right, client.bottom};
    // The size is compared here, so a resize needs no handler of its own, and uncovering the pane
    // only copies the finished picture.
    if (!picture_ || pictureSize_.cx != size.cx || pictureSize_.cy != size.cy) MakePicture(dc, size);
    const HDC source = CreateCompatibleDC(dc);
    if (source != nullptr && picture_) {
        const HGDIOBJ previous = SelectObject(source, picture_.Get());
        BitBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
        SelectObject(source, previous);
    }
    if (source != nullptr) DeleteDC(source);
    // EndPaint is reached even when nothing was copied, as BeginPaint must be matched by it.
    EndPaint(window_, &paint);
}

LRESULT PreviewPane::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Goes on to DefWindowProcW, whose nonzero answer lets the creation continue.
        case WM_NCCREATE: window_ = window; break;
        case WM_PAINT: Paint(); return 0;
        case WM_ERASEBKGND:
            return 1;  // the picture covers every pixel
        // The message's font, given and kept by the window as for its other controls.
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            // Dropped even when the sender asks for no redraw, so that whichever paint comes next
            // uses the new font.
            picture_.Reset();
            if (LOWORD(lParam) != 0) InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
        case WM_TIMER:
            if (wParam == kLoadingTimer) ShowNow(waiting_);
            return 0;
        case WM_NCDESTROY:
            KillTimer(window, kLoadingTimer);
            // From here on Show and SetDpi still store what they are given but make no calls on
            // the window.
            window_ = nullptr;
            break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace morvane::win32
