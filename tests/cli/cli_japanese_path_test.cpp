// morvane-cli given Japanese folder and file names on its command line. On Windows they reach it
// only through the UTF-16 command line (the narrow one holds what the ANSI code page can spell,
// which on a Western system is none of them); on Linux as UTF-8 bytes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"
#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::ReadAll;
using testing::RunCli;
using testing::ScratchFolder;
using ::testing::UnorderedElementsAre;
using testing::WriteAll;

const fs::path kCli = MORVANE_CLI;
const fs::path kExamples = MORVANE_EXAMPLES;

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(Utf8(entry.path().filename()));
    return names;
}

class CliJapanesePath : public ::testing::Test {
protected:
    void SetUp() override {
        WriteAll(dir / u8"図形" / u8"扉.jws", ReadAll(kExamples / "door-v600.jws"));
        WriteAll(dir / u8"図形" / u8"窓.jwk", ReadAll(kExamples / "window.jwk"));
        fs::create_directory(dir / u8"出力");
    }

    ScratchFolder dir;
};

TEST_F(CliJapanesePath, RelativeJapaneseArgumentsAreConvertedUnderTheirNames) {
    const auto result = RunCli(kCli, dir.path(), {"-d", "出力", "図形/扉.jws", "図形/窓.jwk"});
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_THAT(NamesIn(dir / u8"出力"), UnorderedElementsAre("扉.jws", "窓.JWS"));
    EXPECT_THAT(result.out, HasSubstr("1/2 converted 図形/扉.jws -> 出力/扉.jws"));
    EXPECT_THAT(result.out, HasSubstr("2/2 converted 図形/窓.jwk -> 出力/窓.JWS"));
    JwsFigure doc;
    EXPECT_THAT(doc.LoadFromFile(dir / u8"出力" / u8"窓.JWS"), testing::Succeeds());
}

TEST_F(CliJapanesePath, AbsoluteJapanesePathsAndTheBackupName) {
    const fs::path out = dir / u8"出力";
    const fs::path source = dir / u8"図形" / u8"扉.jws";
    WriteAll(out / u8"扉.jws", ReadAll(kExamples / "door-v420.jws"));  // an earlier result
    const auto result = RunCli(kCli, dir.path(), {"-d", Utf8(out), Utf8(source)});
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_THAT(NamesIn(out), UnorderedElementsAre("扉.jws", "扉._JWS"));
    EXPECT_EQ(ReadAll(out / u8"扉._JWS"), ReadAll(kExamples / "door-v420.jws"));
}

TEST_F(CliJapanesePath, MissingJapaneseFolderIsAUsageErrorNamingIt) {
    const auto result = RunCli(kCli, dir.path(), {"-d", "無い", "図形/扉.jws"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_THAT(result.err, HasSubstr("the folder 無い does not exist"));
}

}  // namespace
}  // namespace morvane
