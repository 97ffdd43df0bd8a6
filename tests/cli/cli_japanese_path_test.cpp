// morvane-cli given Japanese folder and file names on its command line. On Windows they reach it
// only through the UTF-16 command line (the narrow one holds what the ANSI code page can spell,
// which on a Western system is none of them); on Linux as UTF-8 bytes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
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

// Into a file or a pipe the report is written as cmd writes there: in the console's code page
// (Shift-JIS under code page 932), in UTF-8 with --utf8; a JSON document then in ASCII, every
// other character escaped, so that no name is lost. On Linux it is UTF-8 throughout.
TEST_F(CliJapanesePath, RedirectedOutputIsInTheConsoleCodePageOrUtf8) {
    const std::vector<std::string> names{"図形", "出力"};
#ifdef _WIN32
    const UINT codePage = GetConsoleOutputCP() != 0 ? GetConsoleOutputCP() : GetACP();
    if (codePage != 932) GTEST_SKIP() << "the tests run under the Japanese code page 932, not " << codePage;
    const std::vector<std::string> inCodePage{"\x90\x7D\x8C\x60", "\x8F\x6F\x97\xCD"};
#else
    const std::vector<std::string>& inCodePage = names;
#endif
    const std::vector<std::string> args{"-d", "出力", "図形/扉.jws"};
    const auto written = RunCli(kCli, dir.path(), args);
    EXPECT_EQ(written.exitStatus, 0) << written.err;
    fs::remove(dir / u8"出力" / u8"扉.jws");
    std::vector<std::string> utf8Args{"--utf8"};
    utf8Args.insert(utf8Args.end(), args.begin(), args.end());
    const auto inUtf8 = RunCli(kCli, dir.path(), utf8Args);
    EXPECT_EQ(inUtf8.exitStatus, 0) << inUtf8.err;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_THAT(written.outBytes, HasSubstr(inCodePage[i])) << names[i];
        EXPECT_THAT(inUtf8.outBytes, HasSubstr(names[i]));
    }
    std::vector<std::string> jsonArgs{"--json", "-n"};
    jsonArgs.insert(jsonArgs.end(), args.begin(), args.end());
    const auto json = RunCli(kCli, dir.path(), jsonArgs);
    EXPECT_EQ(json.exitStatus, 0) << json.err;
#ifdef _WIN32
    EXPECT_TRUE(std::all_of(json.outBytes.begin(), json.outBytes.end(), [](char c) { return (c & 0x80) == 0; }))
        << json.outBytes;
#endif
    std::string source = nlohmann::json::parse(json.outBytes)["files"][0]["source"];
    std::replace(source.begin(), source.end(), '\\', '/');
    EXPECT_EQ(source, "図形/扉.jws");
}

}  // namespace
}  // namespace morvane
