// The real morvane.exe in command-line mode, as Explorer starts it for files dropped onto it: the
// accepted files go to the saved destination, the program closes by itself, and its exit status
// says whether every file was converted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "platform/platform.h"
#include "run/settings_file.h"
#include "support/figure_fixture.h"
#include "support/scratch_folder.h"
#include "window/main_window_logic.h"

namespace morvane::testing {
namespace {

namespace fs = std::filesystem;

class Win32CommandLine : public ::testing::Test {
protected:
    Win32CommandLine() {
        // A copy of the program, so that its settings file and TEMP folder live in the scratch folder.
        fs::create_directories(scratch / "bin");
        fs::copy_file(MORVANE_WIN32_PROGRAM, Program());
        out = MakeFolder(scratch / "out") + "\\";
        Settings settings;
        settings.destination = Destination::TypedFolder;
        settings.typedFolder = out;
        EXPECT_TRUE(SaveSettings(scratch / "bin" / "morvane.dat", settings));
    }
    fs::path Program() const { return scratch / "bin" / "morvane.exe"; }
    std::string Figure(const std::string& name) const {
        const fs::path path = scratch / "in" / fs::u8path(name);
        WriteFigure(path);
        return platform::PathToStoredText(path);
    }
    int Run(const std::vector<std::string>& arguments) const {
        return RunCli(Program(), scratch.path(), arguments).exitStatus;
    }

    ScratchFolder scratch;
    std::string out;
};

TEST_F(Win32CommandLine, ConvertsTheAcceptedFilesToTheSavedDestinationAndCloses) {
    const std::string figure = Figure("図形/扉.jws");
    EXPECT_EQ(Run({figure, WriteTextFile(scratch / "in" / "b.txt", "x"), (scratch / "in" / "c.jws").string()}),
              MainWindowLogic::kExitNotAllConverted);
    EXPECT_TRUE(IsStampedFigure(fs::u8path(out + "扉.jws")));
    EXPECT_FALSE(fs::exists(out + "c.jws"));
    EXPECT_FALSE(fs::exists(scratch / "bin" / "TEMP"));
    Settings saved;
    LoadSettings(scratch / "bin" / "morvane.dat", scratch / "bin", saved);
    EXPECT_EQ(saved.typedFolder, fs::path(out));

    // Again: the result is there already, so nothing is written and no backup made.
    const auto result = ReadAll(fs::u8path(out + "扉.jws"));
    EXPECT_EQ(Run({figure}), MainWindowLogic::kExitConverted);
    EXPECT_EQ(ReadAll(fs::u8path(out + "扉.jws")), result);
    EXPECT_FALSE(fs::exists(fs::u8path(out + "扉._JWS")));

    // A changed source: the first result is kept as the backup, the file itself.
    WriteAll(scratch / "in" / fs::u8path("図形/扉.jws"), examples::DoorFigureBytes(420));
    EXPECT_EQ(Run({figure}), MainWindowLogic::kExitConverted);
    EXPECT_EQ(ReadAll(fs::u8path(out + "扉._JWS")), result);
}

TEST_F(Win32CommandLine, ExitStatusTellsAFileThatIsNotAFigureAndExpandsWildcards) {
    Figure("a.jws");
    Figure("b.JWS");
    EXPECT_EQ(Run({"in\\*.jws"}), MainWindowLogic::kExitConverted);
    EXPECT_TRUE(IsStampedFigure(out + "a.jws"));
    EXPECT_TRUE(IsStampedFigure(out + "b.JWS"));

    WriteTextFile(scratch / "in" / "c.jws", "not a figure");
    EXPECT_EQ(Run({"in\\*.jws"}), MainWindowLogic::kExitNotAllConverted);
    EXPECT_EQ(Run({"in\\*.jwk"}), MainWindowLogic::kExitNotAllConverted);  // matches nothing: missing
}

}  // namespace
}  // namespace morvane::testing
