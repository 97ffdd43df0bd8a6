// What the window tells about each file of a run: the mark, tooltip and colour of every list
// entry, the box that names the files that failed (at most twenty, then how many more), when the
// marks go, and that no mark lands on an entry the run did not convert.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "window/outcome_texts.h"
#include "window_logic_fixture.h"

namespace morvane::testing {
namespace {

using MainWindowOutcome = WindowLogicTest;

TEST_F(MainWindowOutcome, EachEntryIsMarkedWithWhatBecameOfItsFile) {
    StartWithTypedDestination();
    const std::string good = Figure("good.jws");
    const std::string again = Figure("again.jws");
    WriteFigure(outFolder + "again.jws");  // an older result, kept as again._JWS
    const std::string wrong = Text("wrong.jws", "not a figure");
    const std::string notes = Text("notes.txt");
    for (const std::string& path : {good, again, wrong, notes}) window->Append(path);

    logic->ConvertAll();

    ASSERT_EQ(window->list.size(), 4u);
    const auto& files = logic->LastSummary().files;
    ASSERT_EQ(files.size(), 4u);
    const auto text = [](const std::filesystem::path& path) { return platform::PathToStoredText(path); };
    // The run's reason, in the window's language.
    const std::string wrongReason = "Jww の図形ファイルではありません（ファイルの先頭のバイトが違います）";
    EXPECT_EQ(files[1].target, std::filesystem::path(outFolder + "again.jws"));
    EXPECT_FALSE(files[1].backup.empty());
    struct Expected {
        std::string path;
        std::string mark;
        std::string detail;
        bool failed;
    };
    const Expected expected[] = {
        {good, "○", "変換しました：" + text(files[0].target), false},
        {again, "○",
         "変換しました：" + text(files[1].target) + "（前のファイルは " + text(files[1].backup) + " として残しました）",
         false},
        {wrong, "×", "失敗：" + wrongReason, true},
        {notes, "－", "対象外：拡張子が .jws でも .jwk でもありません", false},
    };
    for (std::size_t i = 0; i < window->list.size(); ++i) {
        const auto& entry = window->list[i];
        EXPECT_EQ(entry.path, expected[i].path) << "the entry keeps its path alone";
        EXPECT_EQ(entry.mark, expected[i].mark) << expected[i].path;
        EXPECT_EQ(entry.detail, expected[i].detail) << expected[i].path;
        EXPECT_EQ(entry.failed, expected[i].failed) << expected[i].path;
    }
    EXPECT_EQ(window->status, "変換完了(2) 失敗(1) 対象外(1)");
    ASSERT_EQ(window->messages.size(), 1u);
    EXPECT_EQ(window->messages[0].caption, "変換結果");
    EXPECT_EQ(window->messages[0].text, "1 個のファイルを変換できませんでした。\n\n" + wrong + "：" + wrongReason);
    EXPECT_GT(window->IndexOf("ShowMessage"), window->IndexOf("HideProgressWindow")) << "after the run";
}

// Under another language the marks, the tooltips, the box and the counts after the fixed status
// text are English; "変換完了(n)" is the window's own in every language.
TEST_F(MainWindowOutcome, AnEnglishWindowTellsWhatBecameOfEachFileInEnglish) {
    Restart(Language::English);
    StartWithTypedDestination();
    const std::string good = Figure("good.jws");
    const std::string wrong = Text("wrong.jws", "not a figure");
    window->Append(good);
    window->Append(wrong);
    window->Append(Text("notes.txt"));

    logic->ConvertAll();

    const std::string reason = "not a Jww figure file (its first bytes are not those of one)";
    ASSERT_EQ(window->list.size(), 3u);
    EXPECT_EQ(window->list[0].mark, "+");
    EXPECT_EQ(window->list[1].mark, "x");
    EXPECT_EQ(window->list[1].detail, "failed: " + reason);
    EXPECT_EQ(window->list[2].detail, "skipped: the extension is neither .jws nor .jwk");
    EXPECT_EQ(window->status, "変換完了(1) failed(1) skipped(1)");
    ASSERT_EQ(window->messages.size(), 1u);
    EXPECT_EQ(window->messages[0].caption, "Conversion result");
    EXPECT_EQ(window->messages[0].text, "1 file could not be converted.\n\n" + wrong + ": " + reason);
}

TEST(ListEntryText, TheMarkComesBeforeThePathAndAnEntryWithoutOneShowsThePathAlone) {
    EXPECT_EQ(ListEntryText("/in/a.jws", "○"), "○ /in/a.jws");
    EXPECT_EQ(ListEntryText("/in/a.jws", ""), "/in/a.jws");
}

TEST_F(MainWindowOutcome, FailureBoxNamesTwentyFilesThenHowManyMore) {
    StartWithTypedDestination();
    window->Append(Figure("good.jws"));
    std::vector<std::string> failures;
    for (int i = 0; i < 25; ++i) {
        failures.push_back(Text((i < 10 ? "0" : "") + std::to_string(i) + ".jws", "not a figure"));
        window->Append(failures.back());
    }

    logic->ConvertAll();

    EXPECT_EQ(window->status, "変換完了(1) 失敗(25)");
    ASSERT_EQ(window->messages.size(), 1u);
    const std::string& text = window->messages[0].text;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 23u) << text;  // heading, blank line, twenty files, the rest
    EXPECT_EQ(lines.front(), "25 個のファイルを変換できませんでした。");
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(lines[i + 2].rfind(failures[i] + "：", 0), 0u) << lines[i + 2];
    EXPECT_EQ(lines.back(), "ほか 5 個のファイル");
    EXPECT_EQ(text.find(failures[20]), std::string::npos);
}

TEST_F(MainWindowOutcome, NoFailureBoxWithoutFailuresNorInCommandLineMode) {
    StartWithTypedDestination();
    window->Append(Figure("good.jws"));
    window->Append(Text("notes.txt"));  // passed over by its name: not a failure
    logic->ConvertAll();
    EXPECT_EQ(window->CountOf("ShowMessage"), 0);

    // Stopped after a failure: the failure is still named.
    window->list.clear();
    window->Append(Text("wrong.jws", "not a figure"));
    window->Append(Figure("later.jws"));
    window->onMessages = [&] { logic->OnStopRequested(); };
    logic->ConvertAll();
    EXPECT_EQ(window->status, "変換を中断しました(ESC)");
    EXPECT_EQ(window->CountOf("ShowMessage"), 1);

    Restart();
    SaveTypedDestination();
    EXPECT_FALSE(logic->Start({Text("bad.jws", "not a figure")}));
    EXPECT_EQ(window->status, "変換完了(0) 失敗(1)");
    EXPECT_EQ(window->CountOf("ShowMessage"), 0) << "nobody may be there to close it";
    EXPECT_EQ(logic->CommandLineExitStatus(), MainWindowLogic::kExitNotAllConverted);
}

// Marks stay on the entries they describe until the next run takes them away: added files come
// unmarked, a new run starts from a list without marks.
TEST_F(MainWindowOutcome, ANewRunClearsTheMarksAndAddedFilesComeUnmarked) {
    StartWithTypedDestination();
    window->Append(Figure("a.jws"));
    window->Append(Text("wrong.jws", "not a figure"));
    logic->ConvertAll();
    const std::string added = Figure("added.jws");
    logic->OnFilesDropped({added});
    ASSERT_EQ(window->list.size(), 3u);
    EXPECT_EQ(window->list[0].mark, "○");
    EXPECT_EQ(window->list[1].mark, "×");
    EXPECT_TRUE(window->list[2].mark.empty());

    WriteFigure(Scratch("in/wrong.jws"));  // mended
    std::vector<std::string> marksDuringFirstFile;
    window->onMessages = [&] {
        if (!marksDuringFirstFile.empty()) return;
        for (const auto& entry : window->list) marksDuringFirstFile.push_back(entry.mark);
    };
    logic->ConvertAll();
    EXPECT_EQ(marksDuringFirstFile, (std::vector<std::string>{"", "", ""}));
    // The first file's result is there already: left as it was.
    EXPECT_EQ((std::vector<std::string>{window->list[0].mark, window->list[1].mark, window->list[2].mark}),
              (std::vector<std::string>{"＝", "○", "○"}));
    for (const auto& entry : window->list) EXPECT_FALSE(entry.failed) << entry.path;
    EXPECT_EQ(window->CountOf("ShowMessage"), 1) << "only the first run had a failure";
}

TEST_F(MainWindowOutcome, AnEntryRemovedDuringItsConversionLeavesNoMarkOnAnother) {
    StartWithTypedDestination();
    const std::string a = Figure("a.jws");
    const std::string b = Figure("b.jws");
    const std::string c = Figure("c.jws");
    for (const std::string& path : {a, b, c}) window->Append(path);
    window->onMessages = [&] {
        if (window->list.size() == 3) window->list.erase(window->list.begin());
    };

    logic->ConvertAll();

    // a was converted but is gone; b slid into its place unconverted; the run went on with c.
    ASSERT_EQ(window->Paths(), (std::vector<std::string>{b, c}));
    EXPECT_TRUE(window->list[0].mark.empty());
    EXPECT_FALSE(std::filesystem::exists(outFolder + "b.jws"));
    EXPECT_EQ(window->list[1].mark, "○");
}

}  // namespace
}  // namespace morvane::testing
