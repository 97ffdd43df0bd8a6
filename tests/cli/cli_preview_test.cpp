// morvane-cli --preview OUT.png [--size N] FILE: the PNG it writes (its size, not its pixels), the
// nothing it writes for a file it cannot draw, its usage errors, and where it finds its picture
// module on Linux.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "cli_process.h"
#include "support/png_size.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::PngSize;
using testing::PngSizeOf;
using testing::ReadAll;
using testing::ReadText;
using testing::RunCli;
using testing::ScratchFolder;
using testing::WriteAll;
using testing::WriteText;

const fs::path kCli = MORVANE_CLI;
const fs::path kExamples = MORVANE_EXAMPLES;

// A name given as UTF-8, as the arguments are, whatever the system's narrow encoding.
fs::path Utf8Path(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::size_t EntriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A Qt platform that cannot start here and no display: the picture must be painted all the same.
const testing::CliInput kNoDisplay{{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ""}}, {}};

#ifdef MORVANE_CLI_PREVIEW

TEST(CliPreview, WritesAPictureOfEachFormatAtTheSizeAskedWithoutADisplay) {
    struct Case {
        const char* example;
        std::vector<std::string> size;  // the options that give the size
        std::uint32_t pixels;
    };
    const Case cases[] = {
        {"window.jwk", {}, 512},
        {"door-v420.jws", {"--size", "100"}, 100},
        {"door-v600.jws", {"--size=1"}, 1},
        {"door-v300.jws", {"--size", "4096"}, 4096},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        // A Japanese name and an extension that says nothing: the format is told by the bytes.
        const std::string input = std::string("踊り場_") + c.example + ".bak";
        WriteAll(dir / Utf8Path(input), ReadAll(kExamples / c.example));
        WriteText(dir / Utf8Path("図.png"), "the picture of before");
        std::vector<std::string> args{"--preview", "図.png"};
        args.insert(args.end(), c.size.begin(), c.size.end());
        args.push_back(input);
        const auto result = RunCli(kCli, dir.path(), args, kNoDisplay);
        EXPECT_EQ(result.exitStatus, 0) << c.example << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.example;
        EXPECT_EQ(PngSizeOf(dir / Utf8Path("図.png")), (PngSize{c.pixels, c.pixels})) << c.example;
        EXPECT_EQ(EntriesIn(dir.path()), 2U) << "nothing converted, nothing left over";
    }
}

TEST(CliPreview, WritesNothingForAFileItCannotDrawOrAPlaceItCannotWrite) {
    ScratchFolder dir;
    const std::vector<std::uint8_t> door = ReadAll(kExamples / "door-v420.jws");
    WriteAll(dir / "cut.jws", std::vector<std::uint8_t>(door.begin(), door.begin() + 200));
    WriteAll(dir / "door.jws", door);
    WriteText(dir / "notes.jws", "a text file about a figure\n");
    fs::create_directory(dir / "a-folder.jws");
    WriteText(dir / "kept.png", "the picture of before");
    const std::vector<std::string> before = dir.Names();
    const struct {
        const char* file;
        const char* output;
        const char* named;  // the file the message names
    } cases[] = {
        {"cut.jws", "kept.png", "cut.jws"},
        {"notes.jws", "kept.png", "notes.jws"},
        {"missing.jws", "kept.png", "missing.jws"},
        {"a-folder.jws", "new.png", "a-folder.jws"},
        {"door.jws", "no-such-folder/out.png", "no-such-folder/out.png"},
        {"door.jws", "a-folder.jws", "a-folder.jws"},
    };
    for (const auto& c : cases) {
        const auto result = RunCli(kCli, dir.path(), {"--preview", c.output, c.file});
        EXPECT_EQ(result.exitStatus, 1) << c.file;
        EXPECT_THAT(result.err, HasSubstr(std::string(c.named) + ": ")) << c.file;
        EXPECT_THAT(result.err, HasSubstr("; no picture written\n")) << c.file;
    }
    EXPECT_EQ(dir.Names(), before) << "no picture, no temporary file";
    EXPECT_EQ(ReadText(dir / "kept.png"), "the picture of before");
#ifndef _WIN32
    const auto japanese =
        RunCli(kCli, dir.path(), {"--preview", "kept.png", "notes.jws"}, {{{"LC_ALL", "ja_JP.UTF-8"}}, {}});
    EXPECT_EQ(japanese.exitStatus, 1);
    EXPECT_THAT(japanese.err, HasSubstr("notes.jws：図形ファイルではありません。画像は書き込んでいません"));
#endif
}

#ifndef _WIN32
// A link at OUT is a name like any other: it is replaced, and what it pointed to stays as it was.
TEST(CliPreview, ReplacesALinkAtTheOutputRatherThanWritingThroughIt) {
    ScratchFolder dir, elsewhere;
    WriteAll(dir / "door.jws", ReadAll(kExamples / "door-v420.jws"));
    WriteText(elsewhere / "precious.txt", "not a picture");
    fs::create_symlink(elsewhere / "precious.txt", dir / "out.png");
    EXPECT_EQ(RunCli(kCli, dir.path(), {"--preview", "out.png", "door.jws"}).exitStatus, 0);
    EXPECT_FALSE(fs::is_symlink(dir / "out.png"));
    EXPECT_EQ(PngSizeOf(dir / "out.png"), (PngSize{512, 512}));
    EXPECT_EQ(ReadText(elsewhere / "precious.txt"), "not a picture");
}
#endif

#endif  // MORVANE_CLI_PREVIEW

#ifdef MORVANE_PICTURE_MODULE
// morvane-cli loads its picture module from beside itself or from the installed place relative to
// its folder, and from nowhere else: not from the current folder or the library path. A module it
// cannot load, or one of another interface, means no pictures (a usage error, as in a build
// without them), and nothing is written.
TEST(CliPreview, LoadsThePictureModuleOnlyFromItsOwnPlacesAndRefusesOneOfAnotherVersion) {
    const fs::path installed = fs::path("bin") / MORVANE_MODULES_FROM_BINDIR / "morvane-picture.so";
    const struct {
        const char* what;
        fs::path module;  // where the picture module is put, in the program's tree
        fs::path copyOf;  // what is put there
        int exitStatus;
        std::string said;  // in the message, after the program tree's path
    } cases[] = {
        {"none", {}, {}, 2, "cannot make pictures: cannot load {}/" + installed.lexically_normal().string()},
        {"installed", installed, MORVANE_PICTURE_MODULE, 0, ""},
        {"beside, not a module", "bin/morvane-picture.so", kExamples / "door-v420.jws", 2,
         "cannot make pictures: cannot load {}/bin/morvane-picture.so: "},
        {"beside, of another version", "bin/morvane-picture.so", MORVANE_STALE_PICTURE_MODULE, 2,
         "cannot make pictures: {}/bin/morvane-picture.so belongs to another version of Morvane "
         "(interface 0; this morvane-cli needs 1)"},
    };
    for (const auto& c : cases) {
        ScratchFolder tree, work;
        const fs::path root = fs::canonical(tree.path());
        fs::create_directories(root / "bin");
        fs::copy_file(kCli, root / "bin/morvane-cli");
        if (!c.module.empty()) {
            fs::create_directories((root / c.module).parent_path());
            fs::copy_file(c.copyOf, root / c.module);
        }
        // A working module where the program must not look: the current folder and the library path.
        fs::copy_file(MORVANE_PICTURE_MODULE, work / "morvane-picture.so");
        WriteAll(work / "door.jws", ReadAll(kExamples / "door-v420.jws"));
        const testing::CliInput input{{{"LD_LIBRARY_PATH", work.path().string()}}, {}};
        const auto result = RunCli(root / "bin/morvane-cli", work.path(), {"--preview", "out.png", "door.jws"}, input);
        EXPECT_EQ(result.exitStatus, c.exitStatus) << c.what << ": " << result.err;
        if (c.exitStatus == 0) {
            EXPECT_EQ(PngSizeOf(work / "out.png"), (PngSize{512, 512})) << c.what;
            continue;
        }
        std::string said = c.said;
        said.replace(said.find("{}"), 2, root.string());
        EXPECT_THAT(result.err, HasSubstr(said)) << c.what;
        EXPECT_THAT(result.err, HasSubstr("morvane-cli --help")) << c.what;
        EXPECT_EQ(work.Names(), (std::vector<std::string>{"door.jws", "morvane-picture.so"})) << c.what;
        // Conversions do not need the module.
        EXPECT_EQ(RunCli(root / "bin/morvane-cli", work.path(), {"-q", "-n", "--beside", "door.jws"}).exitStatus, 0)
            << c.what;
    }
    ScratchFolder tree, work;
    fs::create_directories(tree / "bin");
    fs::copy_file(kCli, tree / "bin/morvane-cli");
    WriteAll(work / "door.jws", ReadAll(kExamples / "door-v420.jws"));
    const auto japanese = RunCli(tree / "bin/morvane-cli", work.path(), {"--preview", "out.png", "door.jws"},
                                 {{{"LC_ALL", "ja_JP.UTF-8"}}, {}});
    EXPECT_EQ(japanese.exitStatus, 2);
    EXPECT_THAT(japanese.err, HasSubstr("画像を作れません："));
    EXPECT_THAT(japanese.err, HasSubstr("morvane-picture.so を読み込めません："));
}
#endif

TEST(CliPreview, UsageErrorsExitWithTwoAndWriteNothing) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--preview"}, "give OUT.png after --preview"},
        {{"--preview", "out.png"}, "--preview makes a picture of one FILE; give exactly one"},
        {{"--preview", "out.png", "a.jws", "a.jws"}, "--preview makes a picture of one FILE; give exactly one"},
        {{"--preview", "out.png", "--size"}, "give N after --size"},
        {{"--preview", "out.png", "--size", "0", "a.jws"},
         "--size takes a whole number of pixels from 1 to 4096, not 0"},
        {{"--preview", "out.png", "--size", "4097", "a.jws"}, "from 1 to 4096, not 4097"},
        {{"--preview", "out.png", "--size", "12px", "a.jws"}, "from 1 to 4096, not 12px"},
        {{"--size", "64", "a.jws"}, "--size works only with --preview OUT.png; give --preview OUT.png too"},
        {{"--preview", "a.png", "--preview", "b.png", "a.jws"}, "--preview is given more than once"},
        {{"--preview", "out.png", "-d", "out", "a.jws"}, "--preview and -d cannot be given together"},
        {{"--preview", "out.png", "--beside", "a.jws"}, "--preview and --beside cannot be given together"},
        {{"--preview", "out.png", "-n", "a.jws"}, "--preview and -n cannot be given together"},
        {{"--preview", "out.png", "--check", "a.jws"}, "--preview and --check cannot be given together"},
        {{"--preview", "out.png", "--json", "a.jws"}, "--preview and --json cannot be given together"},
        {{"--preview", "out.png", "-r", "a.jws"}, "--preview and -r cannot be given together"},
        {{"--preview", "out.png", "--files-from", "list.txt"}, "--preview and --files-from cannot be given together"},
#ifndef MORVANE_CLI_PREVIEW
        {{"--preview", "out.png", "a.jws"}, "--preview is not available in this build"},
#endif
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        WriteAll(dir / "a.jws", ReadAll(kExamples / "door-v600.jws"));
        WriteText(dir / "list.txt", "a.jws\n");
        fs::create_directory(dir / "out");
        const auto result = RunCli(kCli, dir.path(), c.args);
        EXPECT_EQ(result.exitStatus, 2) << c.message;
        EXPECT_THAT(result.err, HasSubstr(c.message));
        EXPECT_THAT(result.err, HasSubstr("morvane-cli --help")) << c.message;
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.jws", "list.txt", "out"})) << c.message;
        EXPECT_TRUE(fs::is_empty(dir / "out")) << c.message;
    }
}

}  // namespace
}  // namespace morvane
