#pragma once
// What every MainWindowControls does, whichever toolkit is under it: the one suite run against the
// fake window (tests/window), the Qt window (tests/qt) and the Win32 window (tests/win32). It
// checks only the mapping, each call against what the user sees and does; what the window logic
// decides with the controls is tested once, on the fake (tests/window).
//
// A window type W for the suite is default-constructible, started without arguments and shown,
// and offers:
//   MainWindowControls& Controls();
//   what the user does:   SelectEntry(index, selected), FocusEntry(index), ClickChoice(destination),
//                         TypeFolder(text), PressEscape(), ReleaseEscape();
//   what the user sees:   EntryText(index), EntryTooltip(index), EntryInRed(index), ListHint(),
//                         ChoiceChecked(destination), ShownFolder(), ShownStatus(),
//                         AddButtonFocused(), ShownPreview(), AcceptsDrops(), ProgressShown(),
//                         ProgressLines(), ProgressSelection(), Closed();
//   ShownBox AnswerNextBox(bool yes, std::function<void()> call): runs call, answering the first
//                         box it opens with the yes (or OK) button, else the no button; what the
//                         box showed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "window/main_window_controls.h"
#include "window/main_window_layout.h"
#include "window/outcome_texts.h"

namespace morvane::testing {

// What a box showed: its caption and text, whether it asks (question kind) or warns, and the
// captions of its buttons.
struct ShownBox {
    std::string caption;
    std::string text;
    bool question = false;
    std::vector<std::string> buttons{};
};

template <class W>
class MainWindowControlsContract : public ::testing::Test {
protected:
    MainWindowControls& Controls() { return window.Controls(); }
    void FillList(const std::vector<std::string>& paths) {
        Controls().ListClear();
        for (const std::string& path : paths) Controls().ListAppend(path);
    }
    // Pumps until done says so, at most a few seconds.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) Controls().ProcessMessagesWhileWaiting();
        return done();
    }

    W window;
};

TYPED_TEST_SUITE_P(MainWindowControlsContract);

// Paths keep their exact bytes, a name that is not UTF-8 too (possible on Linux).
TYPED_TEST_P(MainWindowControlsContract, TheListHoldsThePathsInOrderAndShowsThem) {
    MainWindowControls& controls = this->Controls();
    const std::vector<std::string> paths{"/in/扉.jws", "/in/b.JWK", "/in/\x90\x7D.jws", "/in/d.jws"};
    this->FillList(paths);
    ASSERT_EQ(controls.ListCount(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(controls.ListItem(i), paths[i]) << i;
    EXPECT_EQ(this->window.EntryText(0), paths[0]);

    controls.ListRemove(1);
    ASSERT_EQ(controls.ListCount(), 3u);
    EXPECT_EQ(controls.ListItem(1), paths[2]);
    EXPECT_EQ(this->window.EntryText(2), paths[3]);
    controls.ListClear();
    EXPECT_EQ(controls.ListCount(), 0u);
}

TYPED_TEST_P(MainWindowControlsContract, SelectionAndFocusAreTheUsers) {
    MainWindowControls& controls = this->Controls();
    this->FillList({"/in/a.jws", "/in/b.jws", "/in/c.jws"});
    this->window.SelectEntry(0, true);
    this->window.SelectEntry(2, true);
    this->window.FocusEntry(1);
    EXPECT_TRUE(controls.ListSelected(0));
    EXPECT_FALSE(controls.ListSelected(1));
    EXPECT_TRUE(controls.ListSelected(2));
    EXPECT_EQ(controls.ListFocusEntry(), 1u) << "the focus entry need not be selected";
    this->window.SelectEntry(0, false);
    EXPECT_FALSE(controls.ListSelected(0));
    controls.ListClear();
    EXPECT_EQ(controls.ListFocusEntry(), std::nullopt);
}

TYPED_TEST_P(MainWindowControlsContract, AnOutcomeShowsItsMarkTooltipAndColourUntilCleared) {
    MainWindowControls& controls = this->Controls();
    this->FillList({"/in/a.jws", "/in/b.jws"});
    controls.SetListEntryOutcome(0, "○", "converted to /out/a.jws", false);
    controls.SetListEntryOutcome(1, "×", "failed: why", true);
    EXPECT_EQ(this->window.EntryText(0), ListEntryText("/in/a.jws", "○"));
    EXPECT_EQ(this->window.EntryText(1), ListEntryText("/in/b.jws", "×"));
    EXPECT_EQ(this->window.EntryTooltip(0), "converted to /out/a.jws");
    EXPECT_EQ(this->window.EntryTooltip(1), "failed: why");
    EXPECT_FALSE(this->window.EntryInRed(0));
    EXPECT_TRUE(this->window.EntryInRed(1));
    EXPECT_EQ(controls.ListItem(1), "/in/b.jws") << "the item stays the path";

    controls.ClearListOutcomes();
    for (const std::size_t i : {0u, 1u}) {
        EXPECT_EQ(this->window.EntryText(i), controls.ListItem(i)) << i;
        EXPECT_EQ(this->window.EntryTooltip(i), "") << i;
        EXPECT_FALSE(this->window.EntryInRed(i)) << i;
    }
    controls.SetListHint("drop here");
    EXPECT_EQ(this->window.ListHint(), "drop here");
}

TYPED_TEST_P(MainWindowControlsContract, OneDestinationChoiceOrNoneIsChecked) {
    MainWindowControls& controls = this->Controls();
    const std::optional<Destination> choices[] = {Destination::Documents, Destination::TypedFolder, std::nullopt,
                                                  Destination::SourceFolder, Destination::Desktop};
    for (const std::optional<Destination> choice : choices) {
        controls.CheckDestination(choice);
        EXPECT_EQ(controls.CheckedDestination(), choice);
        for (const Destination each : kDestinations) EXPECT_EQ(this->window.ChoiceChecked(each), choice == each);
    }
    this->window.ClickChoice(Destination::SourceFolder);
    EXPECT_EQ(controls.CheckedDestination(), Destination::SourceFolder);
}

// A folder name that is not UTF-8 cannot pass through a text widget: it comes back as it was set
// while the user leaves the text alone.
TYPED_TEST_P(MainWindowControlsContract, TheFolderTextKeepsItsBytesUntilTheUserTypes) {
    MainWindowControls& controls = this->Controls();
    controls.SetFolderText("/out/フォルダ/");
    EXPECT_EQ(this->window.ShownFolder(), "/out/フォルダ/");
    EXPECT_EQ(controls.FolderText(), "/out/フォルダ/");
    const std::string bytes = "/out\x90\x7D\x8C\x60/";
    controls.SetFolderText(bytes);
    EXPECT_EQ(controls.FolderText(), bytes);
    this->window.TypeFolder("/typed/");
    EXPECT_EQ(controls.FolderText(), "/typed/");
}

TYPED_TEST_P(MainWindowControlsContract, StatusLineFocusAndDropsDoWhatTheyAreToldTo) {
    MainWindowControls& controls = this->Controls();
    controls.SetStatusText("変換中 1/2");
    EXPECT_EQ(this->window.ShownStatus(), "変換中 1/2");
    EXPECT_EQ(controls.StatusText(), "変換中 1/2");
    controls.FocusAddButton();
    EXPECT_TRUE(this->window.AddButtonFocused());
    controls.AcceptDroppedFiles(false);
    EXPECT_FALSE(this->window.AcceptsDrops());
    controls.AcceptDroppedFiles(true);
    EXPECT_TRUE(this->window.AcceptsDrops());
}

TYPED_TEST_P(MainWindowControlsContract, ThePreviewPaneShowsTheViewItIsGiven) {
    PreviewView view;
    view.state = PreviewState::Unreadable;
    view.path = "/in/a.jws";
    view.message = "message";
    view.detail = "detail";
    this->Controls().ShowPreview(view);
    const PreviewView shown = this->window.ShownPreview();
    EXPECT_EQ(shown.state, view.state);
    EXPECT_EQ(shown.path, view.path);
    EXPECT_EQ(shown.message, view.message);
    EXPECT_EQ(shown.detail, view.detail);
}

TYPED_TEST_P(MainWindowControlsContract, TheWindowsKeepTheirPlaces) {
    MainWindowControls& controls = this->Controls();
    controls.MoveMainWindow(300, 200);
    EXPECT_EQ(controls.MainWindowBounds().left, 300);
    EXPECT_EQ(controls.MainWindowBounds().top, 200);
    const WindowBounds progress{20, 30, 500, 260};
    controls.SetProgressWindowBounds(progress);
    EXPECT_EQ(controls.ProgressWindowBounds(), progress);
}

TYPED_TEST_P(MainWindowControlsContract, TheProgressWindowListsTheFilesAndSelectsTheLast) {
    MainWindowControls& controls = this->Controls();
    EXPECT_FALSE(this->window.ProgressShown());
    controls.ShowProgressWindow();
    EXPECT_TRUE(this->window.ProgressShown());
    controls.AddProgressLine("/in/old.jws");
    controls.ClearProgressList();
    EXPECT_TRUE(this->window.ProgressLines().empty());
    controls.AddProgressLine("/in/a.jws");
    controls.AddProgressLine("/in/扉.jws");
    EXPECT_EQ(this->window.ProgressLines(), (std::vector<std::string>{"/in/a.jws", "/in/扉.jws"}));
    EXPECT_EQ(this->window.ProgressSelection(), 1u);
    controls.HideProgressWindow();
    EXPECT_FALSE(this->window.ProgressShown());
}

TYPED_TEST_P(MainWindowControlsContract, TheConfirmationIsTrueOnlyForYesAndTheMessageBoxWarns) {
    MainWindowControls& controls = this->Controls();
    for (const bool yes : {false, true}) {
        bool answer = !yes;
        const ShownBox box =
            this->window.AnswerNextBox(yes, [&] { answer = controls.AskYesNo("確認", "line 1\nline 2"); });
        EXPECT_EQ(answer, yes);
        EXPECT_EQ(box.caption, "確認");
        EXPECT_EQ(box.text, "line 1\nline 2");
        EXPECT_TRUE(box.question);
        EXPECT_EQ(box.buttons, (std::vector<std::string>{std::string(kYesCaption), std::string(kNoCaption)}));
    }
    const ShownBox box = this->window.AnswerNextBox(true, [&] { controls.ShowMessage("変換結果", "why"); });
    EXPECT_EQ(box.caption, "変換結果");
    EXPECT_EQ(box.text, "why");
    EXPECT_FALSE(box.question);
}

// A task from another thread runs on the window's thread, when the window processes its messages.
TYPED_TEST_P(MainWindowControlsContract, PostedTasksRunOnTheWindowsThreadAsMessagesAreProcessed) {
    MainWindowControls& controls = this->Controls();
    std::atomic<bool> ran = false;
    std::thread::id ranOn;
    std::thread poster([&] {
        controls.PostToWindowThread([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
        });
    });
    poster.join();
    EXPECT_TRUE(this->PumpUntil([&] { return ran.load(); }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    const std::uint32_t start = controls.TickCount();
    EXPECT_TRUE(this->PumpUntil([&] { return controls.TickCount() - start >= 30; })) << "a millisecond clock";
}

// Held, Escape counts at every look; a tap between two looks counts once.
TYPED_TEST_P(MainWindowControlsContract, EscapeCountsWhileHeldAndATapOnce) {
    MainWindowControls& controls = this->Controls();
    controls.ProcessMessages();
    EXPECT_FALSE(controls.TakeEscapePress());
    this->window.PressEscape();
    controls.ProcessMessages();
    EXPECT_TRUE(controls.TakeEscapePress());
    EXPECT_TRUE(controls.TakeEscapePress()) << "still held";
    this->window.ReleaseEscape();
    controls.ProcessMessages();
    EXPECT_FALSE(controls.TakeEscapePress());

    this->window.PressEscape();
    this->window.ReleaseEscape();
    controls.ProcessMessages();
    EXPECT_TRUE(controls.TakeEscapePress()) << "a tap";
    EXPECT_FALSE(controls.TakeEscapePress()) << "taken";
}

TYPED_TEST_P(MainWindowControlsContract, ACloseRequestClosesAWindowAtRest) {
    EXPECT_FALSE(this->window.Closed());
    this->Controls().RequestClose();
    EXPECT_TRUE(this->window.Closed());
}

REGISTER_TYPED_TEST_SUITE_P(MainWindowControlsContract, TheListHoldsThePathsInOrderAndShowsThem,
                            SelectionAndFocusAreTheUsers, AnOutcomeShowsItsMarkTooltipAndColourUntilCleared,
                            OneDestinationChoiceOrNoneIsChecked, TheFolderTextKeepsItsBytesUntilTheUserTypes,
                            StatusLineFocusAndDropsDoWhatTheyAreToldTo, ThePreviewPaneShowsTheViewItIsGiven,
                            TheWindowsKeepTheirPlaces, TheProgressWindowListsTheFilesAndSelectsTheLast,
                            TheConfirmationIsTrueOnlyForYesAndTheMessageBoxWarns,
                            PostedTasksRunOnTheWindowsThreadAsMessagesAreProcessed, EscapeCountsWhileHeldAndATapOnce,
                            ACloseRequestClosesAWindowAtRest);

}  // namespace morvane::testing
