// morvane-cli driven as a user would: fixture files in a fresh folder, the real program with its
// arguments, then its exit status, its standard output against a golden file in tests/data/cli/,
// and the bytes of every file it wrote against the golden results in tests/data/cli/expected/.
// MORVANE_UPDATE_GOLDEN=1 rewrites the golden files instead (see tests/data/cli/README.md).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include "support/non_regular_files.h"
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "cli_process.h"
#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"
#include "support/odd_second_time.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::ReadAll;
using testing::ReadText;
using testing::RunCli;
using testing::ScratchFolder;
using testing::WriteAll;
using testing::WriteText;

const fs::path kCli = MORVANE_CLI;
const fs::path kExamples = MORVANE_EXAMPLES;
const fs::path kGolden = fs::path(MORVANE_TEST_DATA) / "cli";

bool UpdatingGolden() { return std::getenv("MORVANE_UPDATE_GOLDEN") != nullptr; }

void ExpectGolden(const fs::path& golden, const std::vector<std::uint8_t>& actual) {
    if (UpdatingGolden()) {
        WriteAll(golden, actual);
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden << " is missing; MORVANE_UPDATE_GOLDEN=1 makes it";
    EXPECT_TRUE(ReadAll(golden) == actual) << "differs from " << golden;
}

void ExpectGoldenText(const fs::path& golden, const std::string& actual) {
    if (UpdatingGolden()) {
        ExpectGolden(golden, std::vector<std::uint8_t>(actual.begin(), actual.end()));
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden << " is missing; MORVANE_UPDATE_GOLDEN=1 makes it";
    const auto bytes = ReadAll(golden);
    EXPECT_EQ(actual, std::string(bytes.begin(), bytes.end())) << "differs from " << golden;
}

// The converted example, as the golden result of the examples' conversion.
void ExpectConverted(const fs::path& file, const char* goldenName) {
    ExpectGolden(kGolden / "expected" / goldenName, ReadAll(file));
}

void Example(const fs::path& dir, const char* example, const fs::path& as) {
    WriteAll(dir / as, ReadAll(kExamples / example));
}

const fs::file_time_type kOddTime = testing::OddSecondTime();

bool Writable(const fs::path& file) {
    return (fs::status(file).permissions() & fs::perms::owner_write) != fs::perms::none;
}

// The names in a folder, sorted (a listing, not existence tests: on Windows names ignore case).
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct CliCase {
    const char* name;  // also the golden file of its standard output: tests/data/cli/<name>.out
    std::function<void(const fs::path&)> setup;
    std::vector<std::string> args;
    int exitStatus;
    std::function<void(const fs::path&)> check;
    testing::CliInput input = {};        // environment and standard input
    const char* notOnWindows = nullptr;  // why the case does not run on Windows
};

// A path from UTF-8 text, whatever the system's narrow encoding.
fs::path P(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// The names in a folder and its subfolders, relative and sorted, as UTF-8 with "/" ("sub/" for a
// folder), so that one list serves both systems.
std::vector<std::string> TreeOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::u8string name = e.path().lexically_relative(folder).generic_u8string();
        names.emplace_back(std::string(name.begin(), name.end()) + (e.is_directory() ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
}

const testing::CliInput kJapanese{{{"LC_ALL", "ja_JP.UTF-8"}}, {}};
constexpr const char* kEnglishOnWindows =
    "the Windows tests run with an English user interface language, which the program follows there "
    "(the Japanese messages are tested on Linux)";

// in/: a new figure, one whose target holds an older result, one whose target holds its result,
// a cut one, one whose backup is read-only, and a DOS figure in a subfolder; out/ the targets.
void MixedTree(const fs::path& d) {
    Example(d, "door-v600.jws", "in/new.jws");
    Example(d, "door-v600.jws", "in/old.jws");
    Example(d, "door-v420.jws", "out/old.jws");
    Example(d, "door-v600.jws", "in/same.jws");
    WriteAll(d / "out" / "same.jws", ReadAll(kGolden / "expected" / "door-v600.jws"));
    auto cut = ReadAll(kExamples / "door-v600.jws");
    cut.resize(1000);
    WriteAll(d / "in" / "cut.jws", cut);
    Example(d, "door-v600.jws", "in/ro.jws");
    Example(d, "door-v420.jws", "out/ro.jws");
    WriteText(d / "out" / "ro._JWS", "an older backup");
    fs::permissions(d / "out" / "ro._JWS", fs::perms::owner_read);
    Example(d, "window.jwk", "in/sub/deep.jwk");
}

// What MixedTree holds in out/, as a dry run or a check must leave it.
void ExpectMixedTreeUntouched(const fs::path& d) {
    EXPECT_EQ(TreeOf(d / "out"), (std::vector<std::string>{"old.jws", "ro._JWS", "ro.jws", "same.jws"}));
    EXPECT_EQ(ReadAll(d / "out" / "old.jws"), ReadAll(kExamples / "door-v420.jws"));
    EXPECT_EQ(ReadAll(d / "out" / "ro.jws"), ReadAll(kExamples / "door-v420.jws"));
    EXPECT_EQ(TreeOf(d / "in"), (std::vector<std::string>{"cut.jws", "new.jws", "old.jws", "ro.jws", "same.jws", "sub/",
                                                          "sub/deep.jwk"}));
    EXPECT_EQ(ReadAll(d / "in" / "new.jws"), ReadAll(kExamples / "door-v600.jws"));
}

// lib/: a figure Morvane converted, one it did not, a DOS figure, a cut one and a text file.
void CheckedLibrary(const fs::path& d) {
    WriteAll(d / "lib" / "converted.jws", ReadAll(kGolden / "expected" / "door-v600.jws"));
    Example(d, "door-v420.jws", "lib/raw.jws");
    Example(d, "window.jwk", "lib/window.jwk");
    auto cut = ReadAll(kExamples / "door-v600.jws");
    cut.resize(1000);
    WriteAll(d / "lib" / "cut.jws", cut);
    WriteText(d / "lib" / "notes.txt", "not a figure");
}

const CliCase kCases[] = {
    {"examples",
     [](const fs::path& d) {
         for (const char* name : {"door-v300.jws", "door-v420.jws", "door-v600.jws", "window.jwk"}) {
             Example(d, name, fs::path("in") / name);
         }
         fs::create_directory(d / "out");
     },
     {"-d", "out", "in/door-v300.jws", "in/door-v420.jws", "in/door-v600.jws", "in/window.jwk"},
     0,
     [](const fs::path& d) {
         ExpectConverted(d / "out" / "door-v300.jws", "door-v300.jws");
         ExpectConverted(d / "out" / "door-v420.jws", "door-v420.jws");
         ExpectConverted(d / "out" / "door-v600.jws", "door-v600.jws");
         ExpectConverted(d / "out" / "window.JWS", "window.JWS");
         // The listing, not an existence test: on Windows names ignore case.
         std::vector<std::string> names;
         for (const auto& e : fs::directory_iterator(d / "out")) names.push_back(e.path().filename().string());
         EXPECT_THAT(names, ::testing::Contains("window.JWS"));
         EXPECT_THAT(names, ::testing::Not(::testing::Contains("window.jws")));
     }},
    {"skipped_and_failed",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "a.jws");
         Example(d, "window.jwk", "b.jwk");
         WriteText(d / "notes.txt", "not a figure\n");
         WriteText(d / "lower.jws", "jwsdata and more bytes");
         WriteText(d / "upper.jwk", "JW_CAD(C)SYM........ and more bytes");
         fs::create_directory(d / "folder.jws");
         fs::create_directory(d / "out");
     },
     // Missing names are not found, whatever their extension; a pattern that matches nothing says so.
     {"-d", "out", "a.jws", "b.jwk", "notes.txt", "lower.jws", "upper.jwk", "missing.jws", "folder.jws", "missing.txt",
      "gone", "nomatch*.jws"},
     1,
     [](const fs::path& d) {
         std::vector<std::string> written;
         for (const auto& e : fs::directory_iterator(d / "out")) written.push_back(e.path().filename().string());
         std::sort(written.begin(), written.end());
         EXPECT_EQ(written, (std::vector<std::string>{"a.jws", "b.JWS"}));
     }},
    {"backup_keeps_date",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "in/door.jws");
         Example(d, "door-v420.jws", "out/door.jws");  // a result of an earlier run
         fs::last_write_time(d / "out" / "door.jws", kOddTime);
     },
     {"-d", "out", "in/door.jws"},
     0,
     [](const fs::path& d) {
         // The old file itself, its date to the last fraction the file system keeps.
         EXPECT_EQ(ReadAll(d / "out" / "door._JWS"), ReadAll(kExamples / "door-v420.jws"));
         WriteAll(d / "probe", {});
         fs::last_write_time(d / "probe", kOddTime);
         EXPECT_EQ(fs::last_write_time(d / "out" / "door._JWS"), fs::last_write_time(d / "probe"));
         ExpectConverted(d / "out" / "door.jws", "door-v600.jws");
     }},
    {"read_only_target",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "in/door.jws");
         Example(d, "door-v420.jws", "out/door.jws");
         fs::permissions(d / "out" / "door.jws", fs::perms::owner_read | fs::perms::group_read);
     },
     {"-d", "out", "in/door.jws"},
     1,
     [](const fs::path& d) {
         // The read-only target is not replaced, and no backup is made of a file that is kept.
         EXPECT_EQ(ReadAll(d / "out" / "door.jws"), ReadAll(kExamples / "door-v420.jws"));
         EXPECT_FALSE(Writable(d / "out" / "door.jws"));
         EXPECT_EQ(NamesIn(d / "out"), (std::vector<std::string>{"door.jws"}));
     }},
    {"read_only_backup",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "in/door.jws");
         Example(d, "door-v420.jws", "out/door.jws");
         WriteText(d / "out" / "door._JWS", "an older backup");
         fs::last_write_time(d / "out" / "door._JWS", kOddTime);
         fs::permissions(d / "out" / "door._JWS", fs::perms::owner_read);
     },
     {"-d", "out", "in/door.jws"},
     1,
     [](const fs::path& d) {
         // The read-only backup keeps its content, mode and date; the target is not replaced.
         EXPECT_EQ(ReadAll(d / "out" / "door.jws"), ReadAll(kExamples / "door-v420.jws"));
         const auto older = ReadAll(d / "out" / "door._JWS");
         EXPECT_EQ(std::string(older.begin(), older.end()), "an older backup");
         EXPECT_FALSE(Writable(d / "out" / "door._JWS"));
         WriteAll(d / "probe", {});
         fs::last_write_time(d / "probe", kOddTime);
         EXPECT_EQ(fs::last_write_time(d / "out" / "door._JWS"), fs::last_write_time(d / "probe"));
         EXPECT_EQ(NamesIn(d / "out"), (std::vector<std::string>{"door._JWS", "door.jws"}));
     }},
    {"two_sources_one_name",
     [](const fs::path& d) {
         Example(d, "door-v420.jws", "a/x.jws");
         Example(d, "door-v600.jws", "b/x.jws");
         fs::create_directory(d / "out");
     },
     {"-d", "out", "a/x.jws", "b/x.jws"},
     1,
     [](const fs::path& d) {
         // The second would replace the first result: refused, naming the first.
         ExpectConverted(d / "out" / "x.jws", "door-v420.jws");
         EXPECT_EQ(NamesIn(d / "out"), (std::vector<std::string>{"x.jws"}));
     }},
    {"written_earlier",
     [](const fs::path& d) {
         Example(d, "door-v420.jws", "a/x.jws");
         Example(d, "door-v600.jws", "b/x.jws");
     },
     {"-d", "b", "a/x.jws", "b/x.jws"},
     1,
     [](const fs::path& d) {
         // b/x.jws is the first entry's result by then: not converted again; the file it held is
         // the backup.
         ExpectConverted(d / "b" / "x.jws", "door-v420.jws");
         EXPECT_EQ(ReadAll(d / "b" / "x._JWS"), ReadAll(kExamples / "door-v600.jws"));
     }},
    {"listed_twice",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "a.jws");
         fs::create_hard_link(d / "a.jws", d / "same.jws");
     },
     {"--beside", "a.jws", "./a.jws", "same.jws"},
     0,  // a file named twice counts once
     [](const fs::path& d) {
         // Converted once; the file as it was is the backup, the other names are left alone.
         ExpectConverted(d / "a.jws", "door-v600.jws");
         EXPECT_EQ(ReadAll(d / "a._JWS"), ReadAll(kExamples / "door-v600.jws"));
         EXPECT_EQ(ReadAll(d / "same.jws"), ReadAll(kExamples / "door-v600.jws"));
     }},
    {"converted_again",
     [](const fs::path& d) {
         // What a first run in place left: the results, the figures as they were, as backups.
         WriteAll(d / "in" / "door.jws", ReadAll(kGolden / "expected" / "door-v600.jws"));
         Example(d, "door-v600.jws", "in/door._JWS");
         WriteAll(d / "in" / "window.JWS", ReadAll(kGolden / "expected" / "window.JWS"));
         Example(d, "window.jwk", "in/window.jwk");
         for (const char* name : {"door.jws", "door._JWS", "window.JWS", "window.jwk"})
             fs::last_write_time(d / "in" / name, kOddTime);
     },
     {"--beside", "in/door.jws", "in/window.jwk"},
     0,
     [](const fs::path& d) {
         // Nothing changes: no byte, no date, no backup.
         ExpectConverted(d / "in" / "door.jws", "door-v600.jws");
         ExpectConverted(d / "in" / "window.JWS", "window.JWS");
         EXPECT_EQ(ReadAll(d / "in" / "door._JWS"), ReadAll(kExamples / "door-v600.jws"));
         WriteAll(d / "probe", {});
         fs::last_write_time(d / "probe", kOddTime);
         for (const char* name : {"door.jws", "door._JWS", "window.JWS", "window.jwk"})
             EXPECT_EQ(fs::last_write_time(d / "in" / name), fs::last_write_time(d / "probe")) << name;
         EXPECT_EQ(NamesIn(d / "in"), (std::vector<std::string>{"door._JWS", "door.jws", "window.JWS", "window.jwk"}));
     }},
#ifndef _WIN32
    // Links, a named pipe, a folder and a read-only file where the results and backups go: each
    // refused with its reason, at once, and nothing outside the destination folder changes.
    {"hostile_names",
     [](const fs::path& d) {
         for (const char* name : {"a.jws", "b.jws", "c.jws", "d.jws", "e.jws", "f.jws"}) {
             Example(d, "door-v600.jws", fs::path("in") / name);
             Example(d, "door-v420.jws", fs::path("out") / name);
         }
         fs::remove(d / "out" / "b.jws");
         fs::remove(d / "out" / "c.jws");
         fs::remove(d / "out" / "d.jws");
         WriteText(d / "elsewhere" / "file", "not the run's to change");
         fs::create_symlink("../elsewhere/file", d / "out" / "a._JWS");  // a backup name that is a link
         fs::create_symlink("../elsewhere/file", d / "out" / "b.jws");   // a target that is a link
         fs::create_symlink("../elsewhere/new", d / "out" / "c.jws");    // a dangling one
         ASSERT_TRUE(testing::MakeNamedPipe(d / "out" / "d.jws"));       // a named pipe
         fs::create_directory(d / "out" / "e._JWS");                     // a folder as the backup name
         ASSERT_TRUE(testing::MakeNamedPipe(d / "in" / "pipe.jws"));     // a named pipe as the source
         fs::create_directory(d / "in" / "folder.jws");
     },
     {"-d", "out", "in/a.jws", "in/b.jws", "in/c.jws", "in/d.jws", "in/e.jws", "in/f.jws", "in/pipe.jws",
      "in/folder.jws"},
     1,
     [](const fs::path& d) {
         EXPECT_EQ(testing::Snapshot(d / "elsewhere"), (std::vector<std::string>{"file=not the run's to change"}));
         for (const char* name : {"a.jws", "e.jws"})
             EXPECT_EQ(ReadAll(d / "out" / name), ReadAll(kExamples / "door-v420.jws")) << name;
         ExpectConverted(d / "out" / "f.jws", "door-v600.jws");
         EXPECT_EQ(ReadAll(d / "out" / "f._JWS"), ReadAll(kExamples / "door-v420.jws"));
         EXPECT_TRUE(fs::is_symlink(d / "out" / "c.jws"));
     }},
    // Names that would break a report line or steer the terminal are shown escaped.
    {"escaped_names",
     [](const fs::path& d) {
         for (const char* name : {"a\x1B[31mred.jws", "new\nline.jws", "bad\xFF.jws", "\xE5\x9B\xB3\xE5\xBD\xA2.jws"})
             Example(d, "door-v600.jws", fs::path("in") / name);
         WriteText(d / "in" / "tab\t.jws", "not a figure");
         fs::create_directory(d / "out");
     },
     {"-d", "out", "in/a\x1B[31mred.jws", "in/new\nline.jws", "in/bad\xFF.jws", "in/\xE5\x9B\xB3\xE5\xBD\xA2.jws",
      "in/tab\t.jws"},
     1,
     [](const fs::path& d) { EXPECT_EQ(NamesIn(d / "out").size(), 4u); }},
#endif
    {"beside_sources",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "in/door.jws");
         Example(d, "window.jwk", "in/window.jwk");
     },
     {"--beside", "in/door.jws", "in/window.jwk"},
     0,
     [](const fs::path& d) {
         // The .jws source is its own target: kept as the backup, then replaced.
         EXPECT_EQ(ReadAll(d / "in" / "door._JWS"), ReadAll(kExamples / "door-v600.jws"));
         ExpectConverted(d / "in" / "door.jws", "door-v600.jws");
         ExpectConverted(d / "in" / "window.JWS", "window.JWS");
         EXPECT_EQ(ReadAll(d / "in" / "window.jwk"), ReadAll(kExamples / "window.jwk"));
     }},
    {"cut_figure",
     [](const fs::path& d) {
         auto bytes = ReadAll(kExamples / "door-v600.jws");
         bytes.resize(1000);
         WriteAll(d / "cut.jws", bytes);
     },
     {"--beside", "cut.jws"},
     1,
     [](const fs::path& d) {
         // Not read completely: not written, so the source, its own target, stays whole.
         auto bytes = ReadAll(kExamples / "door-v600.jws");
         bytes.resize(1000);
         EXPECT_EQ(ReadAll(d / "cut.jws"), bytes);
     }},
    {"saved_destination",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "door.jws");
         fs::create_directory(d / "typed");
         // The window chose "指定フォルダ" with the folder "typed".
         WriteText(d / "my.dat", "192\r\n107\r\n194\r\n107\r\n416\r\n219\r\n0\r\n0\r\n0\r\n1\r\ntyped\r\n\r\n1\r\n");
     },
     {"--settings", "my.dat", "door.jws"},
     0,
     [](const fs::path& d) { ExpectConverted(d / "typed" / "door.jws", "door-v600.jws"); }},
    {"quiet",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "door.jws");
         WriteText(d / "notes.txt", "x");
         fs::create_directory(d / "out");
     },
     {"-q", "-d", "out", "door.jws", "notes.txt"},
     1,
     [](const fs::path& d) { EXPECT_TRUE(fs::exists(d / "out" / "door.jws")); }},

    // A folder: the figure files directly in it, in name order; backups, other files and
    // subfolders passed over.
    {"folder_top_only",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "lib/a.jws");
         Example(d, "window.jwk", "lib/B.JWK");
         WriteText(d / "lib" / "a._JWS", "a backup");
         WriteText(d / "lib" / "notes.txt", "not a figure");
         Example(d, "door-v420.jws", "lib/sub/c.jws");
         fs::create_directory(d / "out");
     },
     {"-d", "out", "lib"},
     0,
     [](const fs::path& d) {
         EXPECT_EQ(TreeOf(d / "out"), (std::vector<std::string>{"B.JWS", "a.jws"}));
         ExpectConverted(d / "out" / "a.jws", "door-v600.jws");
         ExpectConverted(d / "out" / "B.JWS", "window.JWS");
     }},
    // With -r the subfolders too, the tree mirrored under the destination (folders made as
    // needed, those there already used).
    {"folder_recursive_mirror",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", P("図形/扉.jws"));
         Example(d, "window.jwk", P("図形/窓/窓.jwk"));
         WriteText(d / P("図形/窓/古い._JWS"), "a backup");
         Example(d, "door-v420.jws", P("図形/階段/踊り場/踊り場1800.jws"));
         WriteText(d / P("図形/readme.txt"), "not a figure");
         fs::create_directories(d / P("out/窓"));
     },
     {"-r", "-d", "out", "図形"},
     0,
     [](const fs::path& d) {
         EXPECT_EQ(TreeOf(d / "out"), (std::vector<std::string>{"扉.jws", "窓/", "窓/窓.JWS", "階段/", "階段/踊り場/",
                                                                "階段/踊り場/踊り場1800.jws"}));
         ExpectConverted(d / P("out/扉.jws"), "door-v600.jws");
         ExpectConverted(d / P("out/窓/窓.JWS"), "window.JWS");
         ExpectConverted(d / P("out/階段/踊り場/踊り場1800.jws"), "door-v420.jws");
     }},
    {"folder_recursive_beside",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "lib/a.jws");
         Example(d, "window.jwk", "lib/sub/b.jwk");
     },
     {"-r", "--beside", "lib"},
     0,
     [](const fs::path& d) {
         EXPECT_EQ(TreeOf(d / "lib"), (std::vector<std::string>{"a._JWS", "a.jws", "sub/", "sub/b.JWS", "sub/b.jwk"}));
         ExpectConverted(d / "lib" / "a.jws", "door-v600.jws");
         ExpectConverted(d / "lib" / "sub" / "b.JWS", "window.JWS");
     }},
#ifndef _WIN32
    // A mirrored folder is made only inside the destination: a name on the way that is a link
    // or a file fails those files with the reason; a link to a folder among the sources is not
    // followed.
    {"mirror_refuses_links",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "in/a/x.jws");
         Example(d, "door-v600.jws", "in/b/y.jws");
         Example(d, "door-v600.jws", "in/c/d/z.jws");
         Example(d, "door-v600.jws", "in/e/w.jws");
         Example(d, "door-v600.jws", "other/o.jws");
         fs::create_directory_symlink("../other", d / "in" / "linked");
         WriteText(d / "elsewhere" / "file", "not the run's to change");
         fs::create_directories(d / "out" / "c");
         fs::create_directory_symlink("../elsewhere", d / "out" / "a");
         WriteText(d / "out" / "b", "a file, not a folder");
         fs::create_directory_symlink("../../elsewhere", d / "out" / "c" / "d");
     },
     {"-r", "-d", "out", "in"},
     1,
     [](const fs::path& d) {
         EXPECT_EQ(testing::Snapshot(d / "elsewhere"), (std::vector<std::string>{"file=not the run's to change"}));
         EXPECT_EQ(ReadText(d / "out" / "b"), "a file, not a folder");
         ExpectConverted(d / "out" / "e" / "w.jws", "door-v600.jws");
         EXPECT_FALSE(fs::exists(d / "out" / "linked"));
     }},
#endif
    // Two folders whose trees meet under the destination: the later entry may not replace the
    // result of the earlier one.
    {"two_folders_one_target",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "A/s/x.jws");
         Example(d, "door-v420.jws", "B/s/x.jws");
         fs::create_directory(d / "out");
     },
     {"-r", "-d", "out", "A", "B"},
     1,
     [](const fs::path& d) {
         EXPECT_EQ(TreeOf(d / "out"), (std::vector<std::string>{"s/", "s/x.jws"}));
         ExpectConverted(d / "out" / "s" / "x.jws", "door-v600.jws");
     }},
    // A list on standard input: CR LF or LF, blank lines left out, a line is a path even when it
    // begins with "-", and a folder in it stands for its figure files.
    {"files_from_stdin",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "lib/a.jws");
         Example(d, "window.jwk", P("lib/図形.jwk"));
         Example(d, "door-v420.jws", "-x.jws");
         fs::create_directory(d / "out");
     },
     {"--files-from", "-", "-d", "out"},
     0,
     [](const fs::path& d) {
         EXPECT_EQ(TreeOf(d / "out"), (std::vector<std::string>{"-x.jws", "a.jws", "図形.JWS"}));
         ExpectConverted(d / "out" / "-x.jws", "door-v420.jws");
     },
     {{}, "lib/a.jws\r\n\r\n  \nlib/\xE5\x9B\xB3\xE5\xBD\xA2.jwk\n-x.jws\nlib\n"}},
    {"files_from_file",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", P("図形/扉.jws"));
         Example(d, "door-v420.jws", "extra.jws");
         WriteText(d / "list.txt", "\xEF\xBB\xBF\xE5\x9B\xB3\xE5\xBD\xA2/\xE6\x89\x89.jws\r\n");
         fs::create_directory(d / "out");
     },
     {"-d", "out", "--files-from", "list.txt", "extra.jws"},
     0,
     [](const fs::path& d) {
         EXPECT_EQ(TreeOf(d / "out"), (std::vector<std::string>{"extra.jws", "扉.jws"}));
     }},
    // A NUL-separated list (find -print0): each path as it stands, its spaces and a leading "-"
    // included; empty paths left out.
    {"files_from_nul",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "lib/a.jws");
         Example(d, "window.jwk", " sp ace.jwk");
         Example(d, "door-v420.jws", "-x.jws");
         fs::create_directory(d / "out");
     },
     {"-0", "--files-from", "-", "-d", "out"},
     0,
     [](const fs::path& d) {
         EXPECT_EQ(TreeOf(d / "out"), (std::vector<std::string>{" sp ace.JWS", "-x.jws", "a.jws"}));
     },
     {{}, std::string("lib/a.jws\0\0 sp ace.jwk\0-x.jws\0", 30)}},
    // What a run would do, and nothing done: no file, no folder, no temporary file, no backup.
    {"dry_run", MixedTree, {"-n", "-r", "-d", "out", "in"}, 1, ExpectMixedTreeUntouched},
    {"dry_run_ja",
     MixedTree,
     {"-n", "-r", "-d", "out", "in"},
     1,
     ExpectMixedTreeUntouched,
     kJapanese,
     kEnglishOnWindows},
    {"check",
     CheckedLibrary,
     {"--check", "lib"},
     1,
     [](const fs::path& d) {
         EXPECT_EQ(TreeOf(d / "lib"),
                   (std::vector<std::string>{"converted.jws", "cut.jws", "notes.txt", "raw.jws", "window.jwk"}));
         EXPECT_EQ(ReadAll(d / "lib" / "raw.jws"), ReadAll(kExamples / "door-v420.jws"));
     }},
    {"check_ja", CheckedLibrary, {"--check", "lib"}, 1, [](const fs::path&) {}, kJapanese, kEnglishOnWindows},
    {"check_all_stamped",
     [](const fs::path& d) {
         WriteAll(d / "lib" / "a.jws", ReadAll(kGolden / "expected" / "door-v600.jws"));
         WriteAll(d / "lib" / "b.JWS", ReadAll(kGolden / "expected" / "window.JWS"));
     },
     {"--check", "-v", "lib"},
     0,
     [](const fs::path&) {}},
    {"skipped_and_failed_ja",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "a.jws");
         WriteText(d / "notes.txt", "not a figure\n");
         WriteText(d / "lower.jws", "jwsdata and more bytes");
         auto cut = ReadAll(kExamples / "door-v600.jws");
         cut.resize(1000);
         WriteAll(d / "cut.jws", cut);
         Example(d, "door-v420.jws", "out/a.jws");
         fs::permissions(d / "out" / "a.jws", fs::perms::owner_read);
     },
     {"-d", "out", "a.jws", "notes.txt", "lower.jws", "missing.jws", "cut.jws", "./a.jws", "missing.txt"},
     1,
     [](const fs::path&) {},
     kJapanese,
     kEnglishOnWindows},
    // "--" ends the options.
    {"dash_names",
     [](const fs::path& d) {
         Example(d, "door-v600.jws", "-x.jws");
         fs::create_directory(d / "out");
     },
     {"-d", "out", "--", "-x.jws"},
     0,
     [](const fs::path& d) { ExpectConverted(d / "out" / "-x.jws", "door-v600.jws"); }},
};

void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

class CliEndToEnd : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliEndToEnd, ExitStatusOutputAndWrittenFilesMatch) {
    const CliCase& c = GetParam();
#ifdef _WIN32
    if (c.notOnWindows != nullptr) GTEST_SKIP() << c.notOnWindows;
#endif
    ScratchFolder dir;
    c.setup(dir.path());
    const testing::CliResult result = RunCli(kCli, dir.path(), c.args, c.input);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.out << result.err;
    ExpectGoldenText(kGolden / (std::string(c.name) + ".out"), result.out);
    ExpectGoldenText(kGolden / (std::string(c.name) + ".err"), result.err);
    c.check(dir.path());
}

INSTANTIATE_TEST_SUITE_P(Cases, CliEndToEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CliCase>& param) { return std::string(param.param.name); });

struct UsageCase {
    std::vector<std::string> args;
    const char* message;
    std::string standardInput = {};
};

// Every usage error in the program's own words, naming the option as it was typed.
TEST(CliUsage, UsageErrorsExitWithTwoAndWriteNothing) {
    const UsageCase cases[] = {
        {{}, "give at least one FILE or FOLDER"},
        {{"-d"}, "give DIR after -d"},
        {{"-d", "-r", "a.jws"}, "give DIR after -d"},
        {{"--dir=", "a.jws"}, "give DIR after --dir"},
        {{"-d", "nowhere", "a.jws"}, "-d: the folder nowhere does not exist"},
        {{"--dir", "a.jws", "a.jws"}, "--dir: a.jws is a file, not a folder"},
        {{"-d", "out", "-d", "out2", "a.jws"}, "-d is given more than once; give it once"},
        {{"--dir=out", "-dout", "a.jws"}, "-d is given more than once; give it once"},
        {{"--beside", "--desktop", "a.jws"}, "--beside and --desktop cannot be given together"},
        {{"-d", "out", "--documents", "a.jws"}, "-d and --documents cannot be given together"},
        {{"--desktop", "--documents", "a.jws"}, "--desktop and --documents cannot be given together"},
        {{"--settings", "none.dat", "a.jws"}, "--settings: the file none.dat does not exist"},
        {{"--settings", "out", "a.jws"}, "--settings: out is a folder, not a file"},
        {{"--frobnicate", "a.jws"}, "unknown option --frobnicate\n"},
        {{"-d", "out", "-x.jws"}, "unknown option -x.jws; if it is a file name, put -- before it (-- -x.jws)"},
        {{"-d", "out", "-in/a"}, "unknown option -in/a; if it is a file name, put -- before it (-- -in/a)"},
        {{"--recursiv", "a.jws"}, "unknown option --recursiv; did you mean --recursive?"},
        {{"--dryrun", "a.jws"}, "unknown option --dryrun; did you mean --dry-run?"},
        {{"--jsno", "a.jws"}, "unknown option --jsno; did you mean --json?"},
        {{"--file-from=list", "a.jws"}, "unknown option --file-from=list; did you mean --files-from?"},
        {{"-beside", "a.jws"}, "unknown option -beside; did you mean --beside?"},
        {{"-dry-run", "a.jws"}, "unknown option -dry-run; did you mean --dry-run?"},
        {{"--beside=yes", "a.jws"}, "--beside takes no value (--beside=yes)"},
        {{"-n", "--check", "a.jws"}, "--check and -n cannot be given together"},
        {{"-q", "-v", "a.jws"}, "-q and -v cannot be given together"},
        {{"-qv", "a.jws"}, "-q and -v cannot be given together"},
        {{"-j", "0", "a.jws"}, "-j takes a number from 1 to 32, not 0"},
        {{"--jobs=33", "a.jws"}, "--jobs takes a number from 1 to 32, not 33"},
        {{"-0", "a.jws"}, "-0 works only with --files-from LIST; give --files-from LIST too"},
        {{"--files-from", "none.txt"}, "cannot read the file list none.txt: cannot open the file: "},
        {{"--files-from", "out"}, "cannot read the file list out: cannot open: it is a folder"},
        {{"--files-from"}, "give LIST after --files-from"},
        // A list that find -print0 made, given without -0: an error, not a list of no files.
        {{"-d", "out", "--files-from", "-"},
         "the file list - holds a NUL byte (line 2); a list separated by NUL bytes, as find -print0 makes, needs -0",
         std::string("a.jws\n./a.jws\0b.jws\0", 20)},
    };
    for (const auto& c : cases) {
        ScratchFolder dir;
        WriteAll(dir / "a.jws", ReadAll(kExamples / "door-v600.jws"));
        fs::create_directory(dir / "out");
        const auto result = RunCli(kCli, dir.path(), c.args, {{}, c.standardInput});
        const std::string shown = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(result.exitStatus, 2) << shown;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_THAT(result.err, HasSubstr(c.message)) << shown;
        EXPECT_THAT(result.err, HasSubstr("morvane-cli --help")) << shown;
        EXPECT_TRUE(fs::is_empty(dir / "out")) << shown;
        EXPECT_FALSE(fs::exists(dir / "a._JWS")) << shown;
    }
}

// A saved choice as the window writes it: the four choice lines and the typed folder.
std::string SavedChoice(const char* choiceLines, const char* typedFolder) {
    return std::string("192\r\n107\r\n194\r\n107\r\n416\r\n219\r\n") + choiceLines + typedFolder + "\r\n\r\n1\r\n";
}

TEST(CliUsage, AMissingNamedOrSavedDestinationIsAUsageErrorNotAFallback) {
    struct Case {
        std::string settings;  // written to my.dat and read with --settings when not empty
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {SavedChoice("0\r\n0\r\n0\r\n1\r\n", "gone/"),
         {},
         "the destination folder last chosen in the window, gone/, does not exist"},
        {SavedChoice("0\r\n0\r\n0\r\n1\r\n", ""),
         {},
         "no folder is typed in for the destination last chosen in the window"},
        {SavedChoice("0\r\n0\r\n0\r\n0\r\n", ""),
         {},
         "no folder is typed in for the destination last chosen in the window"},
#ifndef _WIN32  // the shell folders of Windows cannot be taken away from a test
        {SavedChoice("1\r\n0\r\n0\r\n0\r\n", ""), {}, "the destination last chosen in the window, the desktop folder "},
        {"", {"--desktop"}, "the desktop folder "},
        {"", {"--documents"}, "the documents folder "},
#endif
    };
#ifndef _WIN32
    // A home without Desktop and Documents folders, and no user-dirs file naming others.
    ScratchFolder home;
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
#endif
    for (const Case& c : cases) {
        ScratchFolder dir;
        WriteAll(dir / "a.jws", ReadAll(kExamples / "door-v600.jws"));
        std::vector<std::string> args = c.args;
        if (!c.settings.empty()) {
            WriteText(dir / "my.dat", c.settings);
            args = {"--settings", "my.dat"};
        }
        args.emplace_back("a.jws");
        const auto result = RunCli(kCli, dir.path(), args);
        EXPECT_EQ(result.exitStatus, 2) << c.message;
        EXPECT_THAT(result.err, HasSubstr(c.message));
        EXPECT_EQ(ReadAll(dir / "a.jws"), ReadAll(kExamples / "door-v600.jws")) << "the source is not replaced";
        EXPECT_FALSE(fs::exists(dir / "a._JWS")) << c.message;
    }
#ifndef _WIN32
    setenv("HOME", savedHome.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
#endif
}

#ifndef _WIN32
TEST(CliUsage, AJapaneseLocaleGetsItsMessagesInJapanese) {
    const UsageCase cases[] = {
        {{"--settings", "my.dat", "a.jws"},
         "ウィンドウで最後に選んだ保存先のフォルダ gone/ がありません。-d DIR か --beside で保存先を指定してください"},
        {{"-d", "out", "-d", "out", "a.jws"}, "-d が 2 回以上指定されています。1 回だけ指定してください"},
        {{"--recursiv", "a.jws"}, "--recursiv というオプションはありません。--recursive のことですか？"},
        {{"--dir", "a.jws", "a.jws"}, "--dir：a.jws はファイルで、フォルダではありません"},
        {{"--size", "8", "a.jws"}, "--size は --preview OUT.png と一緒に指定してください"},
        {{"--check", "--beside=1", "a.jws"}, "--beside には値を付けられません（--beside=1）"},
    };
    for (const UsageCase& c : cases) {
        ScratchFolder dir;
        WriteAll(dir / "a.jws", ReadAll(kExamples / "door-v600.jws"));
        fs::create_directory(dir / "out");
        WriteText(dir / "my.dat", SavedChoice("0\r\n0\r\n0\r\n1\r\n", "gone/"));
        const auto result = RunCli(kCli, dir.path(), c.args, kJapanese);
        EXPECT_EQ(result.exitStatus, 2) << c.message;
        EXPECT_EQ(result.err,
                  std::string("morvane-cli: ") + c.message + "\n使い方は「morvane-cli --help」で表示できます。\n");
    }
}
#endif

// The help in the user's language names every option; the version is the project's.
TEST(CliUsage, HelpInEitherLanguageAndVersion) {
    ScratchFolder dir;
    const auto help = RunCli(kCli, dir.path(), {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_THAT(help.out, HasSubstr("Usage: morvane-cli [-d DIR | --beside | --desktop | --documents] [-r]\n"
                                    "                   [-n | --check] [--json] [-q | -v] [-j N] [--settings FILE]\n"
                                    "                   [--files-from LIST [-0]] [--utf8] [--] FILE|FOLDER...\n"));
    for (const char* option :
         {"-r, --recursive", "links to folders are not", "--files-from LIST", "-n, --dry-run", "--check", "--json",
          "-q, --quiet", "-v, --verbose", "-j, --jobs N", "--settings FILE", "stopped by Ctrl+C", "standard error",
          "-0, --null", "--utf8", "morvane-cli --preview OUT.png [--size N] [--] FILE", "--size N"}) {
        EXPECT_THAT(help.out, HasSubstr(option));
    }
#ifndef _WIN32
    const auto japanese = RunCli(kCli, dir.path(), {"-h"}, kJapanese);
    EXPECT_EQ(japanese.exitStatus, 0);
    for (const char* option :
         {"使い方：morvane-cli", "-r, --recursive", "フォルダへのリンク", "--files-from LIST", "-n, --dry-run",
          "--check", "--json", "終了コード", "--preview OUT.png", "図形ファイル FILE 1 つの画像", "--size N"}) {
        EXPECT_THAT(japanese.out, HasSubstr(option));
    }
#endif
    const auto version = RunCli(kCli, dir.path(), {"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, std::string("morvane-cli ") + MORVANE_VERSION + "\n");
}

// cmd and PowerShell leave "lib\*" to the program, which expands it; a folder it matches stands
// for its figure files as a folder argument does.
TEST(CliWildcards, AWildcardMayMatchFoldersToo) {
#ifdef _WIN32
    ScratchFolder dir;
    Example(dir.path(), "door-v600.jws", "lib/a.jws");
    Example(dir.path(), "window.jwk", "lib/b.JWK");
    Example(dir.path(), "door-v420.jws", "lib/sub/c.jws");
    WriteText(dir / "lib" / "notes.txt", "not a figure");
    fs::create_directory(dir / "out");
    const auto result = RunCli(kCli, dir.path(), {"-r", "-d", "out", "lib\\*"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out,
              "1/4 converted lib/a.jws -> out/a.jws\n"
              "2/4 converted lib/b.JWK -> out/b.JWS\n"
              "4/4 converted lib/sub/c.jws -> out/c.jws\n"
              "4 files: 3 converted, 0 unchanged, 1 skipped, 0 failed\n");
    EXPECT_EQ(result.err, "skipped lib/notes.txt: not a figure file (its extension is neither .jws nor .jwk)\n");
    ExpectConverted(dir / "out" / "c.jws", "door-v420.jws");
#else
    GTEST_SKIP() << "on Linux the shell expands wildcards before the program starts";
#endif
}

// The JSON document, parsed back field by field: one entry per file in list order, the
// summary's counts, English keys.
TEST(CliJson, OneDocumentWithEveryFileAndTheCounts) {
    ScratchFolder dir;
    MixedTree(dir.path());
    WriteText(dir / "in" / "notes.txt", "not a figure");
    const auto result = RunCli(kCli, dir.path(), {"--json", "-r", "-d", "out", "in", "in/notes.txt"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "") << "the document stands instead of the report";
    const auto doc = nlohmann::json::parse(result.out);
    EXPECT_EQ(doc["mode"], "convert");
    const auto& files = doc["files"];
    ASSERT_EQ(files.size(), 7u);
    struct Expected {
        const char* source;
        const char* target;  // null for none
        const char* outcome;
        const char* backup;  // null for none
        bool reason;
    };
    const Expected expected[] = {
        {"in/cut.jws", "out/cut.jws", "failed", nullptr, true},
        {"in/new.jws", "out/new.jws", "converted", nullptr, false},
        {"in/old.jws", "out/old.jws", "converted", "out/old._JWS", false},
        {"in/ro.jws", "out/ro.jws", "failed", nullptr, true},
        {"in/same.jws", "out/same.jws", "unchanged", nullptr, false},
        {"in/sub/deep.jwk", "out/sub/deep.JWS", "converted", nullptr, false},
        {"in/notes.txt", nullptr, "skipped", nullptr, true},
    };
    // Paths with "/" on both systems (on Windows the capture has made each "\\" of the document
    // a "/" already, so an escaped one reads "//").
    const auto slashed = [](const nlohmann::json& text) {
        std::string s = text.get<std::string>();
        std::replace(s.begin(), s.end(), '\\', '/');
        for (auto at = s.find("//"); at != std::string::npos; at = s.find("//")) s.erase(at, 1);
        return s;
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& file = files[i];
        const Expected& e = expected[i];
        EXPECT_EQ(file["position"], i + 1);
        EXPECT_EQ(slashed(file["source"]), e.source);
        if (e.target == nullptr) {
            EXPECT_TRUE(file["target"].is_null()) << e.source;
        } else {
            EXPECT_EQ(slashed(file["target"]), e.target);
        }
        EXPECT_EQ(file["outcome"], e.outcome) << e.source;
        EXPECT_EQ(file["reason"].is_string(), e.reason) << e.source;
        if (e.backup == nullptr) {
            EXPECT_FALSE(file.contains("backup")) << e.source;
        } else {
            EXPECT_EQ(slashed(file["backup"]), e.backup);
        }
    }
    EXPECT_EQ(slashed(files[3]["reason"]), "the backup out/ro._JWS is read-only; out/ro.jws not replaced");
    const auto& summary = doc["summary"];
    EXPECT_EQ(summary["files"], 7);
    EXPECT_EQ(summary["counts"], (nlohmann::json{{"converted", 3}, {"unchanged", 1}, {"skipped", 1}, {"failed", 2}}));
    EXPECT_EQ(summary["stopped"], false);
    EXPECT_EQ(summary["not_started"], 0);
}

#ifndef _WIN32
// Names that are not UTF-8 still make a valid document (each such byte as U+FFFD), reasons speak
// the user's language, keys stay English; a check has its own outcomes.
TEST(CliJson, AnyNameGivesValidJsonAndReasonsFollowTheLanguage) {
    ScratchFolder dir;
    Example(dir.path(), "door-v600.jws", "lib/bad\xFF.jws");
    auto cut = ReadAll(kExamples / "door-v600.jws");
    cut.resize(1000);
    WriteAll(dir / "lib" / "cut.jws", cut);
    const auto result = RunCli(kCli, dir.path(), {"--json", "--check", "lib"}, kJapanese);
    EXPECT_EQ(result.exitStatus, 1);
    const auto doc = nlohmann::json::parse(result.out);
    EXPECT_EQ(doc["mode"], "check");
    ASSERT_EQ(doc["files"].size(), 2u);
    EXPECT_EQ(doc["files"][0]["source"], "lib/bad\xEF\xBF\xBD.jws");
    EXPECT_EQ(doc["files"][0]["outcome"], "not stamped");
    EXPECT_EQ(doc["files"][0]["reason"], "23 個の要素のうち 23 個が曲線属性 1 ではありません");
    EXPECT_TRUE(doc["files"][0]["target"].is_null());
    EXPECT_EQ(doc["files"][1]["outcome"], "failed");
    EXPECT_EQ(doc["files"][1]["reason"], "要素 8/12 の途中でファイルが終わっています（先頭から 999 バイトの位置）");
    EXPECT_EQ(doc["summary"]["counts"],
              (nlohmann::json{{"stamped", 0}, {"not stamped", 1}, {"skipped", 0}, {"failed", 1}}));
}
#endif

// A dry run reports what the real run then does, file by file: the same outcomes, targets,
// backups and reasons, on a tree with every kind of case the run tells apart.
TEST(CliDryRun, ReportsWhatTheRealRunThenDoes) {
    ScratchFolder dir;
    MixedTree(dir.path());
    // Two folders whose trees meet, a file listed twice, and a target of the run that is listed
    // as a source after the entry that writes it.
    Example(dir.path(), "door-v600.jws", "A/s/x.jws");
    Example(dir.path(), "door-v420.jws", "B/s/x.jws");
    Example(dir.path(), "door-v420.jws", "in/twice.jws");
    Example(dir.path(), "door-v420.jws", "out/new.jws");
    const std::vector<std::string> args{"-r", "-d", "out", "in", "A", "B", "in/twice.jws", "out/new.jws"};
    std::vector<std::string> dryArgs{"--json", "-n"};
    dryArgs.insert(dryArgs.end(), args.begin(), args.end());
    std::vector<std::string> realArgs{"--json"};
    realArgs.insert(realArgs.end(), args.begin(), args.end());

    const auto before = testing::Snapshot(dir.path());
    const auto dry = RunCli(kCli, dir.path(), dryArgs);
    EXPECT_EQ(testing::Snapshot(dir.path()), before) << "a dry run writes nothing";
    const auto real = RunCli(kCli, dir.path(), realArgs);
    EXPECT_EQ(dry.exitStatus, real.exitStatus);
    const auto dryFiles = nlohmann::json::parse(dry.out)["files"];
    const auto realFiles = nlohmann::json::parse(real.out)["files"];
    ASSERT_EQ(dryFiles.size(), realFiles.size());
    std::set<std::string> outcomes;
    for (std::size_t i = 0; i < realFiles.size(); ++i) {
        nlohmann::json said = dryFiles[i];
        const std::string outcome = said["outcome"];
        if (outcome == "would convert") said["outcome"] = "converted";
        if (outcome == "would fail") said["outcome"] = "failed";
        EXPECT_EQ(said, realFiles[i]) << i;
        outcomes.insert(realFiles[i]["outcome"]);
    }
    EXPECT_EQ(outcomes, (std::set<std::string>{"converted", "unchanged", "skipped", "failed"}));
    EXPECT_GE(realFiles.size(), 10u);
}

#ifndef _WIN32
// On a terminal: the bar, cut to the terminal's width (wide characters count twice), with -v a
// line per converted file too; the problems go to standard error.
TEST(CliTerminal, TheBarFitsTheTerminalAndVerboseAddsALinePerFile) {
    ScratchFolder dir;
    Example(dir.path(), "door-v600.jws", P("in/とても長い名前の図形ファイル踊り場階段扉窓.jws"));
    Example(dir.path(), "door-v420.jws", "in/b.jws");
    WriteText(dir / "in" / "c.jws", "not a figure");
    fs::create_directory(dir / "out");
    for (const bool verbose : {false, true}) {
        std::vector<std::string> args{"-d", "out", "in"};
        if (verbose) args.insert(args.begin(), "-v");
        const auto result = testing::RunCliOnTerminal(kCli, dir.path(), args, 40);
        EXPECT_EQ(result.exitStatus, 1) << result.out;
        EXPECT_THAT(result.out, HasSubstr("[########################] 3/3 "));
        // Every bar drawn fits in 39 columns.
        for (std::size_t at = result.out.find("\033[K["); at != std::string::npos;
             at = result.out.find("\033[K[", at + 1)) {
            const std::size_t end = result.out.find_first_of("\r\n", at);
            const std::string bar = result.out.substr(at + 3, end - at - 3);
            std::size_t columns = 0;
            for (const char c : bar) {
                const auto byte = static_cast<unsigned char>(c);
                if ((byte & 0xC0) == 0x80) continue;
                columns += byte >= 0xE3 && byte < 0xF0 ? 2 : 1;  // kana and kanji, wide; "…" (E2) narrow
            }
            EXPECT_LE(columns, 39u) << bar;
        }
        EXPECT_THAT(result.out, HasSubstr("3 files: 2 converted, 0 unchanged, 1 skipped, 0 failed"));
        EXPECT_EQ(result.out.find("converted in/b.jws -> out/b.jws") != std::string::npos, verbose) << verbose;
        EXPECT_EQ(result.err, "skipped in/c.jws: not a Jww figure file (its first bytes are not those of one)\n");
        fs::remove_all(dir / "out");
        fs::create_directory(dir / "out");
    }
}
#endif

#ifndef _WIN32
// A list may come through a pipe: the shell's process substitution (/dev/fd/N), or a named pipe,
// opened once its writer comes. --settings on a named pipe says what it is, and never waits.
TEST(CliFileLists, PipesAndNamedPipesAreReadToTheirEnd) {
    ScratchFolder dir;
    Example(dir.path(), "door-v600.jws", "lib/a.jws");
    Example(dir.path(), "window.jwk", "lib/b.jwk");
    fs::create_directory(dir / "out");
    const auto substituted = RunCli(
        "/bin/bash", dir.path(), {"-c", R"(exec "$0" -q -d out --files-from <(printf 'lib/a.jws\n'))", kCli.string()});
    EXPECT_EQ(substituted.exitStatus, 0) << substituted.err;
    EXPECT_EQ(NamesIn(dir / "out"), (std::vector<std::string>{"a.jws"}));
    const auto named =
        RunCli("/bin/bash", dir.path(),
               {"-c", R"(mkfifo list && { printf 'lib/b.jwk\0' >list & } && exec "$0" -q -0 -d out --files-from list)",
                kCli.string()});
    EXPECT_EQ(named.exitStatus, 0) << named.err;
    EXPECT_EQ(NamesIn(dir / "out"), (std::vector<std::string>{"a.jws", "b.JWS"}));
    const auto settings = RunCli(kCli, dir.path(), {"--settings", "list", "lib/a.jws"});
    EXPECT_EQ(settings.exitStatus, 2);
    EXPECT_THAT(settings.err, HasSubstr("--settings: list is a named pipe (FIFO), not a file"));
}
#endif

// Nothing saved by the window and no destination given: the program says so, and how to give
// one, and writes nothing; a check needs no destination.
TEST(CliSettings, NoDestinationGivenAndNoneSavedIsAUsageError) {
    ScratchFolder dir;
    fs::create_directory(dir / "bin");
    fs::copy_file(kCli, dir / "bin" / kCli.filename());
    Example(dir.path(), "door-v600.jws", "in/door.jws");
    const auto result = RunCli(dir / "bin" / kCli.filename(), dir.path(), {"in/door.jws"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err,
              "morvane-cli: no destination is given, and the window has saved none; give one with -d DIR, or --beside "
              "to save each result beside its source (--desktop and --documents also choose one)\n"
              "Run 'morvane-cli --help' for the usage.\n");
    EXPECT_EQ(TreeOf(dir / "in"), (std::vector<std::string>{"door.jws"}));
    const auto check = RunCli(dir / "bin" / kCli.filename(), dir.path(), {"--check", "in/door.jws"});
    EXPECT_EQ(check.exitStatus, 1) << check.err;
    EXPECT_THAT(check.out, HasSubstr("not stamped in/door.jws"));
}

// The program copied into a folder of its own, with the window's settings file beside it.
TEST(CliSettings, SettingsFileBesideTheProgramGivesTheDefaultDestination) {
    ScratchFolder dir;
    fs::create_directory(dir / "bin");
    fs::copy_file(kCli, dir / "bin" / kCli.filename());
    // "元ファイルのフォルダ" chosen.
    const std::string settings = "192\r\n107\r\n194\r\n107\r\n416\r\n219\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n1\r\n";
    WriteText(dir / "bin" / "morvane.dat", settings);
    WriteAll(dir / "in" / "door.jws", ReadAll(kExamples / "door-v600.jws"));
    const auto result = RunCli(dir / "bin" / kCli.filename(), dir.path(), {"in/door.jws"});
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_EQ(ReadAll(dir / "in" / "door._JWS"), ReadAll(kExamples / "door-v600.jws"));
    EXPECT_THAT(result.out, HasSubstr("converted in/door.jws -> in/door.jws"));
    // The command-line program only reads the window's settings.
    EXPECT_EQ(ReadAll(dir / "bin" / "morvane.dat"), std::vector<std::uint8_t>(settings.begin(), settings.end()));
}

// An installed program's folder is not writable: the settings file is looked for in the
// user's configuration folder instead.
#ifndef _WIN32
TEST(CliSettings, UnwritableProgramFolderSendsTheSettingsToTheConfigFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "every folder is writable for root";
    ScratchFolder dir;
    fs::create_directory(dir / "bin");
    fs::copy_file(kCli, dir / "bin" / "morvane-cli");
    // Beside the program: "デスクトップ"; in the configuration folder: "元ファイルのフォルダ".
    WriteText(dir / "bin" / "morvane.dat", "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n\r\n\r\n1\r\n");
    WriteText(dir / "config" / "morvane" / "morvane.dat",
              "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n1\r\n");
    fs::permissions(dir / "bin", fs::perms::owner_read | fs::perms::owner_exec);
    WriteAll(dir / "in" / "door.jws", ReadAll(kExamples / "door-v600.jws"));
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    const auto result = RunCli(dir / "bin" / "morvane-cli", dir.path(), {"in/door.jws"});
    if (old) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_THAT(result.out, HasSubstr("converted in/door.jws -> in/door.jws"));
}
#else
TEST(CliSettings, UnwritableProgramFolderSendsTheSettingsToTheConfigFolder) {
    GTEST_SKIP() << "a folder's read-only attribute does not stop new files on Windows, and there the "
                    "settings go to the profile's application data folder, not XDG_CONFIG_HOME";
}
#endif

// Figure files written by Jw_cad itself: every one converts, and its result reads back
// completely with every entity stamped.
TEST(CliRealFiles, JwCadFiguresConvertAndReadBackStamped) {
    const fs::path samples = MORVANE_SHARED_SAMPLES;
    if (!fs::is_directory(samples)) GTEST_SKIP() << samples << " is absent";
    ScratchFolder dir;
    std::vector<std::string> args{"-d", (dir / "out").string()};
    for (const auto& e : fs::directory_iterator(samples)) {
        if (e.path().extension() == ".jws") args.push_back(e.path().string());
    }
    ASSERT_GT(args.size(), 2u);
    fs::create_directory(dir / "out");
    const auto result = RunCli(kCli, dir.path(), args);
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const fs::path written = dir / "out" / fs::path(args[i]).filename();
        JwsFigure doc;
        ASSERT_THAT(doc.LoadFromFile(written), testing::Succeeds()) << written;
        std::size_t headers = 0;
        auto check = [&headers, &written](const JwwEntityHeader& h) {
            ++headers;
            EXPECT_EQ(h.curveAttr, 1u) << written;
        };
        auto checkSet = [&check](const JwwEntitySet& set) {
            for (const auto& x : set.lines) check(x.header);
            for (const auto& x : set.arcs) check(x.header);
            for (const auto& x : set.points) check(x.header);
            for (const auto& x : set.texts) check(x.header);
            for (const auto& x : set.solids) check(x.header);
            for (const auto& x : set.blocks) check(x.header);
            for (const auto& x : set.dims) check(x.header);
        };
        checkSet(doc);
        for (const auto& def : doc.blockDefs) {
            check(def.header);
            checkSet(def);
        }
        EXPECT_GT(headers, 0u) << written;
    }
}

// A run caught in the middle of a file: a figure large enough that its result takes a while to
// write, made once for all these tests, and a way to wait until the program's temporary file
// for it exists.
class CliMidFile : public ::testing::Test {
protected:
    static const fs::path& LargeFigure() {
        static ScratchFolder folder;
        static const fs::path figure = [] {
            fs::path path = folder / "large.jws";
            const auto made = RunCli(MORVANE_MAKE_JWS_FIGURE, folder.path(), {"1000000", "600", path.string()});
            EXPECT_EQ(made.exitStatus, 0) << made.err;
            return path;
        }();
        return figure;
    }

    // The program's temporary files in the folder.
    static std::vector<std::string> Temporaries(const fs::path& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.starts_with(".morvane-")) names.push_back(name);
        }
        return names;
    }

    // True once the program has a temporary file in the folder; false when it ended first.
    static bool WaitForTemporary(testing::CliProcess& cli, const fs::path& folder) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!Temporaries(folder).empty()) return true;
            if (cli.HasEnded()) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    // in/large.jws and in/door.jws; out/large.jws an older result, out/large._JWS an older backup.
    void SetUp() override {
        fs::create_directories(dir / "in");
        fs::copy_file(LargeFigure(), dir / "in" / "large.jws");
        Example(dir.path(), "door-v600.jws", "in/door.jws");
        Example(dir.path(), "door-v420.jws", "out/large.jws");
        WriteText(dir / "out" / "large._JWS", "an older backup");
    }

    ScratchFolder dir;
};

// Killed outright, a run leaves its temporary file; the next run that writes into that folder
// removes it, as its process is gone.
TEST_F(CliMidFile, WhatAKilledRunLeftIsRemovedByTheNextRunIntoThatFolder) {
    {
        testing::CliProcess cli(kCli, dir.path(), {"-d", "out", "in/large.jws"});
        ASSERT_TRUE(WaitForTemporary(cli, dir / "out")) << "the run ended before it wrote";
        cli.Kill();
        cli.Wait();
    }
    ASSERT_THAT(Temporaries(dir / "out"), ::testing::SizeIs(1));
    EXPECT_EQ(ReadAll(dir / "out" / "large.jws"), ReadAll(kExamples / "door-v420.jws"));
    const auto next = RunCli(kCli, dir.path(), {"-d", "out", "in/door.jws"});
    EXPECT_EQ(next.exitStatus, 0) << next.out << next.err;
    EXPECT_THAT(Temporaries(dir / "out"), ::testing::IsEmpty());
    ExpectConverted(dir / "out" / "door.jws", "door-v600.jws");
}

#ifndef _WIN32
// SIGTERM, SIGHUP and a second Ctrl-C abandon the file under way: the program ends at once with
// its status, no temporary file stays, and the target keeps its content. The backup is either
// the older one or, when the signal came between the two renames, the target's file itself.
TEST_F(CliMidFile, TerminationAbandonsTheFileUnderWayAndLeavesNothingOfIt) {
    struct Case {
        std::vector<int> signals;
        int status;
    };
    const Case cases[] = {{{SIGTERM}, 143}, {{SIGHUP}, 129}, {{SIGINT, SIGINT}, 130}};
    for (const Case& c : cases) {
        Example(dir.path(), "door-v420.jws", "out/large.jws");
        WriteText(dir / "out" / "large._JWS", "an older backup");
        testing::CliProcess cli(kCli, dir.path(), {"-j", "1", "-d", "out", "in/large.jws", "in/door.jws"});
        ASSERT_TRUE(WaitForTemporary(cli, dir / "out")) << c.status << ": the run ended before it wrote";
        for (const int signal : c.signals) {
            ASSERT_EQ(kill(cli.Pid(), signal), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const auto result = cli.Wait();
        EXPECT_EQ(result.exitStatus, c.status) << result.out << result.err;
        EXPECT_THAT(Temporaries(dir / "out"), ::testing::IsEmpty()) << c.status;
        EXPECT_EQ(NamesIn(dir / "out"), (std::vector<std::string>{"large._JWS", "large.jws"})) << c.status;
        if (ReadAll(dir / "out" / "large.jws") != ReadAll(kExamples / "door-v420.jws")) {
            // On a busy machine the file may be done before the signal that ends the run comes
            // (the first Ctrl-C only asks for a stop): then the result is whole (the stamped copy
            // keeps the size) and the old target its backup.
            EXPECT_EQ(fs::file_size(dir / "out" / "large.jws"), fs::file_size(LargeFigure())) << c.status;
            EXPECT_EQ(ReadAll(dir / "out" / "large._JWS"), ReadAll(kExamples / "door-v420.jws")) << c.status;
            continue;
        }
        EXPECT_THAT(ReadText(dir / "out" / "large._JWS"),
                    ::testing::AnyOf("an older backup", ReadText(kExamples / "door-v420.jws")))
            << c.status;
    }
}

// One Ctrl-C while a file is under way: that file is finished, the next never starts (one file
// at a time here; with several at once, those under way are finished).
TEST_F(CliMidFile, CtrlCStopsBeforeTheNextFileWithStatus130) {
    testing::CliProcess cli(kCli, dir.path(), {"-j", "1", "-d", "out", "in/large.jws", "in/door.jws"});
    ASSERT_TRUE(WaitForTemporary(cli, dir / "out")) << "the run ended before it wrote";
    ASSERT_EQ(kill(cli.Pid(), SIGINT), 0);
    const auto result = cli.Wait();
    EXPECT_EQ(result.exitStatus, 130) << result.out << result.err;
    EXPECT_THAT(result.out,
                HasSubstr("1/2 converted in/large.jws -> out/large.jws (the previous file kept as out/large._JWS)"));
    EXPECT_THAT(result.out, HasSubstr("stopped by Ctrl+C, 1 file not started"));
    EXPECT_EQ(ReadAll(dir / "out" / "large._JWS"), ReadAll(kExamples / "door-v420.jws"));
    EXPECT_EQ(NamesIn(dir / "out"), (std::vector<std::string>{"large._JWS", "large.jws"}));
}
#else
TEST_F(CliMidFile, TerminationAbandonsTheFileUnderWayAndLeavesNothingOfIt) {
    GTEST_SKIP() << "needs a signal sent to one process; a Windows console event goes to every process of "
                    "the console (the handler's cleanup itself is tested in platform_tests)";
}
TEST_F(CliMidFile, CtrlCStopsBeforeTheNextFileWithStatus130) {
    GTEST_SKIP() << "needs a Ctrl-C sent to one process; a Windows console event goes to every process of the "
                    "console";
}
#endif

}  // namespace
}  // namespace morvane
