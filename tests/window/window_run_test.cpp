// The conversion run as the window starts and steers it: the empty-list text, the confirmation,
// the final status with its failure count, the close request and Escape during a run, the pause
// before each file, and clicks that arrive while a run is under way.
#include <gtest/gtest.h>

#include <optional>

#include "support/odd_second_time.h"
#include "window_logic_fixture.h"

namespace morvane::testing {
namespace {

using MainWindowRun = WindowLogicTest;

TEST_F(MainWindowRun, ConvertOnAnEmptyListAsksForFilesAndFocusesAdd) {
    StartWithTypedDestination();
    logic->OnConvert();
    EXPECT_EQ(window->status, "変換するファイルを指定して下さい");
    EXPECT_EQ(window->CountOf("FocusAddButton"), 1);
    EXPECT_EQ(window->CountOf("AskYesNo"), 0);
    EXPECT_EQ(window->CountOf("ShowProgressWindow"), 0);
}

TEST_F(MainWindowRun, ConvertStartsOnlyWhenTheQuestionIsAnsweredYes) {
    StartWithTypedDestination();
    window->Append(Figure("a.jws"));
    std::string caption;
    std::string question;
    window->answerYesNo = [&](const std::string& c, const std::string& q) {
        caption = c;
        question = q;
        return false;
    };
    logic->OnConvert();
    EXPECT_EQ(caption, "確認");
    EXPECT_EQ(question, "1 個のファイルを変換して、" + outFolder + " に保存します。よろしいですか？");
    EXPECT_EQ(window->CountOf("ShowProgressWindow"), 0);
    EXPECT_FALSE(std::filesystem::exists(outFolder + "a.jws"));

    window->answerYesNo = [](const std::string&, const std::string&) { return true; };
    logic->OnConvert();
    EXPECT_TRUE(IsStampedFigure(outFolder + "a.jws"));
    EXPECT_FALSE(window->progressVisible);
    EXPECT_EQ(window->Paths().size(), 1u) << "the list is kept between runs";
}

// What the confirmation says, the choices it leads to, and the status after the run, when the
// chosen folder cannot be used and the results would go beside their sources.
TEST_F(MainWindowRun, AMissingChosenFolderIsToldBeforeTheRunAndNamedAfterIt) {
    struct Case {
        const char* what;
        std::optional<Destination> choice;
        std::string typed;
        std::string notice;  // the line before the question; empty for none
    };
    const std::string gone = Scratch("gone") + "/";
    const Case cases[] = {
        {"typed folder missing", Destination::TypedFolder, gone, gone + " がありません。"},
        {"typed folder empty", Destination::TypedFolder, "", "保存先のフォルダが入力されていません。"},
        {"nothing checked", std::nullopt, gone, gone + " がありません。"},
        {"beside the sources on purpose", Destination::SourceFolder, gone, ""},
    };
    for (const Case& c : cases) {
        Restart();
        logic->Start({});
        const std::string figure = Figure("a.jws");
        const auto source = ReadAll(figure);
        window->Append(figure);
        window->checked = c.choice;
        window->folderText = c.typed;
        const std::string ask = "1 個のファイルを変換して、それぞれ元ファイルのフォルダに保存します。よろしいですか？";
        EXPECT_EQ(QuestionOnConvert(), c.notice.empty() ? ask : c.notice + "\n" + ask) << c.what;
        EXPECT_EQ(ReadAll(figure), source) << c.what << ": No writes nothing";

        logic->OnConvert();
        EXPECT_TRUE(IsStampedFigure(figure)) << c.what;
        EXPECT_EQ(window->status, c.notice.empty() ? "変換完了(1)" : "変換完了(1) 保存先：元ファイルのフォルダ")
            << c.what;
    }
}

TEST_F(MainWindowRun, CommandLineModeAsksBeforeFallingBackToTheSourceFolders) {
    Settings settings;
    settings.destination = Destination::TypedFolder;
    settings.typedFolder = Scratch("gone");
    ASSERT_TRUE(SaveSettings(SettingsFile(), settings));
    const std::string figure = Figure("a.jws");
    const auto source = ReadAll(figure);
    std::string question;
    window->answerYesNo = [&](const std::string&, const std::string& q) {
        question = q;
        return false;
    };

    EXPECT_FALSE(logic->Start({figure}));

    EXPECT_EQ(question, Scratch("gone") +
                            " がありません。\n"
                            "1 個のファイルを変換して、それぞれ元ファイルのフォルダに保存します。よろしいですか？");
    EXPECT_EQ(ReadAll(figure), source);
    EXPECT_EQ(window->CountOf("ShowProgressWindow"), 0);
}

// The counts are what happened to the files, not the list's length.
TEST_F(MainWindowRun, FinalStatusCountsTheFilesDoneFailedAndPassedOver) {
    StartWithTypedDestination();
    window->Append(Figure("good.jws"));
    window->Append(Text("wrong.jws", "not a figure"));
    window->Append(Text("notes.txt", "x"));
    logic->ConvertAll();
    EXPECT_EQ(window->status, "変換完了(1) 失敗(1) 対象外(1)");

    // good.jws has its result already.
    window->list.erase(window->list.begin() + 1);
    logic->ConvertAll();
    EXPECT_EQ(window->status, "変換完了(0) 変更なし(1) 対象外(1)");
    window->list.pop_back();
    logic->ConvertAll();
    EXPECT_EQ(window->status, "変換完了(0) 変更なし(1)");
}

// The window's run is the run of morvane-cli: what it keeps safe holds here too, and the final
// status counts it. In place, as a user converting a folder of figures twice would.
TEST_F(MainWindowRun, ASecondRunChangesNothingAndTheBackupsStay) {
    StartWithTypedDestination();
    window->checked = Destination::SourceFolder;
    const std::string figure = Figure("a.jws");
    const auto before = ReadAll(figure);
    window->Append(figure);
    window->Append(figure);  // added twice with the Add dialog: converted once, no failure
    logic->ConvertAll();
    EXPECT_EQ(window->status, "変換完了(1) 対象外(1)");
    const std::filesystem::path backup = scratch / "in" / "a._JWS";
    EXPECT_EQ(ReadAll(backup), before);
    std::filesystem::last_write_time(backup, OddSecondTime());
    const auto backupTime = std::filesystem::last_write_time(backup);
    const auto result = ReadAll(figure);

    logic->ConvertAll();

    EXPECT_EQ(window->status, "変換完了(0) 変更なし(1) 対象外(1)");
    EXPECT_EQ(ReadAll(figure), result);
    EXPECT_EQ(ReadAll(backup), before);
    EXPECT_EQ(std::filesystem::last_write_time(backup), backupTime);
}

TEST_F(MainWindowRun, AReadOnlyBackupIsKeptAndItsFileCountsAsFailed) {
    StartWithTypedDestination();
    WriteFigure(outFolder + "a.jws");
    WriteTextFile(outFolder + "a._JWS", "the earlier backup");
    std::filesystem::permissions(outFolder + "a._JWS", std::filesystem::perms::owner_read);
    const std::string source = Scratch("in/a.jws");
    WriteAll(source, examples::DoorFigureBytes(420));
    window->Append(source);
    window->Append(Figure("b.jws"));
    logic->ConvertAll();
    EXPECT_EQ(window->status, "変換完了(1) 失敗(1)");
    EXPECT_EQ(ReadText(outFolder + "a._JWS"), "the earlier backup");
    EXPECT_TRUE(IsStampedFigure(outFolder + "b.jws"));
}

TEST_F(MainWindowRun, CloseDuringARunStopsItBeforeTheNextFileAndKeepsTheWindow) {
    StartWithTypedDestination();
    for (const char* name : {"a.jws", "b.jws", "c.jws"}) window->Append(Figure(name));
    window->onMessages = [&] {
        if (window->progressLines.size() == 1 && window->CountOf("RequestClose") == 0) logic->OnCloseButton();
    };

    logic->ConvertAll();

    EXPECT_FALSE(closed);
    EXPECT_TRUE(logic->AbortRequested());
    EXPECT_EQ(window->progressLines.size(), 1u);
    EXPECT_TRUE(IsStampedFigure(outFolder + "a.jws")) << "the file under way is finished";
    EXPECT_FALSE(std::filesystem::exists(outFolder + "b.jws"));
    EXPECT_EQ(window->status, "変換を中断しました(ESC)");
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));

    window->onMessages = nullptr;
    logic->OnCloseButton();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
}

TEST_F(MainWindowRun, EscapeHeldDuringTheSecondOfFiveFilesStopsBeforeTheThird) {
    StartWithTypedDestination();
    for (const char* name : {"1.jws", "2.jws", "3.jws", "4.jws", "5.jws"}) window->Append(Figure(name));
    window->onMessages = [&] { window->escapeHeld = window->progressLines.size() >= 2; };

    logic->ConvertAll();

    EXPECT_EQ(window->progressLines.size(), 2u);
    EXPECT_TRUE(IsStampedFigure(outFolder + "2.jws"));
    EXPECT_FALSE(std::filesystem::exists(outFolder + "3.jws"));
    EXPECT_EQ(window->status, "変換を中断しました(ESC)");

    // Released: the next run starts afresh; the first two have their results already.
    window->onMessages = nullptr;
    window->escapeHeld = false;
    logic->ConvertAll();
    EXPECT_FALSE(logic->AbortRequested());
    EXPECT_EQ(window->status, "変換完了(3) 変更なし(2)");
}

TEST_F(MainWindowRun, ATappedEscapeStopsTheRunButAPressBeforeItDoesNot) {
    StartWithTypedDestination();
    for (const char* name : {"1.jws", "2.jws", "3.jws"}) window->Append(Figure(name));
    window->escapePressed = true;  // pressed at rest, e.g. to leave a box
    logic->ConvertAll();
    EXPECT_EQ(window->status, "変換完了(3)");

    // Pressed and released during the second file, between two looks at the key.
    bool tapped = false;
    window->onMessages = [&] {
        if (window->progressLines.size() < 2 || tapped) return;
        window->escapePressed = true;
        tapped = true;
    };
    logic->ConvertAll();
    EXPECT_EQ(window->progressLines.size(), 2u);
    EXPECT_EQ(window->status, "変換を中断しました(ESC)");
    EXPECT_FALSE(window->escapePressed) << "the run took the press";
}

TEST_F(MainWindowRun, StopRequestFromTheProgressWindowEndsTheRunAfterTheCurrentFile) {
    StartWithTypedDestination();
    EXPECT_FALSE(logic->OnStopRequested()) << "no run to stop";
    for (const char* name : {"a.jws", "b.jws", "c.jws"}) window->Append(Figure(name));
    bool stopped = false;
    window->onMessages = [&] {
        if (!stopped) stopped = logic->OnStopRequested();
    };

    logic->ConvertAll();

    EXPECT_TRUE(stopped);
    EXPECT_TRUE(IsStampedFigure(outFolder + "a.jws"));
    EXPECT_FALSE(std::filesystem::exists(outFolder + "b.jws"));
    EXPECT_EQ(window->status, "変換を中断しました(ESC)");
    EXPECT_FALSE(closed);
}

// The question says how many files go where; the notice of a missing folder stays its first line.
TEST_F(MainWindowRun, QuestionNamesTheNumberOfFilesAndTheirDestination) {
    struct Case {
        const char* what;
        Destination choice;
        std::string typed;
        std::string question;
    };
    const std::string out = outFolder.substr(0, outFolder.size() - 1);  // without its separator
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    const Case cases[] = {
        {"typed folder", Destination::TypedFolder, outFolder,
         "2 個のファイルを変換して、" + outFolder + " に保存します。よろしいですか？"},
        {"typed without separator", Destination::TypedFolder, out,
         "2 個のファイルを変換して、" + out + separator + " に保存します。よろしいですか？"},
        {"source folders", Destination::SourceFolder, outFolder,
         "2 個のファイルを変換して、それぞれ元ファイルのフォルダに保存します。よろしいですか？"},
    };
    for (const Case& c : cases) {
        Restart();
        logic->Start({});
        // A name the run passes over is not counted.
        for (const std::string& path : {Figure("a.jws"), Text("notes.txt"), Figure("b.jwk")}) window->Append(path);
        window->checked = c.choice;
        window->folderText = c.typed;
        EXPECT_EQ(QuestionOnConvert(), c.question) << c.what;
    }
}

TEST_F(MainWindowRun, EachFileWaitsAHundredTicksOfTheWindowsClockProcessingMessages) {
    StartWithTypedDestination();
    window->Append(Figure("a.jws"));
    window->Append(Figure("b.jws"));
    std::vector<std::uint32_t> startTicks;
    std::size_t lines = 0;
    window->onMessages = [&] {
        if (window->progressLines.size() != lines) {
            lines = window->progressLines.size();
            startTicks.push_back(window->ticks);
        }
    };

    logic->ConvertAll();

    ASSERT_EQ(startTicks.size(), 2u);
    // One pump turn costs 10 ticks: the pause needs eleven turns to pass 100, the round after the
    // file one more.
    EXPECT_EQ(startTicks[1] - startTicks[0], 120u);
}

TEST_F(MainWindowRun, ClicksDuringARunNeitherStartASecondRunNorReadPastTheList) {
    StartWithTypedDestination();
    for (const char* name : {"a.jws", "b.jws", "c.jws"}) window->Append(Figure(name));
    window->onMessages = [&] {
        logic->OnConvert();
        if (window->progressLines.size() == 1) {
            for (auto& entry : window->list) entry.selected = true;
            logic->OnRemoveSelected();
        }
    };

    logic->ConvertAll();

    EXPECT_EQ(window->CountOf("AskYesNo"), 0);
    EXPECT_EQ(window->CountOf("FocusAddButton"), 0) << "not even the empty-list text while running";
    EXPECT_EQ(window->CountOf("ShowProgressWindow"), 1);
    EXPECT_EQ(window->progressLines.size(), 1u);
    EXPECT_EQ(window->status, "変換完了(1)");
    EXPECT_FALSE(logic->Running());
}

}  // namespace
}  // namespace morvane::testing
