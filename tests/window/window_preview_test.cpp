// The preview pane's behaviour: which entry it shows, "loading" until the figure comes, the
// figure or why there is none, previews that come too late dropped, and no file read for it
// during a run. The previews are made when the test says (HeldPreviews); the last tests make them
// on the real maker's thread.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "figures/example_figures.h"
#include "jwk/jwk_sample_figures.h"
#include "jww/jws_fixture_builder.h"
#include "run/messages.h"
#include "window/figure_preview.h"
#include "window_logic_fixture.h"

namespace morvane::testing {
namespace {

namespace fs = std::filesystem;

std::string Say(MessageId id) { return Message(Language::Japanese, id); }

class MainWindowPreview : public WindowLogicTest {
protected:
    MainWindowPreview() { logic->Start({}); }

    // Clicks the entry and tells the logic, as a toolkit does.
    void Click(std::size_t index) {
        window->Click(index);
        logic->OnSelectionChanged();
    }
    // Makes request i and delivers what it posts to the window's thread.
    void Deliver(std::size_t i) {
        previews->Make(i);
        EXPECT_EQ(window->RunPosted(), 1u);
    }
};

TEST_F(MainWindowPreview, AClickedEntryShowsLoadingThenItsFigure) {
    EXPECT_EQ(window->Preview().state, PreviewState::Nothing);
    EXPECT_EQ(window->Preview().message, Say(MessageId::PreviewNothingSelected));
    const std::string door = Figure("door.jws");
    window->Append(door);

    Click(0);
    ASSERT_EQ(previews->files.size(), 1u);
    EXPECT_EQ(previews->files[0], fs::path(door));
    EXPECT_EQ(window->Preview().state, PreviewState::Loading);
    EXPECT_EQ(window->Preview().message, Say(MessageId::PreviewLoading));
    EXPECT_EQ(window->Preview().path, door);

    // Made on the maker's thread, shown only once the window's thread runs it.
    previews->Make(0);
    EXPECT_EQ(window->Preview().state, PreviewState::Loading);
    EXPECT_EQ(window->RunPosted(), 1u);
    const PreviewView& shown = window->Preview();
    EXPECT_EQ(shown.state, PreviewState::Figure);
    ASSERT_TRUE(shown.drawing);
    EXPECT_FALSE(shown.drawing->primitives.empty());
    EXPECT_TRUE(shown.note.empty());
    EXPECT_EQ(shown.path, door);

    // The same entry again (a second click, its focus coming back): nothing is read again.
    const std::size_t views = window->previews.size();
    Click(0);
    EXPECT_EQ(previews->files.size(), 1u);
    EXPECT_EQ(window->previews.size(), views);
}

TEST_F(MainWindowPreview, APreviewThatComesAfterAnotherEntryWasChosenIsDropped) {
    window->Append(Figure("a.jws"));
    window->Append(Figure("b.jws"));
    for (const bool latestFirst : {false, true}) {
        Click(0);
        Click(1);
        const std::size_t a = previews->files.size() - 2, b = a + 1;
        const std::size_t views = window->previews.size();
        Deliver(latestFirst ? b : a);
        Deliver(latestFirst ? a : b);
        // Whatever the order they come in: b alone is shown, once.
        ASSERT_EQ(window->previews.size(), views + 1) << latestFirst;
        EXPECT_EQ(window->Preview().state, PreviewState::Figure) << latestFirst;
        EXPECT_EQ(window->Preview().path, window->list[1].path) << latestFirst;
        Click(0);  // back to a for the next round: its preview is asked for anew
        Deliver(previews->files.size() - 1);
    }
}

TEST_F(MainWindowPreview, AFileWithoutAFigureShowsWhy) {
    JwsFigure empty = examples::DoorFigure(600);
    static_cast<JwwEntitySet&>(empty) = JwwEntitySet{};
    empty.blockDefs.clear();
    fs::create_directories(scratch / "in");
    std::vector<std::uint8_t> emptyBytes;
    ASSERT_TRUE(empty.SaveToBytes(emptyBytes, 600));
    WriteAll(scratch / "in" / "empty.jws", emptyBytes);
    const std::vector<std::uint8_t> door = examples::DoorFigureBytes(600);
    WriteAll(scratch / "in" / "cut.jws",
             std::vector<std::uint8_t>(door.begin(), door.begin() + static_cast<std::ptrdiff_t>(door.size() / 3)));
    // Objects far larger in memory than the file, and a .jwk whose image reference holds a
    // number no double can.
    WriteAll(scratch / "in" / "huge.jws", EmptyDefinitions(100000).bytes);
    WriteAll(scratch / "in" / "huge.jwk", TextsNamingOnePooledText(2000, std::string(65535, 'A')).Bytes());
    WriteAll(scratch / "in" / "beyond.jwk",
             JwkFixtureBuilder().Add(LineRecord{.x2 = 1}).Add(TextRecord{.x2 = 1, .text = "^@BMa.bmp,1e400"}).Bytes());
    struct Case {
        std::string path;
        PreviewState state;
        MessageId message;
    };
    const Case cases[] = {
        {Text("notes.jws", "a text, no figure"), PreviewState::Unreadable, MessageId::PreviewNotAFigureFile},
        {Scratch("in/gone.jws"), PreviewState::Unreadable, MessageId::PreviewCannotRead},
        {Scratch("in/cut.jws"), PreviewState::Unreadable, MessageId::PreviewDamaged},
        {Scratch("in/empty.jws"), PreviewState::Empty, MessageId::PreviewEmptyFigure},
        {Scratch("in/huge.jws"), PreviewState::Unreadable, MessageId::PreviewTooLarge},
        {Scratch("in/huge.jwk"), PreviewState::Unreadable, MessageId::PreviewTooLarge},
        {Scratch("in/beyond.jwk"), PreviewState::Unreadable, MessageId::PreviewCannotTranslate},
    };
    for (const Case& c : cases) window->Append(c.path);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Click(i);
        Deliver(previews->files.size() - 1);
        const PreviewView& shown = window->Preview();
        EXPECT_EQ(shown.state, cases[i].state) << cases[i].path;
        EXPECT_EQ(shown.message, Say(cases[i].message)) << cases[i].path;
        EXPECT_FALSE(shown.drawing) << cases[i].path;
        EXPECT_EQ(shown.path, cases[i].path);
        // The reader's own words under the reason.
        EXPECT_EQ(shown.detail.empty(), cases[i].state != PreviewState::Unreadable) << shown.detail;
    }
}

TEST_F(MainWindowPreview, WithSeveralSelectedTheFocusEntryIsShownWhenItIsOneOfThem) {
    for (const char* name : {"a.jws", "b.jws", "c.jws"}) window->Append(Figure(name));
    const auto shownPath = [this] { return window->Preview().path; };
    // Shift-click from a to c: c has the focus.
    for (auto& entry : window->list) entry.selected = true;
    window->focusEntry = 2;
    logic->OnSelectionChanged();
    EXPECT_EQ(shownPath(), window->list[2].path);
    // Ctrl-click takes c out again: the focus stays on it, the first selected is shown.
    window->list[2].selected = false;
    logic->OnSelectionChanged();
    EXPECT_EQ(shownPath(), window->list[0].path);
    // Nothing selected: the hint; the preview of a still on its way is dropped when it comes.
    for (auto& entry : window->list) entry.selected = false;
    const std::size_t requests = previews->files.size();
    logic->OnSelectionChanged();
    EXPECT_EQ(window->Preview().state, PreviewState::Nothing);
    EXPECT_EQ(previews->files.size(), requests);
    Deliver(requests - 1);
    EXPECT_EQ(window->Preview().state, PreviewState::Nothing);
    // Removing the shown entry takes its preview away.
    Click(1);
    logic->OnRemoveSelected();
    EXPECT_EQ(window->Preview().state, PreviewState::Nothing);
    EXPECT_EQ(window->list.size(), 2u);
}

TEST_F(MainWindowPreview, DuringARunNoFileIsReadAndThePaneCatchesUpAfterIt) {
    window->checked = Destination::TypedFolder;
    window->folderText = outFolder;
    window->Append(Figure("a.jws"));
    window->Append(Figure("b.jws"));
    Click(0);
    const std::size_t before = previews->files.size();
    const int stops = previews->stops;
    bool clicked = false;
    window->onMessages = [&] {
        if (clicked) return;
        clicked = true;
        EXPECT_EQ(previews->stops, stops + 1) << "the maker is stopped before the run";
        Click(1);
    };

    logic->ConvertAll();
    EXPECT_TRUE(clicked);
    ASSERT_EQ(previews->files.size(), before + 1) << "one request, after the run";
    EXPECT_EQ(previews->files.back(), fs::path(window->list[1].path));
    EXPECT_EQ(window->Preview().state, PreviewState::Loading);
    Deliver(previews->files.size() - 1);
    EXPECT_EQ(window->Preview().state, PreviewState::Figure);
}

TEST_F(MainWindowPreview, APreviewThatComesAfterTheCloseOrTheLogicIsDropped) {
    window->Append(Figure("a.jws"));
    Click(0);
    logic->OnClose();
    const std::size_t views = window->previews.size();
    Deliver(0);
    EXPECT_EQ(window->previews.size(), views);

    // The window goes while a preview is under way; what it posts afterwards does nothing.
    Restart();
    logic->Start({});
    window->Append(Figure("a.jws"));
    Click(0);
    const std::shared_ptr<HeldPreviews::Requests> held = previews;
    FakeWindowControls& controls = *window;
    logic.reset();
    held->Make(0);
    EXPECT_EQ(controls.RunPosted(), 1u);
}

// The real maker: a thread of its own; of the requests that wait meanwhile only the last, and
// StopAndWait returns once the preview under way has been handed over.
TEST(BackgroundPreviewMaker, MakesOnItsOwnThreadTheLastRequestOfThoseWaiting) {
    std::promise<void> started, release, thirdDone;
    const std::shared_future<void> released = release.get_future().share();
    std::mutex mutex;
    std::vector<std::string> made;
    std::vector<std::thread::id> threads;
    BackgroundPreviewMaker maker([&](const fs::path& file) {
        if (file == "first") {
            started.set_value();
            released.wait();
        }
        return FigurePreview{};
    });
    const auto noteMade = [&](const std::string& name) {
        return [&, name](const FigurePreview&) {
            const std::lock_guard lock(mutex);
            made.push_back(name);
            threads.push_back(std::this_thread::get_id());
            if (name == "third") thirdDone.set_value();
        };
    };
    maker.Request("first", noteMade("first"));
    started.get_future().wait();
    maker.Request("second", noteMade("second"));
    maker.Request("third", noteMade("third"));
    release.set_value();
    thirdDone.get_future().wait();
    {
        const std::lock_guard lock(mutex);
        EXPECT_EQ(made, (std::vector<std::string>{"first", "third"}));
        for (const std::thread::id thread : threads) EXPECT_NE(thread, std::this_thread::get_id());
    }

    std::promise<void> startedAgain, releaseAgain;
    const std::shared_future<void> releasedAgain = releaseAgain.get_future().share();
    BackgroundPreviewMaker blocked([&](const fs::path&) {
        startedAgain.set_value();
        releasedAgain.wait();
        return FigurePreview{};
    });
    bool handedOver = false;
    blocked.Request("slow", [&](const FigurePreview&) { handedOver = true; });
    startedAgain.get_future().wait();
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        releaseAgain.set_value();
    });
    blocked.StopAndWait();
    EXPECT_TRUE(handedOver);
    releaser.join();
}

}  // namespace
}  // namespace morvane::testing
