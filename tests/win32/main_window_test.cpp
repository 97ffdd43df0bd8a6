// The Win32 main window in this process, as a user and the shell would drive it, in what is its
// own: its controls as built from the layout table, the painting of the list and the preview
// pane, drops, the buttons, the file dialog answered from a timer, a close, Escape and the stop
// button during a run, a DPI change, and the end of the session. What each control does for the
// logic is the controls' contract (controls_contract_test.cpp); what the logic decides is tested
// on the fake window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "run/settings_file.h"
#include "support/figure_fixture.h"
#include "support/scratch_folder.h"
#include "win32/dpi_scale.h"
#include "win32/main_window.h"
#include "window/main_window_logic.h"
#include "window_driver.h"

// After windows.h (window_driver.h): the Add dialog's control ids.
#include <dlgs.h>

namespace morvane::testing {
namespace {

namespace fs = std::filesystem;
using win32::MainWindow;

// Builds the real window inside the test process, drives it with window messages and then looks at
// its controls, its pixels and the files it wrote. A click that opens a box or starts a run
// returns only when that is over, so whatever has to happen meanwhile, such as answering the box
// or pressing Escape, is set up before the click as a dialog answer or a timer hook. Each test has
// its own scratch folder for figures, results and settings, which makes the first start one
// without saved settings unless the test writes them itself.
std::wstring Wide(const std::string& text) { return win32::WideText(text); }

class Win32MainWindow : public ::testing::Test {
protected:
    // The out folder's text ends in a backslash, so that out + "a.jws" is a full path and the same
    // text can be typed into the folder box.
    Win32MainWindow() {
        fs::create_directories(scratch / "bin");
        out = MakeFolder(scratch / "out") + "\\";
    }

    // A window on the scratch folder's program and settings, started without arguments and shown;
    // its texts in Japanese unless a test asks for another language.
    MainWindow& Open(Language language = Language::Japanese) {
        window = std::make_unique<MainWindow>(GetModuleHandleW(nullptr), scratch / "bin" / "morvane.exe",
                                              SettingsFile(), language);
        EXPECT_TRUE(window->Start({}));
        window->Show(SW_SHOWNORMAL);
        window->ProcessMessages();
        return *window;
    }
    HWND Control(MainControl control) const { return window->Control(control); }
    fs::path SettingsFile() const { return scratch / "bin" / "morvane.dat"; }
    // "指定フォルダ" chosen with the out folder typed, as a user does it.
    void TypeDestination() {
        Click(Control(MainControl::TypedFolderChoice));
        SetWindowTextW(Control(MainControl::FolderEdit), Wide(out).c_str());
    }
    // Open, with the out folder typed and these figures listed, ready for a run.
    MainWindow& OpenWithFigures(std::initializer_list<const char*> names) {
        MainWindow& form = Open();
        TypeDestination();
        for (const char* name : names) form.ListAppend(Figure(name));
        return form;
    }
    // Written into the scratch folder's "in"; the path as the program's text (UTF-8).
    std::string Figure(const std::string& name) const {
        const fs::path path = scratch / "in" / fs::u8path(name);
        WriteFigure(path);
        return platform::PathToStoredText(path);
    }
    void Drop(const std::vector<std::string>& names) {
        std::vector<std::wstring> wide;
        wide.reserve(names.size());
        for (const std::string& name : names) wide.push_back(Wide(name));
        SendMessageW(window->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(wide)), 0);
    }
    // Runs the conversion from its button, answering the question with はい(&Y).
    void ConvertAnsweringYes() {
        auto answer = AnswerNextDialog([](HWND box) { Click(GetDlgItem(box, IDYES)); });
        Click(Control(MainControl::ConvertButton));
    }
    std::string ListBoxLine(HWND list, int index) const {
        const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        return win32::ProgramText(text.c_str());
    }

    ScratchFolder scratch;
    std::string out;
    std::unique_ptr<MainWindow> window;
};

TEST_F(Win32MainWindow, ControlsCarryTheTableCaptionsPlacesAndFonts) {
    MainWindow& form = Open();
    const unsigned dpi = form.Dpi();
    const HWND main = form.Handle();
    EXPECT_EQ(TextOf(main), "Morvane 図形に曲線属性追加 Ver.1.01");
    // The classic 436 x 300 layout and the preview pane to its right.
    const SIZE client = ClientSizeOf(main);
    EXPECT_EQ(client.cx, win32::Scale(684, dpi));
    EXPECT_EQ(client.cy, win32::Scale(300, dpi));
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(main, GWL_STYLE));
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), static_cast<DWORD>(WS_MINIMIZEBOX));
    EXPECT_NE(GetWindowLongPtrW(main, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    RECT frame{};
    GetWindowRect(main, &frame);
    EXPECT_EQ(frame.left, 192);
    EXPECT_EQ(frame.top, 107);

    for (const ControlLayout& entry : kMainWindowControls) {
        const HWND control = GetDlgItem(main, MainWindow::ControlId(entry.control));
        ASSERT_NE(control, nullptr) << entry.name;
        EXPECT_EQ(control, Control(entry.control));
        if (entry.kind != ControlKind::Edit) {
            EXPECT_EQ(TextOf(control), CaptionOf(entry, Language::Japanese)) << entry.name;
        }
        const Rect expected = win32::Scale(entry.place, dpi);
        const RECT place = PlaceOf(control);
        EXPECT_EQ(place.left, expected.left) << entry.name;
        EXPECT_EQ(place.top, expected.top) << entry.name;
        EXPECT_EQ(place.right - place.left, expected.width) << entry.name;
        EXPECT_EQ(place.bottom - place.top, expected.height) << entry.name;
        LOGFONTW font{};
        ASSERT_NE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font), 0)
            << entry.name;
        EXPECT_EQ(font.lfHeight, -win32::Scale(entry.fontPixels, dpi)) << entry.name;
        EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET) << entry.name;
    }
    // The face that renders: a Japanese Gothic one (under Wine the IPA face Debian installs).
    const HDC dc = GetDC(Control(MainControl::ListLabel));
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(Control(MainControl::ListLabel), WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE]{};
    GetTextFaceW(dc, LF_FACESIZE, face);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(Control(MainControl::ListLabel), dc);
    const std::string faceName = win32::ProgramText(face);
    EXPECT_TRUE(faceName.find("Gothic") != std::string::npos || faceName.find("ゴシック") != std::string::npos)
        << faceName;
    EXPECT_EQ(metrics.tmCharSet, SHIFTJIS_CHARSET) << faceName;

    const auto listStyle = static_cast<DWORD>(GetWindowLongPtrW(Control(MainControl::FileList), GWL_STYLE));
    EXPECT_NE(listStyle & LBS_EXTENDEDSEL, 0u);
    EXPECT_EQ(form.CheckedDestination(), Destination::Desktop);

    win32::ProgressWindow& progress = form.Progress();
    EXPECT_EQ(TextOf(progress.Handle()), "変換処理");
    EXPECT_FALSE(progress.Visible());
    EXPECT_EQ(GetWindow(progress.Handle(), GW_OWNER), main);
    EXPECT_EQ(progress.Bounds(), kDefaultProgressWindowBounds);
    const SIZE progressClient = ClientSizeOf(progress.Handle());
    const RECT listPlace = PlaceOf(progress.List());
    const RECT stopPlace = PlaceOf(progress.StopButton());
    const RECT barPlace = PlaceOf(progress.StatusBar());
    // The list fills the window above the strip with "中止" at its right end, over the bar.
    EXPECT_EQ(TextOf(progress.StopButton()), "中止");
    EXPECT_EQ(listPlace.right - listPlace.left, progressClient.cx);
    EXPECT_EQ(stopPlace.top - listPlace.bottom, win32::Scale(4, dpi));
    EXPECT_EQ(stopPlace.right, progressClient.cx - win32::Scale(4, dpi));
    EXPECT_EQ(stopPlace.right - stopPlace.left, win32::Scale(75, dpi));
    EXPECT_EQ(barPlace.top - stopPlace.bottom, win32::Scale(4, dpi));
    EXPECT_EQ(barPlace.bottom, progressClient.cy);
}

// Under another language the windows' own captions are English, the fixed ones as they always are.
TEST_F(Win32MainWindow, AnEnglishWindowSaysItsOwnCaptionsInEnglish) {
    MainWindow& form = Open(Language::English);
    EXPECT_EQ(TextOf(Control(MainControl::PreviewLabel)), "Preview");
    EXPECT_EQ(TextOf(form.Progress().StopButton()), "Stop");
    EXPECT_EQ(TextOf(Control(MainControl::ConvertButton)), "変換(&R)");
    EXPECT_EQ(TextOf(form.Progress().Handle()), "変換処理");
}

TEST_F(Win32MainWindow, DropAddsExistingFigureFilesAtFullLengthAndIgnoresTheRest) {
    MainWindow& form = Open();
    const std::string japanese = Figure("図形/扉.jws");
    // Longer than the 512 characters the shell's old drop buffer held.
    std::string deep = (scratch / "in").string();
    while (deep.size() < 560) deep += "\\" + std::string(60, 'd');
    // The parts added to the path are 60 letters each, well below the limit for a single name, so
    // it is only the path as a whole that is long.
    const std::string longName = WriteFigure(fs::path(deep) / "long.JWK");
    ASSERT_GT(longName.size(), 512u);
    // Six names, of which three stay. The folder has a figure's extension but is no file, "b.txt"
    // has the wrong extension and "missing.jws" does not exist. The first name comes again at the
    // end and is listed twice, so duplicates are kept, and in the order of the drop.
    Drop({japanese, MakeFolder(scratch / "in" / "folder.jws"), WriteTextFile(scratch / "in" / "b.txt", "x"),
          (scratch / "in" / "missing.jws").string(), longName, japanese});
    ASSERT_EQ(form.ListCount(), 3u);
    EXPECT_EQ(form.ListItem(0), japanese);
    EXPECT_EQ(form.ListItem(1), longName);
    EXPECT_EQ(form.ListItem(2), japanese);
    // What the list box shows is the name as dropped.
    const HWND list = Control(MainControl::FileList);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(ListBoxLine(list, 0), japanese);
    EXPECT_EQ(ListBoxLine(list, 1), longName);
}

// Each button reaches its handler: the boxes and dialogs open, the selected entries go, the
// window closes.
TEST_F(Win32MainWindow, TheButtonsReachTheirHandlers) {
    MainWindow& form = Open();
    form.ListAppend(Figure("a.jws"));
    for (const MainControl button : {MainControl::AddButton, MainControl::ConvertButton}) {
        bool opened = false;
        auto answer = AnswerNextDialog([&opened](HWND dialog) {
            opened = true;
            const HWND no = GetDlgItem(dialog, IDNO);  // the confirmation has no cancel button
            if (no != nullptr) {
                Click(no);
            } else {
                SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }
        });
        Click(Control(button));
        EXPECT_TRUE(answer.Done());
        EXPECT_TRUE(opened) << static_cast<int>(button);
    }
    EXPECT_FALSE(fs::exists(out + "a.jws"));

    for (const char* name : {"first.jws", "second.jws"}) form.ListAppend(name);
    const HWND list = Control(MainControl::FileList);
    SendMessageW(list, LB_SETSEL, TRUE, 0);
    SendMessageW(list, LB_SETSEL, TRUE, 2);
    Click(Control(MainControl::RemoveButton));
    ASSERT_EQ(form.ListCount(), 1u);
    EXPECT_EQ(form.ListItem(0), "first.jws");
    EXPECT_EQ(ListBoxLine(list, 0), "first.jws");

    Click(Control(MainControl::CloseButton));
    EXPECT_EQ(form.Handle(), nullptr);
    EXPECT_TRUE(fs::exists(SettingsFile()));
}

TEST_F(Win32MainWindow, CloseDuringARunStopsItAndKeepsTheWindow) {
    MainWindow& form = OpenWithFigures({"a.jws", "b.jws", "c.jws"});
    bool progressShown = false;
    TimerHook closeOnce([&] {
        if (form.Progress().LineCount() < 1) return true;
        progressShown = form.Progress().Visible();
        SendMessageW(form.Handle(), WM_CLOSE, 0, 0);  // the close box
        return false;
    });
    ConvertAnsweringYes();
    EXPECT_TRUE(closeOnce.Done());
    EXPECT_TRUE(progressShown);
    ASSERT_NE(form.Handle(), nullptr);
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
    EXPECT_TRUE(IsStampedFigure(out + "a.jws"));
    EXPECT_FALSE(fs::exists(out + "b.jws"));
    EXPECT_FALSE(fs::exists(SettingsFile()));

    SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(form.Handle(), nullptr);
    EXPECT_TRUE(fs::exists(SettingsFile()));
}

TEST_F(Win32MainWindow, EscapeDuringARunOfFiveStopsBeforeTheThird) {
    MainWindow& form = OpenWithFigures({"1.jws", "2.jws", "3.jws", "4.jws", "5.jws"});
    TimerHook pressEscape([&] {
        if (form.Progress().LineCount() < 2) return true;
        SendKey(VK_ESCAPE, true);  // held down from the second file on
        return false;
    });
    ConvertAnsweringYes();
    const bool heldAtTheEnd = form.EscapeHeld();
    SendKey(VK_ESCAPE, false);
    form.ProcessMessages();
    EXPECT_TRUE(heldAtTheEnd);
    EXPECT_EQ(form.Progress().LineCount(), 2u);
    EXPECT_TRUE(IsStampedFigure(out + "2.jws"));
    EXPECT_FALSE(fs::exists(out + "3.jws"));
    EXPECT_FALSE(form.EscapeHeld());
}

// The list is owner-drawn: a failed entry in red, and the tooltip over it tells why.
TEST_F(Win32MainWindow, AFailedEntryIsDrawnInRedAndItsTooltipTellsWhy) {
    MainWindow& form = Open();
    form.ListAppend(Figure("扉.jws"));
    form.ListAppend(Figure("wrong.jws"));
    form.SetListEntryOutcome(0, "○", "converted", false);
    form.SetListEntryOutcome(1, "×", "失敗：why", true);
    const HWND list = Control(MainControl::FileList);
    EXPECT_EQ(ListBoxLine(list, 1), form.ListItem(1)) << "the list box's text stays the path";

    UpdateWindow(list);
    RECT row{};
    SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    const Pixels pixels = CapturePixels(list);
    const auto red = [](COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 80 && GetBValue(c) < 80; };
    EXPECT_GT(CountPixels(pixels, row.top, row.bottom, red), 10);
    EXPECT_EQ(CountPixels(pixels, 0, row.top, red), 0);

    POINT over{row.left + 20, (row.top + row.bottom) / 2};
    ClientToScreen(list, &over);
    SetCursorPos(over.x, over.y);
    NMTTDISPINFOW request{};
    request.hdr.hwndFrom = form.ListTooltip();
    request.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(form.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    ASSERT_NE(request.lpszText, nullptr);
    EXPECT_EQ(win32::ProgramText(request.lpszText), "失敗：why");
}

TEST_F(Win32MainWindow, TheEmptyListShowsWhereFilesCanBeDropped) {
    Open();
    const HWND list = Control(MainControl::FileList);
    const auto grayInTheMiddle = [list] {
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        const Pixels pixels = CapturePixels(list);
        // Only the middle third of the rows counts: of 90 rows, 30 to 59. Black letters pass the
        // colour test as well, since it wants equal parts of red, green and blue below 200, so the
        // entry added below must stay out of this band by its place at the top.
        return CountPixels(pixels, pixels.height / 3, pixels.height * 2 / 3, [](COLORREF c) {
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            return r < 200 && std::abs(r - g) < 16 && std::abs(r - b) < 16;
        });
    };
    EXPECT_GT(grayInTheMiddle(), 50);
    window->ListAppend(Figure("a.jws"));
    EXPECT_EQ(grayInTheMiddle(), 0);
    window->ListClear();
    EXPECT_GT(grayInTheMiddle(), 50);
}

// A click on an entry: its figure in the pane, read and drawn away from the window's thread; for
// a file that is no figure, the reason in red.
TEST_F(Win32MainWindow, TheSelectedEntryShowsItsFigureOrWhyThereIsNone) {
    MainWindow& form = Open();
    const HWND list = Control(MainControl::FileList);
    const HWND pane = Control(MainControl::PreviewPane);
    EXPECT_EQ(form.Preview().Shown().state, PreviewState::Nothing);
    form.ListAppend(Figure("扉.jws"));
    form.ListAppend(WriteTextFile(scratch / "in" / "notes.jws", "a text, no figure"));
    const auto waitFor = [&form](PreviewState state) {
        const DWORD start = GetTickCount();
        while (form.Preview().Shown().state != state && GetTickCount() - start < 10000)
            form.ProcessMessagesWhileWaiting();
        return form.Preview().Shown().state == state;
    };
    const auto ink = [pane](bool red) {
        RedrawWindow(pane, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const Pixels pixels = CapturePixels(pane);
        return CountPixels(pixels, 0, pixels.height, [red](COLORREF c) {
            if (red) return GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100;
            return GetRValue(c) < 250 || GetGValue(c) < 250 || GetBValue(c) < 250;
        });
    };
    EXPECT_EQ(ink(true), 0);

    // A click as the mouse makes it: the list box tells the window itself.
    RECT row{};
    SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    const LPARAM at = MAKELPARAM(row.left + 10, (row.top + row.bottom) / 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    ASSERT_TRUE(waitFor(PreviewState::Figure));
    EXPECT_EQ(form.Preview().Shown().path, form.ListItem(0));
    EXPECT_GT(ink(false), 300) << "the door's lines, arc and solid";

    SendMessageW(list, LB_SETSEL, FALSE, -1);
    SendMessageW(list, LB_SETSEL, TRUE, 1);
    SendMessageW(list, LB_SETCARETINDEX, 1, FALSE);
    SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(MainWindow::ControlId(MainControl::FileList), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    ASSERT_TRUE(waitFor(PreviewState::Unreadable));
    EXPECT_GT(ink(true), 30) << "the reason in red";

    SendMessageW(list, LB_SETSEL, FALSE, -1);
    SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(MainWindow::ControlId(MainControl::FileList), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(form.Preview().Shown().state, PreviewState::Nothing);
    EXPECT_EQ(ink(true), 0);
}

// "中止" and the progress window's close box stop the run after the current file; the windows stay.
TEST_F(Win32MainWindow, StopButtonAndProgressCloseBoxEndTheRunAfterTheCurrentFile) {
    for (const bool closeBox : {false, true}) {
        MainWindow& form = OpenWithFigures({"a.jws", "b.jws", "c.jws"});
        bool progressStayed = false;
        TimerHook stop([&] {
            if (form.Progress().LineCount() < 1) return true;
            if (closeBox) {
                SendMessageW(form.Progress().Handle(), WM_CLOSE, 0, 0);
            } else {
                Click(form.Progress().StopButton());
            }
            progressStayed = form.Progress().Visible();
            return false;
        });
        ConvertAnsweringYes();
        EXPECT_TRUE(stop.Done()) << closeBox;
        EXPECT_TRUE(progressStayed) << closeBox;
        EXPECT_TRUE(IsStampedFigure(out + "a.jws")) << closeBox;
        EXPECT_FALSE(fs::exists(out + "b.jws")) << closeBox;
        EXPECT_TRUE(IsWindowVisible(form.Handle())) << closeBox;
        EXPECT_FALSE(form.Progress().Visible()) << closeBox;
        fs::remove(out + "a.jws");
    }
}

TEST_F(Win32MainWindow, ATappedEscapeStopsTheRunOfFiveBeforeTheThird) {
    MainWindow& form = OpenWithFigures({"1.jws", "2.jws", "3.jws", "4.jws", "5.jws"});
    TimerHook tapEscape([&] {
        if (form.Progress().LineCount() < 2) return true;
        // Down and up again before the run looks at the key state.
        SendKey(VK_ESCAPE, true);
        SendKey(VK_ESCAPE, false);
        return false;
    });
    ConvertAnsweringYes();
    EXPECT_TRUE(tapEscape.Done());
    EXPECT_EQ(form.Progress().LineCount(), 2u);
    EXPECT_FALSE(fs::exists(out + "3.jws"));
    EXPECT_FALSE(form.EscapeHeld());
}

TEST_F(Win32MainWindow, DpiChangeScalesEveryPlaceAndFontAndKeepsTheClientProportions) {
    MainWindow& form = Open();
    const RECT suggested{300, 200, 300 + 700, 200 + 500};
    // 144 dpi is one and a half times 96. The window takes its place from the suggested rectangle
    // but not its size of 700 x 500: the client area becomes 684 x 1.5 = 1026 by 300 x 1.5 = 450.
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(form.Dpi(), 144u);
    const SIZE client = ClientSizeOf(form.Handle());
    EXPECT_EQ(client.cx, 1026);
    EXPECT_EQ(client.cy, 450);
    RECT frame{};
    GetWindowRect(form.Handle(), &frame);
    EXPECT_EQ(frame.left, 300);
    EXPECT_EQ(frame.top, 200);
    const RECT convert = PlaceOf(Control(MainControl::ConvertButton));
    // 144 x 1.5; the top below is 248 x 1.5 = 372.
    EXPECT_EQ(convert.left, 216);
    EXPECT_EQ(convert.top, 372);
    EXPECT_EQ(convert.right, 434);
    EXPECT_EQ(convert.bottom, 422);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control(MainControl::ConvertButton), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    // 16 pixels at 96 dpi, times 1.5, negative as a character height.
    EXPECT_EQ(font.lfHeight, -24);
    const RECT pane = PlaceOf(Control(MainControl::PreviewPane));
    // 440 x 1.5, and the right edge is 680 x 1.5 = 1020, which leaves 6 pixels to the client's
    // edge at 1026.
    EXPECT_EQ(pane.left, 660);
    EXPECT_EQ(pane.right, 1020);
    // The settings keep 96-dpi sizes.
    EXPECT_EQ(form.MainWindowBounds().width, 684);
    EXPECT_EQ(form.MainWindowBounds().height, 300);
}

// The common file dialog: the filters, the one asked for selected, the folder it opens in, the
// chosen files in the dialog's order and the filter in use when confirmed.
TEST_F(Win32MainWindow, TheAddDialogShowsTheRequestAndReturnsTheChoice) {
    MainWindow& form = Open();
    const std::string a = WriteFigure(scratch / "bin" / "a.jws");
    const std::string b = WriteFigure(scratch / "bin" / "b.jwk");
    AddDialogRequest request;
    request.initialFolder = platform::PathToStoredText(scratch / "bin");
    request.filters = {{"JW_CAD 図形ファイル(*.jwk)", "*.jwk"}, {"Jww", "*.jws"}, {"JW 図形ファイル", "*jwk;*.jws"}};
    request.filterIndex = 2;
    std::vector<std::string> filters;
    LRESULT selected = -1;
    auto answer = AnswerNextDialog([&](HWND dialog) {
        const HWND filterBox = GetDlgItem(dialog, cmb1);
        const auto count = SendMessageW(filterBox, CB_GETCOUNT, 0, 0);
        for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i) {
            std::wstring text(static_cast<std::size_t>(SendMessageW(filterBox, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
            SendMessageW(filterBox, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            filters.push_back(win32::ProgramText(text.c_str()));
        }
        selected = SendMessageW(filterBox, CB_GETCURSEL, 0, 0);
        SendMessageW(filterBox, CB_SETCURSEL, 2, 0);
        for (const int notice : {CBN_SELCHANGE, CBN_SELENDOK}) {
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, static_cast<WORD>(notice)),
                         reinterpret_cast<LPARAM>(filterBox));
        }
        HWND name = GetDlgItem(dialog, cmb13);
        if (name == nullptr) name = GetDlgItem(dialog, edt1);
        SetWindowTextW(name, L"\"b.jwk\" \"a.jws\"");
        Click(GetDlgItem(dialog, IDOK));
    });
    const std::optional<AddDialogResult> result = form.ChooseFilesToAdd(request);
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(filters, (std::vector<std::string>{"JW_CAD 図形ファイル(*.jwk)", "Jww", "JW 図形ファイル"}));
    EXPECT_EQ(selected, 1);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->files.size(), 2u);
    EXPECT_EQ(fs::path(result->files[0]), fs::path(b));
    EXPECT_EQ(fs::path(result->files[1]), fs::path(a));
    EXPECT_EQ(result->filterIndex, 3);
}

// A session that ends (log-off, shut-down) with the window open keeps the settings, as the close
// box does.
TEST_F(Win32MainWindow, TheEndOfTheSessionKeepsTheSettingsAsACloseDoes) {
    MainWindow& form = Open();
    Click(Control(MainControl::SourceFolderChoice));
    SendMessageW(form.Handle(), WM_ENDSESSION, FALSE, 0);  // another program refused: nothing happens
    ASSERT_NE(form.Handle(), nullptr);
    EXPECT_FALSE(fs::exists(SettingsFile()));
    SendMessageW(form.Handle(), WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(form.Handle(), nullptr);
    Settings saved;
    LoadSettings(SettingsFile(), scratch / "bin", saved);
    EXPECT_EQ(saved.destination, Destination::SourceFolder);
}

}  // namespace
}  // namespace morvane::testing
