// What may enter the file list and how it leaves: drops, the Add dialog, the Delete button, and
// the folder chooser that fills the folder edit.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "window/add_dialog_state.h"
#include "window/list_entry_filter.h"
#include "window/path_text.h"
#include "window_logic_fixture.h"

namespace morvane::testing {
namespace {

using MainWindowList = WindowLogicTest;

TEST_F(MainWindowList, JapaneseFigureNamesAreAcceptedAsStoredTexts) {
    // The window's list and folder texts are stored texts: a dropped or typed Japanese name
    // must name the file itself, also where the narrow system code page cannot spell it.
    const std::filesystem::path door = scratch / "in" / u8"図形" / u8"扉.jws";
    // The file has to exist before the check: acceptance looks at the disk as well as at the
    // extension. The second name below has the right extension in the same folder but was never
    // written, so it is refused.
    WriteFigure(door);
    EXPECT_TRUE(IsAcceptedFigureFile(platform::PathToStoredText(door)));
    EXPECT_FALSE(IsAcceptedFigureFile(platform::PathToStoredText(door.parent_path() / u8"無い.jws")));
}

TEST_F(MainWindowList, DropKeepsExistingFigureFilesOfAnyCaseInTheOrderGiven) {
    logic->Start({});
    const std::string lower = Figure("a.jws");
    const std::string upper = Figure("B.JWK");
    const std::string mixed = Figure("c.JwS");
    const std::string text = Text("notes.txt", "x");
    // A folder whose own name ends in .jws must not enter the list as a figure file. It is empty,
    // so walking it adds nothing either.
    const std::string folder = MakeFolder(Scratch("in/folder.jws"));
    // The whole name is "jws" with no dot before it, so it has no extension and is refused
    // although the letters match.
    const std::string noExtension = Text("jws", "x");
    const std::string missing = Scratch("in/missing.jws");

    logic->OnFilesDropped({upper, text, lower, folder, "", missing, noExtension, mixed, upper});

    // Files dropped by themselves are neither sorted nor checked for repeats: B.JWK stays ahead of
    // a.jws and is listed twice because it was dropped twice.
    EXPECT_EQ(window->Paths(), (std::vector<std::string>{upper, lower, mixed, upper}));
}

TEST_F(MainWindowList, ADroppedFolderAddsItsFigureFilesAndThoseOfItsSubfoldersOnce) {
    logic->Start({});
    // b is written before a, so an order taken from creation would not pass for name order.
    const std::string b = Figure("lib/b.JWK");
    const std::string a = Figure("lib/a.jws");
    const std::string d = Figure("lib/sub/deeper/d.jws");
    const std::string c = Figure("lib/sub/c.Jws");
    Figure("lib/sub/c._JWS");  // a backup
    Text("lib/notes.txt");
    const std::string listed = Figure("lib/z.jws");
    // Listed before the drop, so that the walk over lib meets z.jws as an entry it has to leave
    // out.
    window->Append(listed);
#ifndef _WIN32
    // A link back to the folder itself must not make the walk endless.
    std::filesystem::create_directory_symlink(scratch / "in" / "lib", scratch / "in" / "lib" / "sub" / "loop");
#endif

    logic->OnFilesDropped({Scratch("in/lib"), a});

    // Compared as paths: the walk spells separators its own way on Windows.
    std::vector<std::filesystem::path> paths;
    for (const std::string& entry : window->Paths()) paths.push_back(std::filesystem::path(entry).lexically_normal());
    std::vector<std::filesystem::path> expected;
    // The leading entry is the one listed beforehand. The walk then gives a, b, sub/c and
    // sub/deeper/d, and the last a comes from the second dropped path, which is added although the
    // walk has just listed the same file.
    for (const std::string& entry : {listed, a, b, c, d, a})
        expected.push_back(std::filesystem::path(entry).lexically_normal());
    EXPECT_EQ(paths, expected)
        << "in name order, what is listed already left out; a file dropped by itself is listed again";
}

TEST_F(MainWindowList, FoldersOnTheCommandLineAreConvertedWithTheirFigureFiles) {
    // The settings must be on disk before Start, since no test code sets the window's destination
    // here. Without them the results would not be looked for in the right folder.
    SaveTypedDestination();
    Figure("lib/a.jws");
    Figure("lib/sub/b.jws");
    // Given arguments, Start converts before it returns, and returns false, so the results can be
    // checked straight away.
    EXPECT_FALSE(logic->Start({Scratch("in/lib")}));
    EXPECT_TRUE(IsStampedFigure(outFolder + "a.jws"));
    // b.jws lies in a subfolder of the source, yet its result goes directly into outFolder: the
    // folder tree is not rebuilt there.
    EXPECT_TRUE(IsStampedFigure(outFolder + "b.jws"));
}

TEST_F(MainWindowList, DeleteRemovesTheSelectedEntriesFromTheLastUp) {
    window->Append("first.jws", true);
    window->Append("second.jws");
    window->Append("third.jws", true);

    logic->OnRemoveSelected();

    EXPECT_EQ(window->Paths(), std::vector<std::string>{"second.jws"});
    // Each removal shifts the entries behind it down by one. With 0 removed first, "third.jws"
    // would move to index 1 and index 2 would lie past the end.
    EXPECT_EQ(window->removed, (std::vector<std::size_t>{2, 0}));

    // Delete on an empty list has to be harmless, as nothing is selected then.
    window->list.clear();
    logic->OnRemoveSelected();
    EXPECT_TRUE(window->list.empty());
}

TEST_F(MainWindowList, AddAppendsEveryChosenFileAndRemembersItsFolderAndFilter) {
    logic->Start({});
    window->Append("kept.jws");
    AddDialogRequest firstRequest;
    window->answerAdd = [&](const AddDialogRequest& request) {
        // Copied out because the request is a reference belonging to the call; the checks run
        // after OnAddFiles has returned.
        firstRequest = request;
        // Not tested again: the dialog itself insists on existing files.
        return AddDialogResult{{"/fig/b.jwk", "/fig/a.jws", "/fig/b.jwk"}, 2};
    };

    logic->OnAddFiles();

    // The chosen files go behind the existing entry in the dialog's order, and the repeated b.jwk
    // is kept, as with dropped files.
    EXPECT_EQ(window->Paths(), (std::vector<std::string>{"kept.jws", "/fig/b.jwk", "/fig/a.jws", "/fig/b.jwk"}));
    EXPECT_EQ(firstRequest.initialFolder, logic->ExeFolder());
    // Filter entries count from 1, so this is the first filter and the 2 answered above is the
    // second.
    EXPECT_EQ(firstRequest.filterIndex, 1);
    EXPECT_EQ(firstRequest.defaultExtension, "jwk");
    const std::vector<std::pair<std::string, std::string>> filters{{"JW_CAD 図形ファイル(*.jwk)", "*.jwk"},
                                                                   {"Jww図形ファイル(*.jws)", "*.jws"},
                                                                   {"JW 図形ファイル", "*jwk;*.jws"}};
    EXPECT_EQ(firstRequest.filters, filters);

    AddDialogRequest secondRequest;
    window->answerAdd = [&](const AddDialogRequest& request) {
        secondRequest = request;
        // No value stands for a cancelled dialog.
        return std::nullopt;
    };
    logic->OnAddFiles();
    // The folder comes from the files confirmed in the first dialog, "/fig/b.jwk" giving "/fig/"
    // with its separator kept.
    EXPECT_EQ(secondRequest.initialFolder, "/fig/");
    EXPECT_EQ(secondRequest.filterIndex, 2);
    EXPECT_EQ(window->list.size(), 4u) << "a cancelled dialog adds nothing";
}

// The settings file's filter entry, or the one a dialog tells, is used only when it is one of the
// three; otherwise the first.
TEST(AddDialogState, TheFilterEntryIsAlwaysOneOfTheFilters) {
    for (const std::int32_t kept : {-1, 0, 1, 2, 3, 4, 1000}) {
        AddDialogState state;
        state.filterIndex = kept;
        // Both ends of the range are tried: 1, 2 and 3 pass unchanged, while -1, 0, 4 and 1000
        // become 1.
        EXPECT_EQ(state.Request().filterIndex, kept >= 1 && kept <= 3 ? kept : 1) << kept;
        // The same number now arrives as the dialog's answer. The field itself is checked
        // afterwards, so Confirmed must store a corrected value and not leave that to the next
        // Request.
        state.Confirmed(AddDialogResult{{"/fig/a.jws"}, kept});
        EXPECT_EQ(state.filterIndex, kept >= 1 && kept <= 3 ? kept : 1) << kept;
    }
}

TEST_F(MainWindowList, BrowseOpensInTheTypedFolderElseTheExecutablesFolder) {
    logic->Start({});
    const std::string existing = MakeFolder(Scratch("dest"));
    struct Case {
        std::string typed;
        std::string expectedInitial;
    };
    // "gone" is never created, so a typed folder that does not exist is treated like an empty
    // text: the chooser opens in the executable's folder.
    const std::vector<Case> cases{
        {existing, existing}, {Scratch("gone"), logic->ExeFolder()}, {"", logic->ExeFolder()}};
    for (const Case& c : cases) {
        window->folderText = c.typed;
        std::string title;
        std::string initial;
        window->answerFolder = [&](const std::string& t, const std::string& i) {
            title = t;
            initial = i;
            return std::nullopt;
        };
        logic->OnBrowseDestination();
        EXPECT_EQ(title, "保存先フォルダを指定");
        EXPECT_EQ(initial, c.expectedInitial) << "typed: " << c.typed;
        // The typed text stays even where the chooser opened elsewhere, so the fallback folder
        // never leaks into the edit.
        EXPECT_EQ(window->folderText, c.typed) << "cancelling changes nothing";
    }
}

TEST_F(MainWindowList, BrowseFillsEditWithTheFolderAndOneTrailingSeparatorOnly) {
    logic->Start({});
    // The separator added is the platform's own ("\\" on Windows, where "/" counts as one too).
    const std::string added = std::string("/x/y") + static_cast<char>(std::filesystem::path::preferred_separator);
    for (const std::string& chosen : {std::string("/x/y"), std::string("/x/y/")}) {
        // Capturing the loop's string by reference is sound because the chooser is answered within
        // the same pass.
        window->answerFolder = [&](const std::string&, const std::string&) { return chosen; };
        logic->OnBrowseDestination();
        EXPECT_EQ(window->folderText, chosen.back() == '/' ? chosen : added);
    }
    // Filling the edit does not switch the destination to the typed folder.
    EXPECT_EQ(window->checked, Destination::Desktop) << "the choice is the user's";
}

TEST(PathText, FolderPartKeepsItsSeparatorAndTrailingSeparatorIsAddedOnce) {
    EXPECT_EQ(FolderPart("/in/b.jwk"), "/in/");
    // Without a separator there is no folder part, and the result is empty rather than the name.
    EXPECT_EQ(FolderPart("b.jwk"), "");
    EXPECT_EQ(FolderPart("/in/"), "/in/");
    EXPECT_EQ(WithTrailingSeparator("/out"),
              std::string("/out") + static_cast<char>(std::filesystem::path::preferred_separator));
    EXPECT_EQ(WithTrailingSeparator("/out/"), "/out/");
    // An empty text stays empty: a separator added to it would turn "no folder" into the root
    // folder.
    EXPECT_EQ(WithTrailingSeparator(""), "");
}

}  // namespace
}  // namespace morvane::testing
