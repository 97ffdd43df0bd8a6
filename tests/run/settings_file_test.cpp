#include "run/settings_file.h"

#include <gtest/gtest.h>

#include "common/atomic_file_output.h"

#include "support/scratch_folder.h"

namespace morvane {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;
using testing::WriteText;

const std::filesystem::path kExe = "/opt/morvane/";

Settings Load(const std::filesystem::path& file) {
    Settings settings;
    LoadSettings(file, kExe, settings);
    return settings;
}

TEST(SettingsFile, MissingFileGivesTheDefaults) {
    ScratchFolder dir;
    Settings settings;
    settings.destinationChecks = {false, false, true, false};
    settings.typedFolder = "/left/over";
    LoadSettings(dir / "morvane.dat", kExe, settings);
    const Settings defaults;
    EXPECT_EQ(settings.mainLeft, 192);
    EXPECT_EQ(settings.mainTop, 107);
    EXPECT_EQ(settings.progressLeft, 194);
    EXPECT_EQ(settings.progressTop, 107);
    EXPECT_EQ(settings.progressWidth, 416);
    EXPECT_EQ(settings.progressHeight, 219);
    EXPECT_EQ(settings.destinationChecks, defaults.destinationChecks);
    EXPECT_EQ(settings.Choice().kind, Destination::Desktop);
    EXPECT_TRUE(settings.typedFolder.empty());
    EXPECT_EQ(settings.addDialogFolder, kExe);
    EXPECT_EQ(settings.addDialogFilter, 1);
}

TEST(SettingsFile, SavedFileIsThirteenCrLfLinesAndReadsBack) {
    ScratchFolder dir;
    Settings settings;
    settings.mainLeft = -20;
    settings.progressHeight = 300;
    settings.destinationChecks = {false, false, false, true};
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

    const auto bytes = ReadAll(dir / "morvane.dat");
    EXPECT_EQ(
        std::string(bytes.begin(), bytes.end()),
        "-20\r\n107\r\n194\r\n107\r\n416\r\n300\r\n0\r\n0\r\n0\r\n1\r\n/data/out/\r\n" + storedFolder + "\r\n2\r\n");
    const Settings back = Load(dir / "morvane.dat");
    EXPECT_EQ(back.mainLeft, -20);
    EXPECT_EQ(back.progressHeight, 300);
    EXPECT_EQ(back.Choice().kind, Destination::TypedFolder);
    EXPECT_EQ(back.typedFolder, settings.typedFolder);
    EXPECT_EQ(back.addDialogFolder.native(), settings.addDialogFolder.native());
    EXPECT_EQ(back.addDialogFilter, 2);
}

TEST(SettingsFile, SixLinesKeepBoundsAndLeaveNoDestinationChosen) {
    ScratchFolder dir;
    WriteText(dir / "morvane.dat", "10\r\n20\r\n30\r\n40\r\n50\r\n60\r\n");
    const Settings s = Load(dir / "morvane.dat");
    EXPECT_EQ(s.mainLeft, 10);
    EXPECT_EQ(s.progressHeight, 60);
    EXPECT_EQ(s.destinationChecks, (std::array<bool, 4>{false, false, false, false}));
    EXPECT_EQ(s.Choice().kind, Destination::TypedFolder);  // treated as the typed folder
    EXPECT_TRUE(s.typedFolder.empty());
    EXPECT_TRUE(s.addDialogFolder.empty());
    EXPECT_EQ(s.addDialogFilter, 0);
}

struct ChecksCase {
    const char* lines;  // lines 7 to 10
    std::array<bool, 4> checks;
};

TEST(SettingsFile, RadioLinesActAsOneGroupAndTheLastTrueWins) {
    const ChecksCase cases[] = {
        {"0\r\n1\r\n0\r\n1\r\n", {false, false, false, true}},
        {"1\r\n1\r\n0\r\n0\r\n", {false, true, false, false}},
        {" true \r\n0\r\n0\r\n0\r\n", {true, false, false, false}},
        {"0\r\n0\r\n1\r\n0\r\n", {false, false, true, false}},
        {"yes\r\nno\r\n\r\n\r\n", {false, false, false, false}},
    };
    for (const auto& c : cases) {
        ScratchFolder dir;
        WriteText(dir / "morvane.dat", std::string("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n") + c.lines);
        EXPECT_EQ(Load(dir / "morvane.dat").destinationChecks, c.checks) << c.lines;
    }
}

TEST(SettingsFile, NumbersFollowedByBlanksReadAsZero) {
    ScratchFolder dir;
    WriteText(dir / "morvane.dat", "192 \r\n107\r\nabc\r\n");
    const Settings s = Load(dir / "morvane.dat");
    EXPECT_EQ(s.mainLeft, 0);
    EXPECT_EQ(s.mainTop, 107);
    EXPECT_EQ(s.progressLeft, 0);
}

TEST(SettingsFile, LinesEndedByLfOrCrAloneAreReadToo) {
    ScratchFolder dir;
    WriteText(dir / "morvane.dat", "1\n2\r3\r\n4\n5\n6\n0\n0\n1\n0\n/typed\n/add/\n3");
    const Settings s = Load(dir / "morvane.dat");
    EXPECT_EQ(s.mainLeft, 1);
    EXPECT_EQ(s.mainTop, 2);
    EXPECT_EQ(s.progressLeft, 3);
    EXPECT_EQ(s.Choice().kind, Destination::SourceFolder);
    EXPECT_EQ(s.typedFolder, "/typed");
    EXPECT_EQ(s.addDialogFolder, "/add/");
    EXPECT_EQ(s.addDialogFilter, 3);
}

TEST(SettingsFile, FailedSaveKeepsThePreviousFile) {
    ScratchFolder dir;
    WriteText(dir / "morvane.dat", "old\r\n");
    // The temporary name is taken by a folder, so nothing can be written.
    std::filesystem::create_directory(dir / "morvane.dat.new");
    EXPECT_FALSE(SaveSettings(dir / "morvane.dat", Settings{}));
    const auto bytes = ReadAll(dir / "morvane.dat");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old\r\n");
}

TEST(SettingsFile, ReadOnlyFileIsNotReplaced) {
    ScratchFolder dir;
    WriteText(dir / "morvane.dat", "old\r\n");
    const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::group_read;
    std::filesystem::permissions(dir / "morvane.dat", readOnly);
    EXPECT_FALSE(SaveSettings(dir / "morvane.dat", Settings{}));
    const auto bytes = ReadAll(dir / "morvane.dat");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old\r\n");
    EXPECT_TRUE(IsReadOnlyFile(dir / "morvane.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir / "morvane.dat.new"));
    std::filesystem::permissions(dir / "morvane.dat", std::filesystem::perms::owner_all);
}

TEST(SettingsFile, SaveCreatesTheConfigFolder) {
    ScratchFolder dir;
    EXPECT_TRUE(SaveSettings(dir / "config" / "morvane" / "morvane.dat", Settings{}));
    EXPECT_EQ(Load(dir / "config" / "morvane" / "morvane.dat").mainLeft, 192);
    EXPECT_FALSE(std::filesystem::exists(dir / "config" / "morvane" / "morvane.dat.new"));
}

}  // namespace
}  // namespace morvane
