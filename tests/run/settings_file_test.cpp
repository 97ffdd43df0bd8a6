/*
 * Exercises the round trip between a Settings value and its small text file: tables of file texts
 * are loaded and compared with expected settings, and saved settings are compared byte for byte
 * with the thirteen lines they should give. The file has no keys, so a value is known only by its
 * line number, and the load and save tests together pin that order. Other tests put something
 * awkward under the file's name (nothing, a read-only file, a folder, a link, a pipe) and check
 * both the returned bool and what is left on disk. Cases that could hang the program or need a
 * lowered resource limit run in a child process, whose exit code carries the verdict.
 */
#include "run/settings_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "support/non_regular_files.h"
#endif

#include "platform/platform.h"
#include "support/scratch_folder.h"

namespace morvane {

// GoogleTest finds this by argument-dependent lookup when an EXPECT_EQ on Settings fails, so it
// has to stay in the namespace of Settings; inside the unnamed namespace below it would not be
// found and failures would print raw bytes. A destination that is not chosen prints as -1.
void PrintTo(const Settings& s, std::ostream* out) {
    const auto bounds = [out](const WindowBounds& b) {
        *out << "(" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << ")";
    };
    *out << "main ";
    bounds(s.mainWindow);
    *out << ", progress ";
    bounds(s.progressWindow);
    *out << ", destination " << (s.destination ? static_cast<int>(*s.destination) : -1) << ", typed \""
         << platform::PathToStoredText(s.typedFolder) << "\", add dialog \""
         << platform::PathToStoredText(s.addDialogFolder) << "\" filter " << s.addDialogFilter;
}

namespace {

using testing::ReadAll;
using testing::ScratchFolder;
using testing::WriteText;

// Handed to LoadSettings as the fallback for the Add dialog's folder. The tests only compare it as
// a path and never create it.
const std::filesystem::path kExe = "/opt/morvane/";

// The settings a load gives when the file has no say: the defaults, the Add dialog in kExe.
Settings Defaults() {
    Settings settings;
    settings.addDialogFolder = kExe;
    return settings;
}

std::string FileText(const std::filesystem::path& file) {
    const auto bytes = ReadAll(file);
    return std::string(bytes.begin(), bytes.end());
}

// A false return still resets the whole value: the settings are filled with leftovers first, so a
// load that merely returned early would fail the comparison.
TEST(SettingsFile, MissingFileGivesTheDefaultsOverWhatWasThere) {
    ScratchFolder dir;
    Settings settings;
    settings.destination = Destination::SourceFolder;
    settings.typedFolder = "/left/over";
    EXPECT_FALSE(LoadSettings(dir / "morvane.dat", kExe, settings)) << "nothing was saved";
    EXPECT_EQ(settings, Defaults());
}

// One file text and the way its result differs from Defaults(). A field the function leaves alone
// is expected to keep its default.
struct LoadCase {
    const char* what;
    std::string file;
    std::function<void(Settings&)> expected;  // applied to the defaults
};

TEST(SettingsFile, LinesAreAppliedInOrderByTheirPosition) {
    const std::string bounds = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n";
    // A file with the bounds and the four choice lines: lines 11 to 13 read as empty texts.
    const auto tenLines = [](std::optional<Destination> destination) {
        // The destination is captured by value because the returned function runs later, in the
        // loop, when the parameter is gone.
        return [destination](Settings& s) {
            s.mainWindow.left = 1;
            s.mainWindow.top = 2;
            s.progressWindow = {3, 4, 5, 6};
            s.destination = destination;
            // Once a file was read, a missing line counts as empty and does not fall back to the
            // default: the Add folder becomes empty instead of kExe, and the filter 0 instead of
            // 1.
            s.addDialogFolder.clear();
            s.addDialogFilter = 0;
        };
    };
    const LoadCase cases[] = {
        {"six lines keep the bounds and leave no destination chosen", "10\r\n20\r\n30\r\n40\r\n50\r\n60\r\n",
         [](Settings& s) {
             s.mainWindow.left = 10;
             s.mainWindow.top = 20;
             s.progressWindow = {30, 40, 50, 60};
             s.destination.reset();
             s.addDialogFolder.clear();
             s.addDialogFilter = 0;
         }},
        {"the last true choice line wins", bounds + "0\r\n1\r\n0\r\n1\r\n", tenLines(Destination::TypedFolder)},
        {"a later true line unchecks an earlier one", bounds + "1\r\n1\r\n0\r\n0\r\n",
         tenLines(Destination::Documents)},
        {"blanks around a true word are ignored", bounds + " true \r\n0\r\n0\r\n0\r\n", tenLines(Destination::Desktop)},
        {"words that are not true uncheck", bounds + "yes\r\nno\r\n\r\n\r\n", tenLines(std::nullopt)},
        {"a number followed by blanks or letters reads as 0", "192 \r\n107\r\nabc\r\n",
         [](Settings& s) {
             s.mainWindow.left = 0;
             s.progressWindow = {0, 0, 0, 0};
             s.destination.reset();
             s.addDialogFolder.clear();
             s.addDialogFilter = 0;
         }},
        {"LF and a lone CR end lines too", "1\n2\r3\r\n4\n5\n6\n0\n0\n1\n0\n/typed\n/add/\n3",
         [&](Settings& s) {
             // The third choice line is the 1, hence SourceFolder. CR LF after the 3 must count as
             // one line end, or every later value would move down a line; the final 3 has no line
             // end and is still read.
             tenLines(Destination::SourceFolder)(s);
             s.typedFolder = "/typed";
             s.addDialogFolder = "/add/";
             s.addDialogFilter = 3;
         }},
    };
    for (const LoadCase& c : cases) {
        ScratchFolder dir;
        WriteText(dir / "morvane.dat", c.file);
        Settings loaded;
        EXPECT_TRUE(LoadSettings(dir / "morvane.dat", kExe, loaded)) << c.what;
        Settings expected = Defaults();
        c.expected(expected);
        EXPECT_EQ(loaded, expected) << c.what;
    }
}

// Choice() turns the absent destination into TypedFolder and carries the typed path along, so
// callers of Choice() get a usable kind even after a file with four false lines.
TEST(SettingsFile, ANoneCheckedFileMeansTheTypedFolder) {
    Settings settings;
    settings.destination.reset();
    settings.typedFolder = "/out/";
    EXPECT_EQ(settings.Choice().kind, Destination::TypedFolder);
    EXPECT_EQ(settings.Choice().typedFolder, "/out/");
}

TEST(SettingsFile, SavedFileIsThirteenCrLfLinesAndReadsBack) {
    ScratchFolder dir;
    Settings settings;
    settings.mainWindow.left = -20;
    settings.progressWindow.height = 300;
    settings.destination = Destination::TypedFolder;
    settings.typedFolder = "/data/out/";
#ifdef _WIN32
    // Windows names are UTF-16; the file holds them as UTF-8.
    settings.addDialogFolder = std::filesystem::path(u8"/fig/図形/");
    const std::string storedFolder = "/fig/\xE5\x9B\xB3\xE5\xBD\xA2/";
#else
    // Not UTF-8: paths are kept as the bytes they are.
    settings.addDialogFolder = std::string("/fig/\x90\x7D\x8C\x60/");
    const std::string storedFolder = "/fig/\x90\x7D\x8C\x60/";
#endif
    settings.addDialogFilter = 2;
    ASSERT_TRUE(SaveSettings(dir / "morvane.dat", settings));

    EXPECT_EQ(
        FileText(dir / "morvane.dat"),
        "-20\r\n107\r\n194\r\n107\r\n416\r\n300\r\n0\r\n0\r\n0\r\n1\r\n/data/out/\r\n" + storedFolder + "\r\n2\r\n");
    Settings back;
    LoadSettings(dir / "morvane.dat", kExe, back);
    back.mainWindow.width = settings.mainWindow.width;  // the main window's size is not stored
    back.mainWindow.height = settings.mainWindow.height;
    EXPECT_EQ(back, settings);
}

TEST(SettingsFile, NoChoiceIsSavedAsFourFalseLines) {
    ScratchFolder dir;
    Settings settings;
    settings.destination.reset();
    ASSERT_TRUE(SaveSettings(dir / "morvane.dat", settings));
    EXPECT_EQ(FileText(dir / "morvane.dat"),
              "192\r\n107\r\n194\r\n107\r\n416\r\n219\r\n0\r\n0\r\n0\r\n0\r\n\r\n\r\n1\r\n");
}

// On POSIX systems a rename over a file needs write permission on the folder, not on the file, so
// the read-only mode alone would not stop a replacement; SaveSettings has to refuse by itself. The
// list of names also shows that no temporary file stays behind.
TEST(SettingsFile, ReadOnlyFileIsNotReplaced) {
    ScratchFolder dir;
    WriteText(dir / "morvane.dat", "old\r\n");
    const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::group_read;
    std::filesystem::permissions(dir / "morvane.dat", readOnly);
    const auto kept = std::filesystem::status(dir / "morvane.dat").permissions();  // as the system keeps them
    EXPECT_FALSE(SaveSettings(dir / "morvane.dat", Settings{}));
    EXPECT_EQ(FileText(dir / "morvane.dat"), "old\r\n");
    EXPECT_EQ(std::filesystem::status(dir / "morvane.dat").permissions(), kept);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"morvane.dat"}));
    std::filesystem::permissions(dir / "morvane.dat", std::filesystem::perms::owner_all);
}

TEST(SettingsFile, AFolderUnderTheNameIsNeitherReadNorReplaced) {
    ScratchFolder dir;
    std::filesystem::create_directory(dir / "morvane.dat");
    Settings settings;
    EXPECT_FALSE(LoadSettings(dir / "morvane.dat", kExe, settings));
    EXPECT_EQ(settings, Defaults());
    EXPECT_FALSE(SaveSettings(dir / "morvane.dat", Settings{}));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "morvane.dat"));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"morvane.dat"}));
}

#ifndef _WIN32
// The link's text is relative to the config folder, so it leads to dotfiles/morvane.dat. Renaming
// a new file over the link would break the user's setup, so the link must still be one afterwards,
// and the folder it leads to must hold just the one file.
TEST(SettingsFile, ALinkedFileIsSavedWhereTheLinkLeads) {
    ScratchFolder dir;
    WriteText(dir / "dotfiles" / "morvane.dat", "old\r\n");
    std::filesystem::create_directory(dir / "config");
    std::filesystem::create_symlink("../dotfiles/morvane.dat", dir / "config" / "morvane.dat");
    Settings settings;
    settings.typedFolder = "/out/";
    ASSERT_TRUE(SaveSettings(dir / "config" / "morvane.dat", settings));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "config" / "morvane.dat"));
    Settings back;
    LoadSettings(dir / "config" / "morvane.dat", kExe, back);
    EXPECT_EQ(back.typedFolder, "/out/");
    EXPECT_EQ(testing::Snapshot(dir / "dotfiles").size(), 1u);
}

// A named pipe would hold an ordinary open forever: in a child with an alarm.
TEST(SettingsFileDeathTest, ANamedPipeUnderTheNameNeverHoldsTheProgram) {
    ScratchFolder dir;
    ASSERT_TRUE(testing::MakeNamedPipe(dir / "morvane.dat"));
    const auto loadAndSave = [&dir] {
        // If an open blocks, SIGALRM ends the child after ten seconds; death by a signal is not
        // exit code 0, so the test fails instead of hanging.
        alarm(10);
        Settings settings;
        LoadSettings(dir / "morvane.dat", kExe, settings);
        // Exit code 0 needs both halves: the load gave the defaults and the save was refused. The
        // save is tried only if the first holds.
        _exit(settings == Defaults() && !SaveSettings(dir / "morvane.dat", Settings{}) ? 0 : 1);
    };
    EXPECT_EXIT(loadAndSave(), ::testing::ExitedWithCode(0), "");
}

// In a child: a file size limit makes the write fail part way, as a full disk does.
TEST(SettingsFileDeathTest, FailedSaveKeepsThePreviousFileAndLeavesNoTemporary) {
    ScratchFolder dir;
    WriteText(dir / "morvane.dat", "old\r\n");
    const auto saveUnderLimit = [&dir] {
        // Going over the limit raises SIGXFSZ, which would end the child by default. With it
        // ignored, the write returns an error that SaveSettings can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Default settings take 49 bytes: six bounds lines of 5, four choice lines of 3, two empty
        // lines of 2 and a last line of 3. A limit of 20 therefore stops the write after the
        // fourth line. It applies to the child alone, and the parent checks the folder afterwards.
        const rlimit limit{20, 20};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The code is inverted: a save that claims success under the limit is the failure, so it
        // exits with 1.
        _exit(SaveSettings(dir / "morvane.dat", Settings{}) ? 1 : 0);
    };
    EXPECT_EXIT(saveUnderLimit(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(FileText(dir / "morvane.dat"), "old\r\n");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"morvane.dat"}));
}
#endif

// Two folder levels are missing here, config and morvane below it, so creating only the last one
// would not be enough.
TEST(SettingsFile, SaveCreatesTheConfigFolder) {
    ScratchFolder dir;
    const std::filesystem::path file = dir / "config" / "morvane" / "morvane.dat";
    EXPECT_TRUE(SaveSettings(file, Settings{}));
    Settings back;
    LoadSettings(file, kExe, back);
    EXPECT_EQ(back.mainWindow, kDefaultMainWindowBounds);
    EXPECT_EQ(testing::Snapshot(dir / "config").size(), 2u) << "the folder and the file, nothing else";
}

}  // namespace
}  // namespace morvane
