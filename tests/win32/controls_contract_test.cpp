// The Win32 window in this process held to the controls' contract
// (window/main_window_controls_contract.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "support/scratch_folder.h"
#include "win32/main_window.h"
#include "window/main_window_controls_contract.h"
#include "window_driver.h"

namespace morvane::testing {
namespace {

using win32::MainWindow;

// Adapts the real window to the driver interface that the typed contract suite is written against.
// The constructor opens a shown window on a scratch folder; the contract then acts through window
// messages and simulated keys, and reads the result back from the controls or from the window
// object. SendMessageW returns only after the window has handled the message, so a read can follow
// an action directly.
class Win32Window {
public:
    Win32Window() {
        // Only the folder is made: the program and settings files are just paths handed to the
        // window, so it starts with no saved settings.
        std::filesystem::create_directories(scratch_ / "bin");
        window_ = std::make_unique<MainWindow>(GetModuleHandleW(nullptr), scratch_ / "bin" / "morvane.exe",
                                               scratch_ / "bin" / "morvane.dat");
        EXPECT_TRUE(window_->Start({}));
        window_->Show(SW_SHOWNORMAL);
        window_->ProcessMessages();
    }
    MainWindowControls& Controls() { return *window_; }

    void SelectEntry(std::size_t index, bool selected) {
        // LB_SETSEL takes the flag first and the index second, the reverse of most list box
        // messages. Sent from code, it raises no LBN_SELCHANGE.
        SendMessageW(List(), LB_SETSEL, selected ? TRUE : FALSE, static_cast<LPARAM>(index));
    }
    void FocusEntry(std::size_t index) { SendMessageW(List(), LB_SETCARETINDEX, index, FALSE); }
    void ClickChoice(Destination destination) { Click(window_->Control(ChoiceControlOf(destination))); }
    void TypeFolder(const std::string& text) {
        SetWindowTextW(window_->Control(MainControl::FolderEdit), win32::WideText(text).c_str());
    }
    static void PressEscape() { SendKey(VK_ESCAPE, true); }
    static void ReleaseEscape() { SendKey(VK_ESCAPE, false); }

    // The list box's own text stays the path, so the line as drawn is asked of the window.
    std::string EntryText(std::size_t index) const { return window_->ListEntryShown(index); }
    std::string EntryTooltip(std::size_t index) const { return window_->ListOutcome(index).detail; }
    bool EntryInRed(std::size_t index) const { return window_->ListOutcome(index).failed; }
    std::string ListHint() const { return window_->ListHint(); }
    bool ChoiceChecked(Destination destination) const {
        return SendMessageW(window_->Control(ChoiceControlOf(destination)), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    std::string ShownFolder() const { return TextOf(window_->Control(MainControl::FolderEdit)); }
    std::string ShownStatus() const { return TextOf(window_->Control(MainControl::StatusBar)); }
    bool AddButtonFocused() const { return GetFocus() == window_->Control(MainControl::AddButton); }
    PreviewView ShownPreview() const { return window_->Preview().Shown(); }
    bool AcceptsDrops() const { return (GetWindowLongPtrW(window_->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0; }
    bool ProgressShown() const { return window_->Progress().Visible(); }
    std::vector<std::string> ProgressLines() const {
        std::vector<std::string> lines;
        lines.reserve(window_->Progress().LineCount());
        const HWND list = window_->Progress().List();
        for (std::size_t i = 0; i < window_->Progress().LineCount(); ++i) lines.push_back(LineOf(list, i));
        return lines;
    }
    std::optional<std::size_t> ProgressSelection() const {
        const int line = window_->Progress().SelectedLine();
        return line >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(line)) : std::nullopt;
    }
    bool Closed() const { return window_->Handle() == nullptr; }

    // The hook is set before the call because a modal box keeps the call from returning until it
    // is answered. The hook writes into shown by reference, so shown is declared first and
    // outlives it.
    static ShownBox AnswerNextBox(bool yes, const std::function<void()>& call) {
        ShownBox shown;
        auto answer = AnswerNextDialog([&shown, yes](HWND box) {
            shown.caption = TextOf(box);
            shown.text = TextOf(GetDlgItem(box, 0xFFFF));  // the message box's text
            // The box's icon is the system's shared one of its kind, in the icon control (Windows
            // numbers it 0x14, Wine 0x440).
            HWND iconControl = GetDlgItem(box, 0x14);
            if (iconControl == nullptr) iconControl = GetDlgItem(box, 0x440);
            const auto icon = reinterpret_cast<HICON>(SendMessageW(iconControl, STM_GETICON, 0, 0));
            shown.question = icon != nullptr && icon == LoadIconW(nullptr, IDI_QUESTION);
            // Captions are gathered in this fixed order, not by place on screen: a yes/no box
            // gives two, a plain OK box one.
            for (const int id : {IDYES, IDNO, IDOK}) {
                if (GetDlgItem(box, id) != nullptr) shown.buttons.push_back(TextOf(GetDlgItem(box, id)));
            }
            // A box with only OK has no IDNO, so it is dismissed with yes set to true.
            const HWND yesButton = GetDlgItem(box, IDYES) != nullptr ? GetDlgItem(box, IDYES) : GetDlgItem(box, IDOK);
            Click(yes ? yesButton : GetDlgItem(box, IDNO));
        });
        call();
        EXPECT_TRUE(answer.Done());
        return shown;
    }

private:
    HWND List() const { return window_->Control(MainControl::FileList); }
    static std::string LineOf(HWND list, std::size_t index) {
        const auto length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
        // The length leaves out the terminator, hence the extra character: 5 characters need 6.
        // LB_ERR is negative and counts as 0, which reads as an empty line.
        std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        return win32::ProgramText(text.c_str());
    }

    // Declared before the window so that it is destroyed after it: the folder still exists while
    // the window shuts down.
    ScratchFolder scratch_;
    std::unique_ptr<MainWindow> window_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, MainWindowControlsContract, Win32Window);

}  // namespace
}  // namespace morvane::testing
