// Two runs at once on the same files, as two windows in command-line mode (a file manager starts
// one per file), a command line and a window, or two users on a shared folder start them. Round
// after round, whichever run replaces a file first, the figure as it was ends up as the backup and the
// result as the target; the other run finds that result and reports the file unchanged; nothing
// of either run is left behind. Real processes, for a bounded number of rounds; nothing is timed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli_process.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::CliProcess;
using testing::ReadAll;
using testing::RunCli;
using testing::ScratchFolder;

const fs::path kCli = MORVANE_CLI;
const fs::path kExamples = MORVANE_EXAMPLES;

// Processes start slowly under Wine, and run slowly under the sanitizers: fewer rounds there.
#if defined(_WIN32)
constexpr int kRounds = 3;
constexpr int kLargeRounds = 1;
#elif defined(__SANITIZE_ADDRESS__)
constexpr int kRounds = 12;
constexpr int kLargeRounds = 1;
#else
constexpr int kRounds = 100;
constexpr int kLargeRounds = 3;
#endif

// What the two runs say of each source: its outcomes, in either order.
std::map<std::string, std::multiset<std::string>> Outcomes(const std::vector<testing::CliResult>& runs) {
    std::map<std::string, std::multiset<std::string>> outcomes;
    for (const testing::CliResult& run : runs) {
        const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
        if (report.is_discarded()) continue;
        for (const auto& file : report["files"]) {
            outcomes[fs::path(file["source"].get<std::string>()).filename().string()].insert(
                file["outcome"].get<std::string>());
        }
    }
    return outcomes;
}

// Where the rounds go: a folder in memory where the system has one, since they try how runs meet,
// not how fast the disk is.
fs::path InMemory() {
    std::error_code ec;
    return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

struct Figure {
    std::string source;                // in the folder given
    std::string target;                // the result's name
    std::vector<std::uint8_t> before;  // the figure as the runs find it
    std::vector<std::uint8_t> result;
};

// Each figure converted once on its own, for what the runs must leave.
std::vector<Figure> Figures(const std::vector<std::pair<std::string, fs::path>>& sources) {
    ScratchFolder reference(InMemory());
    std::vector<Figure> figures;
    for (const auto& [name, from] : sources) {
        fs::copy_file(from, reference / name);
        const std::string target =
            fs::path(name).extension() == ".jwk" ? fs::path(name).stem().string() + ".JWS" : name;
        figures.push_back({name, target, ReadAll(from), {}});
    }
    const auto converted = RunCli(kCli, reference.path(), {"-q", "--beside", "."});
    EXPECT_EQ(converted.exitStatus, 0) << converted.err;
    for (Figure& figure : figures) figure.result = ReadAll(reference / figure.target);
    return figures;
}

// Two runs of the arguments started together in folder, waited for.
std::vector<testing::CliResult> TwoAtOnce(const fs::path& folder, const std::vector<std::string>& args) {
    CliProcess first(kCli, folder, args);
    CliProcess second(kCli, folder, args);
    return {first.Wait(), second.Wait()};
}

// A figure of 300,000 entities (25 MB), whose conversion takes long enough for the other run to
// overtake it.
fs::path LargeFigure(const ScratchFolder& folder) {
    const auto made = RunCli(MORVANE_MAKE_JWS_FIGURE, folder.path(), {"300000", "600", "large.jws"});
    EXPECT_EQ(made.exitStatus, 0) << made.err;
    return folder / "large.jws";
}

// Beside their sources, over the figures themselves, and one new target (the DOS figure's).
TEST(CliConcurrentRuns, TwoRunsBesideTheSourcesNeverLoseAFigure) {
    ScratchFolder large(InMemory());
    const std::vector<Figure> small = Figures({{"a.jws", kExamples / "door-v600.jws"},
                                               {"b.jws", kExamples / "door-v420.jws"},
                                               {"c.jws", kExamples / "door-v300.jws"},
                                               {"w.jwk", kExamples / "window.jwk"}});
    const std::vector<Figure> big = Figures({{"large.jws", LargeFigure(large)}});
    for (int round = 0; round < kRounds + kLargeRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<Figure>& figures = round < kRounds ? small : big;
        ScratchFolder dir(InMemory());
        for (const Figure& figure : figures) testing::WriteAll(dir / figure.source, figure.before);
        // The files by name: a run that lists the folder after the other wrote w.JWS would take
        // that as a figure of its own.
        std::vector<std::string> args{"--json", "--beside"};
        for (const Figure& figure : figures) args.push_back(figure.source);
        const auto runs = TwoAtOnce(dir.path(), args);
        for (const auto& run : runs) EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
        const auto outcomes = Outcomes(runs);
        for (const Figure& figure : figures) {
            EXPECT_EQ(ReadAll(dir / figure.target), figure.result) << figure.target;
            if (figure.target == figure.source) {
                EXPECT_EQ(ReadAll(dir / fs::path(figure.source).replace_extension("._JWS")), figure.before)
                    << figure.source;
            }
            const auto found = outcomes.find(figure.source);
            ASSERT_NE(found, outcomes.end()) << figure.source;
            EXPECT_EQ(found->second, (std::multiset<std::string>{"converted", "unchanged"})) << figure.source;
        }
        EXPECT_TRUE(testing::TemporaryNames(dir.path()).empty());
    }
}

// Into a folder over older targets.
TEST(CliConcurrentRuns, TwoRunsIntoOneFolderKeepEachOlderTargetAsItsBackup) {
    ScratchFolder large(InMemory());
    const std::vector<Figure> small = Figures({{"a.jws", kExamples / "door-v600.jws"},
                                               {"b.jws", kExamples / "door-v420.jws"},
                                               {"c.jws", kExamples / "door-v300.jws"}});
    const std::vector<Figure> big = Figures({{"large.jws", LargeFigure(large)}});
    struct Case {
        const std::vector<Figure>& figures;
        int rounds;
    };
    for (const Case& c : {Case{small, kRounds}, Case{big, kLargeRounds}}) {
        for (int round = 0; round < c.rounds; ++round) {
            SCOPED_TRACE(c.figures.front().source + ", round " + std::to_string(round));
            ScratchFolder dir(InMemory());
            const auto older = ReadAll(kExamples / "door-v420.jws");
            for (const Figure& figure : c.figures) {
                testing::WriteAll(dir / "in" / figure.source, figure.before);
                testing::WriteAll(dir / "out" / figure.target, older);
            }
            const auto runs = TwoAtOnce(dir.path(), {"--json", "-d", "out", "in"});
            for (const auto& run : runs) EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
            const auto outcomes = Outcomes(runs);
            for (const Figure& figure : c.figures) {
                EXPECT_EQ(ReadAll(dir / "out" / figure.target), figure.result) << figure.target;
                EXPECT_EQ(ReadAll(dir / "out" / fs::path(figure.target).replace_extension("._JWS")), older)
                    << figure.target;
                EXPECT_EQ(ReadAll(dir / "in" / figure.source), figure.before) << figure.source;
                const auto found = outcomes.find(figure.source);
                ASSERT_NE(found, outcomes.end()) << figure.source;
                EXPECT_EQ(found->second, (std::multiset<std::string>{"converted", "unchanged"})) << figure.source;
            }
            EXPECT_TRUE(testing::TemporaryNames(dir / "out").empty());
        }
    }
}

}  // namespace
}  // namespace morvane
