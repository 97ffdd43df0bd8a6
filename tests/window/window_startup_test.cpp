// Start-up and shut-down of the main window: the order of start-up, the command-line mode, the
// settings written at the close and read at the next start, the end of the session, and
// TempFolder's life.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "window_logic_fixture.h"

namespace morvane::testing {
namespace {

using MainWindowStartup = WindowLogicTest;

TEST_F(MainWindowStartup, CommandLineConvertsTheAcceptedArgumentsWithoutAskingAndCloses) {
    SaveTypedDestination();
    const std::string figure = Figure("a.jws");
    const std::string text = Text("b.txt", "x");

    // Only the first argument reaches the run: the others are a text file, a path this test writes
    // nothing to, an empty string and a folder whose name merely ends in .jws.
    EXPECT_FALSE(logic->Start({figure, text, Scratch("in/c.jws"), "", MakeFolder(Scratch("in/d.jws"))}));

    EXPECT_EQ(window->CountOf("AskYesNo"), 0);
    EXPECT_EQ(window->progressLines, std::vector<std::string>{figure});
    EXPECT_TRUE(IsStampedFigure(outFolder + "a.jws"));
    EXPECT_EQ(window->status, "変換完了(1)");
    // Closed by start-up itself, not through a close request the toolkit would deliver.
    EXPECT_EQ(window->CountOf("RequestClose"), 0);
    EXPECT_FALSE(window->progressVisible);
    EXPECT_TRUE(window->list.empty());
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
    EXPECT_FALSE(logic->DocumentsExist());
    EXPECT_FALSE(std::filesystem::exists(logic->TempFolder()));
}

TEST_F(MainWindowStartup, CommandLineExitStatusSaysWhetherEveryArgumentWasConverted) {
    SaveTypedDestination();
    const std::string figure = Figure("a.jws");
    // The ending gets this file past start-up, so its content is found out only when the run reads
    // it.
    const std::string notAFigure = WriteTextFile(scratch / "in" / "b.jws", "not a figure");
    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
    };
    // The same figure named twice still gives full success, while one bad argument beside a good
    // one is enough for the other status.
    const Case cases[] = {
        {{figure, figure}, MainWindowLogic::kExitConverted},
        {{figure, Scratch("in/missing.jws")}, MainWindowLogic::kExitNotAllConverted},  // dropped at start-up
        {{figure, notAFigure}, MainWindowLogic::kExitNotAllConverted},                 // skipped by the run
        {{Text("c.txt")}, MainWindowLogic::kExitNotAllConverted},                      // nothing to run
    };
    for (const Case& c : cases) {
        Restart();
        EXPECT_FALSE(logic->Start(c.arguments));
        // The summary outlives the close that start-up ends with.
        EXPECT_EQ(logic->LastSummary().files.size(), window->progressLines.size());
        // The summary's files alone do not settle this: a path dropped at start-up is not among
        // them, yet it must still change the status.
        EXPECT_EQ(logic->CommandLineExitStatus(), c.exitStatus) << c.arguments.back();
    }
}

// An argument was given, though no usable one, so start-up still closes the window. With no
// arguments at all it stays open, as the next test shows.
TEST_F(MainWindowStartup, CommandLineWithoutAcceptedArgumentClosesWithoutRun) {
    EXPECT_FALSE(logic->Start({Scratch("missing.jws")}));

    EXPECT_EQ(window->CountOf("ShowProgressWindow"), 0);
    EXPECT_FALSE(logic->DocumentsExist());
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
}

TEST_F(MainWindowStartup, WithoutArgumentsTheWindowStaysOpenWithAnEmptyList) {
    EXPECT_TRUE(logic->Start({}));

    EXPECT_EQ(window->CountOf("ShowProgressWindow"), 0);
    EXPECT_TRUE(window->list.empty());
    EXPECT_EQ(window->listHint, "ここに図形ファイルやフォルダをドロップ");
    EXPECT_TRUE(window->acceptsDrops);
    EXPECT_TRUE(logic->DocumentsExist());
    // ExeFolder is a string that ends with the platform's separator, while TempFolder is compared
    // below as a path without one.
    EXPECT_EQ(logic->ExeFolder(),
              (scratch / "bin").string() + static_cast<char>(std::filesystem::path::preferred_separator));
    EXPECT_TRUE(std::filesystem::is_directory(logic->TempFolder()));
    EXPECT_EQ(logic->TempFolder(), scratch / "bin" / "TEMP");
}

TEST_F(MainWindowStartup, StartSetsEverythingUpBeforeTheListAndTheRun) {
    SaveTypedDestination();
    // Starts false and is set only inside the hook, so the test also fails if the hook is not
    // called.
    bool readyDuringRun = false;
    window->onMessages = [&] {
        readyDuringRun = logic->DocumentsExist() && std::filesystem::is_directory(logic->TempFolder());
    };

    logic->Start({Figure("a.jws")});

    EXPECT_TRUE(readyDuringRun);
    const std::vector<std::string> order{"AcceptDroppedFiles", "MoveMainWindow",     "ListClear",
                                         "ListAppend",         "ShowProgressWindow", "HideProgressWindow"};
    // Checking neighbours is enough to fix the whole order, and it leaves room for other calls in
    // between.
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_LT(window->IndexOf(order[i - 1]), window->IndexOf(order[i])) << order[i - 1] << " before " << order[i];
    }
}

TEST_F(MainWindowStartup, SettingsWrittenAtCloseAreReadAtTheNextStart) {
    logic->Start({});
    window->checked = Destination::SourceFolder;
    window->folderText = "/typed/out/";
    window->mainBounds = {300, 200, 436, 300};
    window->progressBounds = {10, 20, 500, 250};
    // Confirming the dialog is what gives the settings a folder: picking /fig/x.jws with filter 3
    // here must make the dialog after the restart open with /fig/ and filter 3.
    window->answerAdd = [](const AddDialogRequest&) { return AddDialogResult{{"/fig/x.jws"}, 3}; };
    logic->OnAddFiles();
    logic->OnCloseButton();
    ASSERT_TRUE(closed);

    Restart();
    AddDialogRequest request;
    // This answer only records the request; returning no result adds no files, so the list stays
    // empty for the last check.
    window->answerAdd = [&](const AddDialogRequest& r) {
        request = r;
        return std::nullopt;
    };
    logic->Start({});
    logic->OnAddFiles();

    EXPECT_EQ(window->checked, Destination::SourceFolder);
    EXPECT_EQ(window->folderText, "/typed/out/");
    // For the main window only the position is compared; the progress window must get its width
    // and height back too.
    EXPECT_EQ(window->mainBounds.left, 300);
    EXPECT_EQ(window->mainBounds.top, 200);
    EXPECT_EQ(window->progressBounds.left, 10);
    EXPECT_EQ(window->progressBounds.top, 20);
    EXPECT_EQ(window->progressBounds.width, 500);
    EXPECT_EQ(window->progressBounds.height, 250);
    EXPECT_EQ(request.initialFolder, "/fig/");
    EXPECT_EQ(request.filterIndex, 3);
    EXPECT_TRUE(window->list.empty()) << "the list is never stored";
}

TEST_F(MainWindowStartup, WithoutSettingsFileTheDefaultsHoldAndAnUnusedAddDialogSavesNoFolder) {
    logic->Start({});
    EXPECT_EQ(window->checked, Destination::Desktop);
    EXPECT_EQ(window->folderText, "");
    EXPECT_EQ(window->mainBounds.left, 192);
    EXPECT_EQ(window->mainBounds.top, 107);
    // The program's own folder is the fallback of a start without a settings file. The close below
    // writes that file, so the second start no longer gets this fallback.
    EXPECT_EQ(logic->AddDialog().initialFolder, logic->ExeFolder());
    EXPECT_EQ(logic->AddDialog().filterIndex, 1);
    logic->OnCloseButton();

    Restart();
    logic->Start({});
    // The dialog was never confirmed, so it opens in the system's default folder next time.
    EXPECT_EQ(logic->AddDialog().initialFolder, "");
}

// A log-off or shut-down: the system ends the program when the window has heard of it.
TEST_F(MainWindowStartup, TheEndOfTheSessionClosesAsTheCloseBoxAndDuringARunEndsTheProgram) {
    StartWithTypedDestination();
    window->checked = Destination::SourceFolder;
    window->Append(Figure("a.jws"));
    logic->OnSessionEnd();
    EXPECT_TRUE(window->list.empty());
    EXPECT_FALSE(logic->DocumentsExist());
    Settings saved;
    LoadSettings(SettingsFile(), scratch / "bin", saved);
    EXPECT_EQ(saved.destination, Destination::SourceFolder);

    // During a run: no file is started after it, and nothing of the run is left behind.
    Restart();
    StartWithTypedDestination();
    for (const char* name : {"a.jws", "b.jws", "c.jws"}) window->Append(Figure(name));
    window->onMessages = [&] {
        if (window->progressLines.size() == 2) logic->OnSessionEnd();
    };
    EXPECT_EXIT(logic->ConvertAll(), ::testing::ExitedWithCode(MainWindowLogic::kExitSessionEnded), "");
#ifndef _WIN32
    // Windows runs the ending run in a new process of its own, with a scratch folder of its own.
    EXPECT_TRUE(IsStampedFigure(outFolder + "a.jws"));
    std::vector<std::string> left;
    for (const auto& file : std::filesystem::directory_iterator(outFolder)) left.push_back(file.path().string());
    EXPECT_EQ(left, std::vector<std::string>{outFolder + "a.jws"});
#endif
}

// In the command-line test the temp folder is gone after the close; here a single file inside it
// is enough to keep both.
TEST_F(MainWindowStartup, ATempFolderWithFilesInItIsLeftAtTheClose) {
    logic->Start({});
    WriteTextFile(scratch / "bin/TEMP/kept.txt", "x");
    logic->OnCloseButton();
    EXPECT_TRUE(std::filesystem::exists(scratch / "bin/TEMP/kept.txt"));
}

}  // namespace
}  // namespace morvane::testing
