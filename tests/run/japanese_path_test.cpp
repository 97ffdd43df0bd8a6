// Figures in Japanese folders and files: the run must find them and write its results and
// backups under the same Japanese names, on Linux (UTF-8 bytes) and on Windows (UTF-16 names,
// where the narrow system code page may not spell them at all).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "figures/example_figures.h"
#include "jww/jws_figure.h"
#include "recording_host.h"
#include "run/conversion_run.h"
#include "run/settings_file.h"
#include "run/status_texts.h"
#include "support/io_status_matchers.h"
#include "support/odd_second_time.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ReadAll;
using testing::RecordingHost;
using testing::ScratchFolder;
using ::testing::UnorderedElementsAre;
using testing::WriteAll;

// The names as the folder lists them: proves the file system holds the Japanese name itself.
std::vector<fs::path> NamesIn(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// Every entity of the figure at path carries curve attribute 1, and there are entities.
void ExpectStampedFigure(const fs::path& path) {
    JwsFigure doc;
    ASSERT_THAT(doc.LoadFromFile(path), testing::Succeeds());
    ASSERT_GT(doc.ElementCount(), 0);
    for (const auto& e : doc.lines) EXPECT_EQ(e.header.curveAttr, 1u);
    for (const auto& e : doc.arcs) EXPECT_EQ(e.header.curveAttr, 1u);
    for (const auto& e : doc.points) EXPECT_EQ(e.header.curveAttr, 1u);
    for (const auto& e : doc.texts) EXPECT_EQ(e.header.curveAttr, 1u);
}

class JapanesePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteAll(door_, examples::DoorFigureBytes(600));
        WriteAll(window_, examples::WindowJwkBytes());
        fs::create_directory(out_);
    }

    ScratchFolder dir;
    const fs::path figures_ = dir / u8"図形";
    const fs::path door_ = figures_ / u8"扉.jws";
    const fs::path window_ = figures_ / u8"窓.jwk";
    const fs::path out_ = dir / u8"出力 フォルダ";
    RecordingHost host;
    ConversionRun run;
};

TEST_F(JapanesePathTest, JwsAndJwkSourcesAreConvertedUnderTheirJapaneseNames) {
    host.entries = {door_, window_};
    ASSERT_TRUE(run.ConvertAll(host, {Destination::TypedFolder, out_}));

    EXPECT_TRUE(run.LastSummary().AllConverted());
    EXPECT_THAT(NamesIn(out_), UnorderedElementsAre(fs::path(u8"扉.jws"), fs::path(u8"窓.JWS")));
    ExpectStampedFigure(out_ / u8"扉.jws");
    ExpectStampedFigure(out_ / u8"窓.JWS");
    EXPECT_THAT(host.Statuses(),
                ElementsAre(ConvertStatusText(1, 2, door_), ConvertStatusText(2, 2, window_), "変換完了(2)"));
    // The status line shows the names in UTF-8, as typed, not in a code page that may lack them.
    EXPECT_THAT(host.Statuses().at(0), ::testing::AllOf(HasSubstr("図形"), HasSubstr("扉.jws")));
}

TEST_F(JapanesePathTest, ReplacedResultIsKeptUnderAJapaneseBackupNameWithItsDate) {
    WriteAll(out_ / u8"扉.jws", examples::DoorFigureBytes(420));  // an older result
    fs::last_write_time(out_ / u8"扉.jws", testing::OddSecondTime());
    const auto older = ReadAll(out_ / u8"扉.jws");
    const auto olderTime = fs::last_write_time(out_ / u8"扉.jws");
    host.entries = {door_};

    ASSERT_TRUE(run.ConvertAll(host, {Destination::TypedFolder, out_}));

    EXPECT_THAT(NamesIn(out_), UnorderedElementsAre(fs::path(u8"扉.jws"), fs::path(u8"扉._JWS")));
    EXPECT_EQ(ReadAll(out_ / u8"扉._JWS"), older);
    EXPECT_EQ(fs::last_write_time(out_ / u8"扉._JWS"), olderTime);
    EXPECT_EQ(run.LastSummary().files.at(0).backup, out_ / u8"扉._JWS");
    ExpectStampedFigure(out_ / u8"扉.jws");
}

TEST_F(JapanesePathTest, SourceInAJapaneseFolderIsItsOwnTarget) {
    const auto before = ReadAll(door_);
    host.entries = {door_};
    ASSERT_TRUE(run.ConvertAll(host, {Destination::SourceFolder, {}}));
    EXPECT_EQ(ReadAll(figures_ / u8"扉._JWS"), before);
    ExpectStampedFigure(door_);
}

TEST_F(JapanesePathTest, TypedJapaneseFolderSurvivesTheSettingsFile) {
    const fs::path file = dir / u8"設定" / "morvane.dat";
    Settings saved;
    saved.destination = Destination::TypedFolder;
    saved.typedFolder = out_;
    saved.addDialogFolder = figures_;
    ASSERT_TRUE(SaveSettings(file, saved));

    Settings loaded;
    LoadSettings(file, dir.path(), loaded);
    EXPECT_EQ(loaded.typedFolder, out_);
    EXPECT_EQ(loaded.addDialogFolder, figures_);

    host.entries = {door_};
    ASSERT_TRUE(run.ConvertAll(host, loaded.Choice()));
    ExpectStampedFigure(out_ / u8"扉.jws");
}

}  // namespace
}  // namespace morvane
