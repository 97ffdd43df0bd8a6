// The fake window the logic's tests run on keeps the same contract as the real windows.
#include <gtest/gtest.h>

#include "fake_window_controls.h"
#include "main_window_controls_contract.h"

namespace morvane::testing {
namespace {

// Adapts the in-memory fake controls to the window type the shared contract suite expects, so the
// suite runs without a toolkit. User actions write straight into the fake's public members, and
// what the user sees is read back from the same members, so no message pumping is needed between
// the two.
class FakeWindow {
public:
    FakeWindow() {
        // RequestClose only logs the call unless onClose is set; without this hook Closed() would
        // stay false.
        fake_.onClose = [this] { closed_ = true; };
    }
    MainWindowControls& Controls() { return fake_; }

    void SelectEntry(std::size_t index, bool selected) { fake_.list.at(index).selected = selected; }
    void FocusEntry(std::size_t index) { fake_.focusEntry = index; }
    void ClickChoice(Destination destination) { fake_.checked = destination; }
    void TypeFolder(const std::string& text) { fake_.folderText = text; }
    // Sets both flags: ReleaseEscape clears only the held one, so a tap released before
    // TakeEscapePress looks is still reported once.
    void PressEscape() { fake_.escapeHeld = fake_.escapePressed = true; }
    void ReleaseEscape() { fake_.escapeHeld = false; }

    std::string EntryText(std::size_t index) const {
        const FakeWindowControls::Entry& entry = fake_.list.at(index);
        return ListEntryText(entry.path, entry.mark);
    }
    std::string EntryTooltip(std::size_t index) const { return fake_.list.at(index).detail; }
    bool EntryInRed(std::size_t index) const { return fake_.list.at(index).failed; }
    std::string ListHint() const { return fake_.listHint; }
    bool ChoiceChecked(Destination destination) const { return fake_.checked == destination; }
    std::string ShownFolder() const { return fake_.folderText; }
    std::string ShownStatus() const { return fake_.status; }
    bool AddButtonFocused() const { return fake_.CountOf("FocusAddButton") > 0; }
    PreviewView ShownPreview() const { return fake_.Preview(); }
    bool AcceptsDrops() const { return fake_.acceptsDrops; }
    bool ProgressShown() const { return fake_.progressVisible; }
    std::vector<std::string> ProgressLines() const { return fake_.progressLines; }
    // Derived, as the fake stores no selection: two lines give index 1. The empty case returns
    // early because size() - 1 would wrap around.
    std::optional<std::size_t> ProgressSelection() const {
        if (fake_.progressLines.empty()) return std::nullopt;
        return fake_.progressLines.size() - 1;
    }
    bool Closed() const { return closed_; }

    ShownBox AnswerNextBox(bool yes, const std::function<void()>& call) {
        ShownBox box;
        fake_.answerYesNo = [&box, yes](const std::string& caption, const std::string& question) {
            box = {caption, question, true, {std::string(kYesCaption), std::string(kNoCaption)}};
            return yes;
        };
        // A message box is recognised by the log growing during call, so messages from earlier
        // calls are not mistaken for this one.
        const std::size_t messages = fake_.messages.size();
        call();
        if (fake_.messages.size() > messages) box = {fake_.messages.back().caption, fake_.messages.back().text};
        return box;
    }

private:
    FakeWindowControls fake_;
    bool closed_ = false;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, MainWindowControlsContract, FakeWindow);

}  // namespace
}  // namespace morvane::testing
