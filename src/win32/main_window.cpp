/*
 * Runs the program's main window with plain Win32 calls and lends its controls, dialogs, clock and
 * message pump to MainWindowLogic. Messages arrive in HandleMessage, which passes clicks,
 * selection changes, drops and close requests to logic_; logic_ calls back into the methods here
 * to read or change what is shown. CreateControls makes the controls from the table
 * kMainWindowControls, and ApplyDpi gives them place, size and font. The list box and entries_
 * hold the same paths at the same indexes, so both must change together. The window is created
 * before progress_ and logic_, so early messages find logic_ null.
 */
#include "win32/main_window.h"

#include <uxtheme.h>

#include <algorithm>

#include "win32/dialogs.h"
#include "win32/dpi_scale.h"
#include "win32/wide_text.h"
#include "win32/window_font.h"
#include "win32/window_procedure.h"
#include "window/main_window_logic.h"
#include "window/outcome_texts.h"

namespace morvane::win32 {
namespace {

constexpr const wchar_t* kClassName = L"MorvaneMainWindow";
// Single fixed border, system menu and minimise box only. Without WS_CLIPCHILDREN: the group box
// paints only its frame and caption, the window the ground under it.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kExtendedStyle = WS_EX_CONTROLPARENT;
// Control ids start well above IDOK (1) and IDCANCEL (2), so a command sent for Enter or Escape
// cannot be taken for one of the table's buttons.
constexpr int kFirstControlId = 1000;
constexpr int kListPadding = 8;  // beyond the widest entry, at 96 dpi

COLORREF ColourOf(Rgb colour) { return RGB(colour.red, colour.green, colour.blue); }

// For a child window, the menu parameter of CreateWindowExW carries the control's id, hence the
// cast from number to handle.
HMENU ChildId(MainControl control) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(MainWindow::ControlId(control)));
}

// Class name and styles of a table entry's control. Tab stops follow the table's order; the
// four choices form one group, closed by the folder edit.
struct ControlClass {
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle;
};

ControlClass ClassOf(const ControlLayout& entry) {
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    switch (entry.kind) {
        case ControlKind::Group: return {L"BUTTON", child | BS_GROUPBOX | WS_GROUP, 0};
        case ControlKind::Choice: {
            // WS_GROUP on the first choice starts the radio group: the arrow keys move within it,
            // and Windows unchecks the other buttons of the group when one is clicked. The group
            // ends at the next control in creation order that has WS_GROUP, so reordering the
            // table can change which buttons belong together.
            const DWORD first = entry.control == MainControl::DesktopChoice ? WS_GROUP | WS_TABSTOP : 0;
            return {L"BUTTON", child | BS_AUTORADIOBUTTON | first, 0};
        }
        case ControlKind::Edit: return {L"EDIT", child | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case ControlKind::Button: return {L"BUTTON", child | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0};
        case ControlKind::Label: return {L"STATIC", child | SS_LEFT | WS_GROUP, 0};
        case ControlKind::List:
            // Owner-drawn, for the marks and colours of a run's outcomes; the texts stay the paths.
            return {L"LISTBOX",
                    child | WS_TABSTOP | WS_GROUP | WS_VSCROLL | WS_HSCROLL | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT |
                        LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                    WS_EX_CLIENTEDGE};
        case ControlKind::StatusBar:
            return {STATUSCLASSNAMEW, child | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0};
        case ControlKind::Preview: break;  // a window class of its own (PreviewPane)
    }
    return {L"STATIC", child, 0};
}

// The table's place of an entry in the window's client area (controls in the group are placed
// relative to it).
Rect ClientPlaceOf(const ControlLayout& entry) {
    Rect place = entry.place;
    if (entry.inGroup) {
        place.left += LayoutOf(MainControl::DestinationGroup).place.left;
        place.top += LayoutOf(MainControl::DestinationGroup).place.top;
    }
    return place;
}

// The names of a drop, each at its full length; the drop is released when this returns.
std::vector<std::string> DroppedNames(HDROP handle) {
    const DropHandle drop(handle);
    std::vector<std::string> names;
    // The index 0xFFFFFFFF asks for the number of files rather than for a name.
    const UINT count = DragQueryFileW(drop.Get(), 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop.Get(), i, nullptr, 0);  // without the ending zero
        // One more character than the name, for the ending zero that DragQueryFileW writes: a name
        // of 8 characters gets a buffer of 9, and the call returns 8. A name whose length comes
        // back as 0 is still added, as an empty text, so the result has one element per dropped
        // file.
        std::vector<wchar_t> name(static_cast<std::size_t>(length) + 1, L'\0');
        const UINT copied = length > 0 ? DragQueryFileW(drop.Get(), i, name.data(), length + 1) : 0;
        names.push_back(ProgramText(std::wstring_view(name.data(), copied)));
    }
    return names;
}

}  // namespace

// The id follows from the control's place in the enumeration: value 0 gives 1000 and value 5 gives
// 1005. Creation, WM_COMMAND, WM_MEASUREITEM and WM_DRAWITEM all go through this one formula, so
// they agree on the ids.
int MainWindow::ControlId(MainControl control) { return kFirstControlId + static_cast<int>(control); }

// The steps depend on each other. CreateWindowExW sends WM_NCCREATE and WM_CREATE before it
// returns, so CreateControls and ApplyDpi run inside it and need face_ and preview_ already set.
// The progress window takes window_ as its owner, LoadIcons hands icons to progress_, and logic_
// comes after all of them because it works through this object.
MainWindow::MainWindow(HINSTANCE instance, const std::filesystem::path& executable,
                       const std::filesystem::path& settingsFile, Language language)
    : instance_(instance),
      language_(language),
      face_(JapaneseFontFace()),
      background_(CreateSolidBrush(ColourOf(kMainWindowBackground))),
      preview_(std::make_unique<PreviewPane>(face_)) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterWindowClass(instance_, kClassName, ForwardToWindow<MainWindow>);
    // The size given here is provisional: ApplyDpi, called from WM_CREATE, sets the client area to
    // kMainClientWidth by kMainClientHeight at the window's DPI. Passing this as the last argument
    // lets the window procedure find the object.
    CreateWindowExW(kExtendedStyle, kClassName, WideText(kMainWindowCaption).c_str(), kStyle,
                    kDefaultMainWindowBounds.left, kDefaultMainWindowBounds.top, kMainClientWidth, kMainClientHeight,
                    nullptr, nullptr, instance_, this);
    progress_ = std::make_unique<ProgressWindow>(instance_, window_, face_, language_);
    LoadIcons();
    logic_ = std::make_unique<MainWindowLogic>(*this, executable, settingsFile, nullptr, language_);
    // The handler uses logic_, so it is set after logic_ exists, and the destructor takes it away
    // before the members go.
    progress_->SetStopHandler([this] { return logic_->OnStopRequested(); });
}

// DestroyWindow sends messages back to HandleMessage, so it is called here, while the members are
// still alive. Windows destroys the owned progress window along with this one; ProgressWindow
// notices that in its own WM_NCDESTROY and does not destroy it a second time.
MainWindow::~MainWindow() {
    progress_->SetStopHandler(nullptr);
    if (window_ != nullptr) DestroyWindow(window_);
}

// Returns true when the window should be shown and the message loop run, and false when there is
// no window or start-up has already finished the work.
bool MainWindow::Start(const std::vector<std::string>& arguments) {
    // Without a window there are no controls to hold the settings: nothing is converted (to a
    // destination the settings never chose) and nothing is saved over them.
    if (window_ == nullptr) return false;
    if (logic_->Start(arguments)) return true;
    // Closed by start-up itself: the settings are saved, nothing is left to show.
    DestroyWindow(window_);
    return false;
}

void MainWindow::Show(int showCommand) {
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    SetFocus(Control(MainControl::FileList));
}

// Ends when window_ becomes null, which WM_NCDESTROY does, so closing the window needs no WM_QUIT.
// A WM_QUIT (0) or an error (-1) from GetMessageW ends it as well.
void MainWindow::RunMessageLoop() {
    MSG message{};
    while (window_ != nullptr && GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Gives the window a dialog's keyboard handling, such as Tab between controls and arrows
        // within a group. A message it has handled must not be dispatched again.
        if (IsDialogMessageW(window_, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Makes each control at size zero and stores its handle in controls_ under its enumeration value,
// where Control finds it. Table order is creation order, which sets the Tab order. ApplyDpi must
// follow, or the controls stay without size and font.
void MainWindow::CreateControls() {
    for (const ControlLayout& entry : kMainWindowControls) {
        if (entry.kind == ControlKind::Preview) {
            controls_[static_cast<std::size_t>(entry.control)] =
                preview_->Create(instance_, window_, ControlId(entry.control));
            continue;
        }
        const ControlClass kind = ClassOf(entry);
        const HWND control =
            CreateWindowExW(kind.extendedStyle, kind.className, WideText(CaptionOf(entry, language_)).c_str(),
                            kind.style, 0, 0, 0, 0, window_, ChildId(entry.control), instance_, nullptr);
        controls_[static_cast<std::size_t>(entry.control)] = control;
    }
    const HWND statusBar = Control(MainControl::StatusBar);
    // One text panel over the whole width, in the table's colour (which visual styles would
    // replace by the theme's).
    int wholeWidth = -1;
    SendMessageW(statusBar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&wholeWidth));
    SetWindowTheme(statusBar, L"", L"");
    SendMessageW(statusBar, SB_SETBKCOLOR, 0, static_cast<LPARAM>(ColourOf(kMainStatusBarBackground)));
    SendMessageW(Control(MainControl::FolderEdit), EM_SETLIMITTEXT, 0, 0);  // no 30000-character cap
    // Runs while logic_ is still null, so any notifications the controls send during set-up are
    // dropped by WM_COMMAND.
    CheckDestination(Destination::Desktop);

    const HWND list = Control(MainControl::FileList);
    // The subclass gets this object as its reference data, which ListProcedure casts back. It lets
    // HandleListMessage paint the hint after the list box and follow the mouse.
    SetWindowSubclass(list, ListProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
    // The tooltip asks for its text (TTN_GETDISPINFO) each time it shows: the outcome of the entry
    // under the mouse.
    tooltip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND says that uId is the list's window handle rather than a number, so the whole
    // list is one tool. TTF_SUBCLASS lets the tooltip watch the list's mouse messages by itself.
    // The text request goes to tool.hwnd, the main window, where WM_NOTIFY answers it.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(list);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The handle stays owned by fonts_ and is good only until the next ApplyDpi. A height that was not
// made falls back to the first font, the window font; null is returned only while there are no
// fonts at all.
HFONT MainWindow::FontOf(int pixelHeight) const {
    for (const auto& [height, font] : fonts_) {
        if (height == pixelHeight) return font.Get();
    }
    return fonts_.empty() ? nullptr : fonts_.front().second.Get();
}

// Rebuilds everything that depends on the DPI, at creation and at each WM_DPICHANGED. The fonts
// come first, because placing the controls, the height of a list line and the measured text widths
// use them. Repainting is left out of the single steps and asked for once at the end.
void MainWindow::ApplyDpi(unsigned dpi) {
    dpi_ = dpi;
    fonts_.clear();
    // Made first so that front() in FontOf is the window font. The loop below adds one font for
    // each further height, and entries with equal heights share it.
    fonts_.emplace_back(kWindowFontPixels, MakeWindowFont(face_, kWindowFontPixels, dpi_));
    for (const ControlLayout& entry : kMainWindowControls) {
        const bool made = std::any_of(fonts_.begin(), fonts_.end(),
                                      [&entry](const auto& font) { return font.first == entry.fontPixels; });
        if (!made) fonts_.emplace_back(entry.fontPixels, MakeWindowFont(face_, entry.fontPixels, dpi_));
    }
    for (const ControlLayout& entry : kMainWindowControls) {
        const HWND control = Control(entry.control);
        const Rect place = Scale(ClientPlaceOf(entry), dpi_);
        MoveWindow(control, place.left, place.top, place.width, place.height, FALSE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(entry.fontPixels)), FALSE);
    }
    preview_->SetDpi(dpi_);
    // The list box asks for its line height only once, while it is being created, so a new font or
    // DPI must be followed by setting the height explicitly.
    SendMessageW(Control(MainControl::FileList), LB_SETITEMHEIGHT, 0, MAKELPARAM(ListItemHeight(), 0));
    // Long reasons wrap rather than run across the screen.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scale(400, dpi_));
    PlaceWithClientSize(window_, nullptr, SIZE{Scale(kMainClientWidth, dpi_), Scale(kMainClientHeight, dpi_)});
    // Widths are in pixels of the old font, so every entry is measured again.
    FitListWidth();
    InvalidateRect(window_, nullptr, TRUE);
}

// Needs dpi_ from ApplyDpi and an existing progress_. At 144 dpi the sizes asked for are 48 and 24
// pixels. WM_SETICON does not take the icons over, so icon_ and smallIcon_ have to keep them for
// as long as the windows use them.
void MainWindow::LoadIcons() {
    const auto load = [this](int size) {
        return UniqueIcon(static_cast<HICON>(
            LoadImageW(instance_, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
    };
    icon_ = load(Scale(32, dpi_));
    smallIcon_ = load(Scale(16, dpi_));
    if (!icon_) return;  // a program without the icon resource (the tests) keeps the system's
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.Get()));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.Get()));
    progress_->SetIcons(icon_.Get(), smallIcon_.Get());
}

// Width in pixels of one line in the list's current font. Without a device context it answers 0,
// which leaves the widest known width as it is.
int MainWindow::TextWidthInList(const std::wstring& text) const {
    const HWND list = Control(MainControl::FileList);
    const HDC dc = GetDC(list);
    if (dc == nullptr) return 0;
    // The font is selected by hand because a context from GetDC does not start out with the
    // control's font. The previous one goes back before the context is released.
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    return size.cx;
}

int MainWindow::ListItemHeight() const {
    // As the list box measures its own lines: the font's height.
    const HDC dc = GetDC(window_);
    if (dc == nullptr) return Scale(kWindowFontPixels, dpi_);
    const HGDIOBJ previous = SelectObject(dc, FontOf(kWindowFontPixels));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window_, dc);
    return metrics.tmHeight > 0 ? metrics.tmHeight : Scale(kWindowFontPixels, dpi_);
}

// Measures all entries anew, since the widest one may have been removed or may have gained or lost
// its mark. ListAppend avoids this cost, because an added entry can only widen the list.
void MainWindow::FitListWidth() {
    listWidth_ = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        listWidth_ = std::max(listWidth_, TextWidthInList(WideText(ListEntryShown(i))));
    SetListExtent();
}

// A list box does not work out its horizontal scroll range from its texts, so it has to be told. A
// widest entry of 300 pixels at 144 dpi gives 300 + 12 = 312.
void MainWindow::SetListExtent() const {
    const int extent = listWidth_ + Scale(kListPadding, dpi_);
    SendMessageW(Control(MainControl::FileList), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent), 0);
}

std::size_t MainWindow::ListCount() const { return entries_.size(); }

std::string MainWindow::ListItem(std::size_t index) const {
    return index < entries_.size() ? entries_[index].path : std::string();
}

ListEntryOutcome MainWindow::ListOutcome(std::size_t index) const {
    return index < entries_.size() ? entries_[index].outcome : ListEntryOutcome{};
}

std::string MainWindow::ListEntryShown(std::size_t index) const {
    return index < entries_.size() ? ListEntryText(entries_[index].path, entries_[index].outcome.mark) : std::string();
}

bool MainWindow::ListSelected(std::size_t index) const {
    // LB_GETSEL answers a positive value for a selected line, 0 for an unselected one and LB_ERR
    // (-1) for a bad index, so a bad index counts as not selected.
    return SendMessageW(Control(MainControl::FileList), LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

// Adds to the list box first and to entries_ only if that worked. The same path may be added
// twice; nothing here looks for duplicates.
void MainWindow::ListAppend(const std::string& path) {
    const std::wstring shown = WideText(path);
    if (SendMessageW(Control(MainControl::FileList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str())) < 0) {
        return;  // out of memory: the entry is not taken, so list and entries stay in step
    }
    entries_.push_back({path, {}});
    // The hint goes: the list box repaints only the new line by itself.
    if (entries_.size() == 1) InvalidateRect(Control(MainControl::FileList), nullptr, TRUE);
    // The bare path is measured, since a new entry starts with an empty outcome and so has no mark
    // yet.
    const int width = TextWidthInList(shown);
    if (width > listWidth_) {
        listWidth_ = width;
        SetListExtent();
    }
}

// An index past the end is ignored. Otherwise the line leaves both the list box and entries_, and
// later entries move down by one in both, so a caller removing several by index should go from the
// last to the first.
void MainWindow::ListRemove(std::size_t index) {
    if (index >= entries_.size()) return;
    SendMessageW(Control(MainControl::FileList), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    if (entries_.empty()) InvalidateRect(Control(MainControl::FileList), nullptr, TRUE);  // the hint
    FitListWidth();
}

void MainWindow::ListClear() {
    SendMessageW(Control(MainControl::FileList), LB_RESETCONTENT, 0, 0);
    entries_.clear();
    InvalidateRect(Control(MainControl::FileList), nullptr, TRUE);  // the hint
    FitListWidth();
}

// The list box's own string stays the bare path: the mark is added when DrawListEntry paints, and
// the detail appears in the tooltip. The mark can change the line's width, so the scroll range is
// fitted again.
void MainWindow::SetListEntryOutcome(std::size_t index, const std::string& mark, const std::string& detail,
                                     bool failed) {
    if (index >= entries_.size()) return;
    entries_[index].outcome = {mark, detail, failed};
    FitListWidth();
    // No erasing is needed, because DrawListEntry fills the whole line with its background; this
    // avoids flicker.
    InvalidateRect(Control(MainControl::FileList), nullptr, FALSE);
}

void MainWindow::ClearListOutcomes() {
    for (ListEntry& entry : entries_) entry.outcome = {};
    FitListWidth();
    InvalidateRect(Control(MainControl::FileList), nullptr, FALSE);
}

void MainWindow::SetListHint(const std::string& text) {
    hint_ = WideText(text);
    InvalidateRect(Control(MainControl::FileList), nullptr, TRUE);
}

// The entry with the keyboard focus, which need not be selected in an extended-selection list.
// Checking against entries_ makes an empty list answer nullopt.
std::optional<std::size_t> MainWindow::ListFocusEntry() const {
    const LRESULT caret = SendMessageW(Control(MainControl::FileList), LB_GETCARETINDEX, 0, 0);
    if (caret < 0 || static_cast<std::size_t>(caret) >= entries_.size()) return std::nullopt;
    return static_cast<std::size_t>(caret);
}

void MainWindow::ShowPreview(const PreviewView& view) { preview_->Show(view); }

// The tasks run from tasks_.RunAll when HandleMessage gets kRunMessage, so on the thread that owns
// the window.
void MainWindow::PostToWindowThread(std::function<void()> task) { tasks_.Post(std::move(task)); }

// Paints one line for WM_DRAWITEM from entries_, not from the list box's string. Selection wins
// over failure: a failed entry that is selected gets the highlight text colour, so that it stays
// readable on the highlight ground.
void MainWindow::DrawListEntry(const DRAWITEMSTRUCT& item) const {
    const HDC dc = item.hDC;
    // An empty list with the focus: the list box's own focus rectangle, nothing else.
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= entries_.size()) {
        if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(dc, &item.rcItem);
        return;
    }
    const ListEntry& entry = entries_[item.itemID];
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const COLORREF text = selected               ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                          : entry.outcome.failed ? ColourOf(kFailedEntryText)
                                                 : GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF previousText = SetTextColor(dc, text);
    const COLORREF previousBack = SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const HGDIOBJ previousFont = SelectObject(dc, FontOf(kWindowFontPixels));
    const std::wstring shown = WideText(ListEntryShown(item.itemID));
    // One pixel in from the left, as the list box draws its own lines.
    ExtTextOutW(dc, item.rcItem.left + 1, item.rcItem.top, ETO_OPAQUE | ETO_CLIPPED, &item.rcItem, shown.c_str(),
                static_cast<UINT>(shown.size()), nullptr);
    // DrawFocusRect inverts pixels, so it has to come after the fill: drawn once on a fresh line
    // it shows, drawn over itself it would vanish.
    if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(dc, &item.rcItem);
    // The context belongs to the list box, so font and colours go back to what they were.
    SelectObject(dc, previousFont);
    SetBkColor(dc, previousBack);
    SetTextColor(dc, previousText);
}

// Draws the hint centred over the empty list. It uses GetDC rather than BeginPaint, because the
// list box has already completed its own painting by the time HandleListMessage calls this.
void MainWindow::PaintListHint(HWND list) const {
    const HDC dc = GetDC(list);
    if (dc == nullptr) return;
    RECT client{};
    GetClientRect(list, &client);
    const HGDIOBJ previous = SelectObject(dc, FontOf(kWindowFontPixels));
    SetTextColor(dc, ColourOf(kListHintText));
    // Opaque on the list's own ground, so that painting it twice leaves it as it was.
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetBkMode(dc, OPAQUE);
    DrawTextW(dc, hint_.c_str(), static_cast<int>(hint_.size()), &client,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
}

// Looks up the entry under the mouse at the moment the tooltip asks. The text is kept in
// tooltipText_ because the tooltip reads the returned pointer after this method has ended; it
// stays good until the next call.
const wchar_t* MainWindow::TooltipText() {
    tooltipText_.clear();
    const HWND list = Control(MainControl::FileList);
    POINT cursor{};
    if (GetCursorPos(&cursor) && ScreenToClient(list, &cursor)) {
        const auto found = static_cast<DWORD>(SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(cursor.x, cursor.y)));
        const std::size_t index = LOWORD(found);
        // LB_ITEMFROMPOINT puts the nearest line's index in the low word and a nonzero high word
        // when the point is outside. The size check keeps an empty list from being indexed.
        if (HIWORD(found) == 0 && index < entries_.size()) tooltipText_ = WideText(entries_[index].outcome.detail);
    }
    return tooltipText_.c_str();  // empty: no tooltip
}

LRESULT CALLBACK MainWindow::ListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR self) {
    return reinterpret_cast<MainWindow*>(self)->HandleListMessage(list, message, wParam, lParam);
}

LRESULT MainWindow::HandleListMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            // The list box paints first; the other way round it would paint over the hint.
            const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
            if (entries_.empty() && !hint_.empty()) PaintListHint(list);
            return result;
        }
        case WM_MOUSEMOVE: {
            const auto found = static_cast<DWORD>(SendMessageW(list, LB_ITEMFROMPOINT, 0, lParam));
            const int entry = HIWORD(found) == 0 ? static_cast<int>(LOWORD(found)) : -1;
            // Compared with the last entry hovered, so that moving within one line does not
            // restart the tooltip's delay. The value -1 stands for no entry.
            if (entry != hoveredEntry_ && tooltip_ != nullptr) {
                // Another entry: the tooltip starts over, and asks for that entry's text.
                hoveredEntry_ = entry;
                SendMessageW(tooltip_, TTM_ACTIVATE, FALSE, 0);
                SendMessageW(tooltip_, TTM_ACTIVATE, TRUE, 0);
            }
            break;
        }
        // A subclass must be removed before its window is gone. The message still goes on to the
        // list box below.
        case WM_NCDESTROY: RemoveWindowSubclass(list, ListProcedure, 0); break;
        default: break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

std::optional<Destination> MainWindow::CheckedDestination() const {
    for (const Destination destination : kDestinations) {
        if (SendMessageW(Control(ChoiceControlOf(destination)), BM_GETCHECK, 0, 0) == BST_CHECKED) return destination;
    }
    return std::nullopt;
}

// Sets all the buttons one by one, because BM_SETCHECK, unlike a click, does not uncheck the
// others in the group. With nullopt no destination compares equal, so all end up unchecked.
void MainWindow::CheckDestination(std::optional<Destination> choice) {
    for (const Destination destination : kDestinations) {
        const WPARAM state = choice == destination ? BST_CHECKED : BST_UNCHECKED;
        SendMessageW(Control(ChoiceControlOf(destination)), BM_SETCHECK, state, 0);
    }
}

// While the edit still shows what SetFolderText put there, the original bytes are returned, so a
// path that does not survive the conversion to wide text and back is not altered. Once the user
// has changed the text, it is converted from the edit.
std::string MainWindow::FolderText() const {
    const std::wstring text = WideWindowText(Control(MainControl::FolderEdit));
    return text == WideText(folderBytes_) ? folderBytes_ : ProgramText(text);
}

void MainWindow::SetFolderText(const std::string& text) {
    folderBytes_ = text;
    SetWindowTextW(Control(MainControl::FolderEdit), WideText(text).c_str());
}

void MainWindow::SetStatusText(const std::string& text) {
    const HWND statusBar = Control(MainControl::StatusBar);
    SendMessageW(statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(WideText(text).c_str()));
    // Paints the bar at once, so the text shows even if no messages are processed for a while.
    UpdateWindow(statusBar);
}

std::string MainWindow::StatusText() const {
    const HWND statusBar = Control(MainControl::StatusBar);
    // The low word is the length without the ending zero; the high word holds the drawing type and
    // must be cut off.
    const auto length = LOWORD(SendMessageW(statusBar, SB_GETTEXTLENGTHW, 0, 0));
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(statusBar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
    return ProgramText(std::wstring_view(text.data(), length));
}

void MainWindow::FocusAddButton() { SetFocus(Control(MainControl::AddButton)); }

// Only the position is read from the window. The size is fixed, so the constants at 96 dpi are
// returned whatever the DPI.
WindowBounds MainWindow::MainWindowBounds() const {
    RECT frame{};
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // A minimised window stands far off the screen; its place is where it comes back to.
    if (IsIconic(window_) && GetWindowPlacement(window_, &placement)) {
        frame = placement.rcNormalPosition;
    } else {
        GetWindowRect(window_, &frame);
    }
    return WindowBounds{frame.left, frame.top, kMainClientWidth, kMainClientHeight};
}

void MainWindow::MoveMainWindow(std::int32_t left, std::int32_t top) {
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

WindowBounds MainWindow::ProgressWindowBounds() const { return progress_->Bounds(); }

void MainWindow::SetProgressWindowBounds(const WindowBounds& bounds) { progress_->SetBounds(bounds); }

void MainWindow::ShowProgressWindow() { progress_->Show(); }

void MainWindow::ClearProgressList() { progress_->Clear(); }

void MainWindow::AddProgressLine(const std::string& path) { progress_->AddLine(path); }

void MainWindow::HideProgressWindow() { progress_->Hide(); }

bool MainWindow::AskYesNo(const std::string& caption, const std::string& question) {
    // The qualification is needed: inside the class the plain name would find this member instead
    // of the free function. The same holds for the three dialogs below.
    return win32::AskYesNo(window_, caption, question);
}

void MainWindow::ShowMessage(const std::string& caption, const std::string& text) {
    win32::ShowMessage(window_, caption, text);
}

std::optional<AddDialogResult> MainWindow::ChooseFilesToAdd(const AddDialogRequest& request) {
    return win32::ChooseFilesToAdd(window_, request);
}

std::optional<std::string> MainWindow::ChooseFolder(const std::string& title, const std::string& initialFolder) {
    return win32::ChooseFolder(window_, title, initialFolder);
}

void MainWindow::AcceptDroppedFiles(bool accept) { DragAcceptFiles(window_, accept ? TRUE : FALSE); }

// SendMessageW returns after OnClose has run, so the window may already be destroyed and window_
// null when this returns.
void MainWindow::RequestClose() { SendMessageW(window_, WM_CLOSE, 0, 0); }

// Handles at most one waiting message and returns whether it did, so ProcessMessages can loop
// until the queue is empty. It takes messages for all windows of the thread, the progress window
// included.
bool MainWindow::DispatchPending() {
    MSG message{};
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    if (message.message == WM_QUIT) {
        // Left for the loop that owns it.
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    // A tap can begin and end between two looks at the key state: remembered until the run asks.
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) escapePressed_ = true;
    // An earlier message may have destroyed the window during the same run of ProcessMessages,
    // hence the check.
    if (window_ != nullptr && IsDialogMessageW(window_, &message)) return true;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

void MainWindow::ProcessMessages() {
    while (DispatchPending()) {}
}

void MainWindow::ProcessMessagesWhileWaiting() {
    ProcessMessages();
    // Sleeps until input arrives or 1 ms passes, so the pause does not spin a core.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
}

// Milliseconds since Windows started, wrapping to 0 after about 49.7 days. Unsigned subtraction of
// two readings stays right across the wrap: 0x00000010 - 0xFFFFFFF0 gives 0x20, 32 ms.
std::uint32_t MainWindow::TickCount() const { return GetTickCount(); }

bool MainWindow::EscapeHeld() const {
    // The system-wide key state, so Escape counts in whichever window has the focus.
    return (static_cast<unsigned short>(GetAsyncKeyState(VK_ESCAPE)) & 0x8000U) != 0;
}

// A tap that is already over is reported once, as the remembered press is cleared here. A key
// still held is reported on every call.
bool MainWindow::TakeEscapePress() {
    const bool pressed = EscapeHeld() || escapePressed_;
    escapePressed_ = false;
    return pressed;
}

void MainWindow::OnCommand(int id) {
    const auto clicked = [id](MainControl button) { return id == ControlId(button); };
    if (clicked(MainControl::BrowseButton)) logic_->OnBrowseDestination();
    if (clicked(MainControl::AddButton)) logic_->OnAddFiles();
    if (clicked(MainControl::RemoveButton)) logic_->OnRemoveSelected();
    if (clicked(MainControl::ConvertButton)) logic_->OnConvert();
    if (clicked(MainControl::CloseButton)) logic_->OnCloseButton();
    // IDOK and IDCANCEL, which Enter and Escape send through IsDialogMessage, do nothing here:
    // Escape belongs to the run.
}

void MainWindow::OnDropFiles(HDROP drop) { logic_->OnFilesDropped(DroppedNames(drop)); }

void MainWindow::OnClose() {
    if (logic_->OnCloseRequested()) CloseNow();
}

// The logic runs first, while the controls can still be read; after DestroyWindow, window_ and
// controls_ are null.
void MainWindow::CloseNow() {
    logic_->OnClose();
    DestroyWindow(window_);
}

// Cases that return have dealt with the message; those that break go on to DefWindowProcW. That
// call takes the parameter window, not window_, which is null after WM_NCDESTROY.
LRESULT MainWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE:
            window_ = window;
            tasks_.SetWindow(window);
            break;
        case WM_CREATE:
            CreateControls();
            ApplyDpi(DpiOf(window_));
            return 0;
        case WindowTasks::kRunMessage: tasks_.RunAll(); return 0;
        case WM_COMMAND:
            if (logic_ == nullptr) return 0;
            // The high word is the notification code, the low word the control's id. Codes mean
            // different things for different kinds of control, so the selection test also checks
            // that the list sent it.
            if (HIWORD(wParam) == BN_CLICKED) OnCommand(LOWORD(wParam));
            // A click, Shift or Ctrl with a click, the arrow keys: the selection or the focus moved.
            if (HIWORD(wParam) == LBN_SELCHANGE && LOWORD(wParam) == ControlId(MainControl::FileList))
                logic_->OnSelectionChanged();
            return 0;
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // Asked once as the list is made, before it has its font; ApplyDpi sets the height.
            if (measure->CtlID == static_cast<UINT>(ControlId(MainControl::FileList)))
                measure->itemHeight = static_cast<UINT>(Scale(kWindowFontPixels, dpi_));
            return TRUE;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlID != static_cast<UINT>(ControlId(MainControl::FileList))) break;
            DrawListEntry(*item);
            return TRUE;
        }
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header->hwndFrom == tooltip_ && header->code == TTN_GETDISPINFOW) {
                // The structure wants a non-const pointer; the cast only satisfies its type. The
                // text itself lives on in tooltipText_.
                reinterpret_cast<NMTTDISPINFOW*>(lParam)->lpszText = const_cast<wchar_t*>(TooltipText());
                return 0;
            }
            break;
        }
        case WM_DROPFILES:
            if (logic_ != nullptr) {
                OnDropFiles(reinterpret_cast<HDROP>(wParam));
            } else {
                // The handle of a drop must be freed even when nobody can use it. In the other
                // branch DroppedNames does this.
                DragFinish(reinterpret_cast<HDROP>(wParam));
            }
            return 0;
        case WM_CLOSE:
            if (logic_ != nullptr) OnClose();
            // Returning without DefWindowProcW, which would destroy the window, lets logic_ refuse
            // the close.
            return 0;
        case WM_ENDSESSION:
            // Windows ends the program once this returns.
            if (wParam != FALSE && logic_ != nullptr) {
                logic_->OnSessionEnd();
                DestroyWindow(window_);
            }
            return 0;
        case WM_DPICHANGED: {
            // The suggested place, then the fixed client size at the new DPI.
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ApplyDpi(HIWORD(wParam));
            return 0;
        }
        case WM_ACTIVATE:
            // As a dialog does: the focus comes back to the control that had it.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                // Only a child's focus is remembered; null makes the next activation leave the
                // focus alone.
                focusBeforeDeactivation_ = focus != nullptr && IsChild(window_, focus) ? focus : nullptr;
            } else if (focusBeforeDeactivation_ != nullptr && IsWindow(focusBeforeDeactivation_)) {
                SetFocus(focusBeforeDeactivation_);
            }
            // DefWindowProcW would put the focus on the window itself, so it is not called.
            return 0;
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(window_, &client);
            // The whole ground is painted here with background_; the 1 tells Windows that no
            // further erasing is needed.
            FillRect(reinterpret_cast<HDC>(wParam), &client, background_.Get());
            return 1;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // Labels, choices and the group on the window's colour.
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, ColourOf(kMainWindowBackground));
            SetBkMode(dc, TRANSPARENT);
            // Windows paints the control's ground with the returned brush but does not take it
            // over, so background_ must last as long as the window.
            return reinterpret_cast<LRESULT>(background_.Get());
        }
        // The last message to the window. Clearing the handles stops later use of dead windows,
        // and the null window_ ends RunMessageLoop and tells the destructor there is nothing left
        // to destroy.
        case WM_NCDESTROY:
            tasks_.SetWindow(nullptr);
            window_ = nullptr;
            controls_.fill(nullptr);
            tooltip_ = nullptr;
            break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace morvane::win32
