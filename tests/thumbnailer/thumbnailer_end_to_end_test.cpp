// morvane-thumbnailer run as a file manager runs it: -s SIZE INPUT OUTPUT, then its exit status,
// the PNG it wrote (its size), and nothing at all written for inputs it cannot read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "figures/example_figures.h"
#include "jwk/jwk_sample_figures.h"
#include "support/png_size.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::PngSize;
using testing::PngSizeOf;
using testing::RunCli;
using testing::ScratchFolder;
using testing::WriteAll;
using testing::WriteText;

const fs::path kThumbnailer = MORVANE_THUMBNAILER;
const fs::path kExamples = MORVANE_EXAMPLES;

// Bare names in args, such as "door.jws", are relative to cwd. The tests pass the scratch folder
// there, so its Names() show what a run left behind.
testing::CliResult Thumbnail(const fs::path& cwd, const std::vector<std::string>& args,
                             const testing::CliInput& input = {}) {
    return RunCli(kThumbnailer, cwd, args, input);
}

// A Qt platform that cannot start here and no display: the program must pick its own.
class WithoutDisplay {
public:
    // Both values are kept before either variable is changed, since the destructor has nothing
    // else to go by. The change holds for the whole test process while the object lives.
    WithoutDisplay() {
        Keep("QT_QPA_PLATFORM", platform_);
        Keep("DISPLAY", display_);
        // xcb is Qt's X11 platform and needs an X server, so a program that obeyed this setting
        // with DISPLAY gone could not start.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("DISPLAY");
    }
    ~WithoutDisplay() {
        Restore("QT_QPA_PLATFORM", platform_);
        Restore("DISPLAY", display_);
    }
    WithoutDisplay(const WithoutDisplay&) = delete;
    WithoutDisplay& operator=(const WithoutDisplay&) = delete;

private:
    // The text is copied because a later setenv or unsetenv may invalidate getenv's pointer. A
    // variable that is not set leaves value empty, while one set to "" is kept as an empty string.
    static void Keep(const char* name, std::optional<std::string>& value) {
        if (const char* v = std::getenv(name)) value = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            // A variable that was absent is removed again, not set to "", which a program can tell
            // apart from absent.
            unsetenv(name);
        }
    }
    std::optional<std::string> platform_, display_;
};

TEST(Thumbnailer, DrawsEveryExampleAtTheRequestedSizeWithoutADisplay) {
    // The object needs its name: an unnamed temporary would restore the environment at the end of
    // this statement, before the first run.
    const WithoutDisplay noDisplay;
    ScratchFolder folder;
    for (const char* name : {"door-v300.jws", "door-v420.jws", "door-v600.jws", "window.jwk"}) {
        // A Japanese name, as figure libraries have them, and an extension that says nothing.
        const fs::path input = folder / (std::string("踊り場_") + name + ".bak");
        fs::copy_file(kExamples / name, input);
        for (const int size : {256, 100}) {
            const fs::path output = folder / (std::string(name) + "-" + std::to_string(size) + ".png");
            const testing::CliResult result =
                Thumbnail(folder.path(), {"-s", std::to_string(size), input.string(), output.string()});
            EXPECT_EQ(result.exitStatus, 0) << name << ": " << result.err;
            const auto size32 = static_cast<std::uint32_t>(size);
            // The picture is a full square whatever the figure's proportions: 100 must give 100 x
            // 100. A missing output or one that is no PNG gives nullopt and fails here too.
            EXPECT_EQ(PngSizeOf(output), (PngSize{size32, size32})) << name;
        }
    }
}

TEST(Thumbnailer, WritesNothingForAFileItCannotRead) {
    ScratchFolder folder;
    const std::vector<std::uint8_t> door = examples::DoorFigureBytes(420);
    // The first half of a valid figure, so the file begins properly and then breaks off.
    WriteAll(folder / "cut.jws",
             std::vector<std::uint8_t>(door.begin(), door.begin() + static_cast<std::ptrdiff_t>(door.size() / 2)));
    WriteText(folder / "notes.jws", "JwsData is not enough: this is a text file about a figure.\n");
    WriteText(folder / "plain.txt", "a text file\n");
    fs::create_directory(folder / "a-folder.jws");
    // 113 KB whose texts' copies of one pooled text would take 131 MB.
    WriteAll(folder / "many-texts.jwk", testing::TextsNamingOnePooledText(2000, std::string(65535, 'A')).Bytes());
    WriteText(folder / "kept.png", "the picture of before");
    // Taken once the inputs and kept.png exist and before the first run, so any name a run adds or
    // removes shows in the comparison after the loop. missing.jws is never created.
    const std::vector<std::string> before = folder.Names();

    for (const char* input : {"cut.jws", "notes.jws", "plain.txt", "missing.jws", "a-folder.jws", "many-texts.jwk"}) {
        const testing::CliResult result = Thumbnail(folder.path(), {"-s", "128", input, "out.png"});
        EXPECT_EQ(result.exitStatus, 1) << input;
        EXPECT_NE(result.err.find(input), std::string::npos) << input << ": " << result.err;
        // The same input again, now with an output that already exists: a failed run must leave
        // the old picture as it was.
        const testing::CliResult kept = Thumbnail(folder.path(), {"-s", "128", input, "kept.png"});
        EXPECT_EQ(kept.exitStatus, 1) << input;
    }
    EXPECT_EQ(folder.Names(), before) << "no picture, no temporary file";
    // Names() compares names only, so the content of kept.png needs its own check.
    EXPECT_EQ(testing::ReadText(folder / "kept.png"), "the picture of before");
    // In the user's language, as the other programs speak.
    const testing::CliInput japanese{{{"LC_ALL", "ja_JP.UTF-8"}}, {}};
    // notes.jws begins with "JwsData", which is 7 bytes, so offset 7 is the space right after it.
    // The whole of err is compared, so one extra line of output would fail the test.
    EXPECT_EQ(Thumbnail(folder.path(), {"-s", "128", "notes.jws", "out.png"}, japanese).err,
              "morvane-thumbnailer: notes.jws：ヘッダーの途中でファイルが終わっています（先頭から 7 バイトの位置）\n");
    // LC_ALL takes precedence over LANG and the other LC_ variables, so the expected language does
    // not depend on the machine's own settings.
    EXPECT_EQ(Thumbnail(folder.path(), {"-s", "128", "notes.jws", "out.png"}, {{{"LC_ALL", "C"}}, {}}).err,
              "morvane-thumbnailer: notes.jws: the file ends inside the header at offset 7\n");
    EXPECT_EQ(Thumbnail(folder.path(), {"-s"}, japanese).err, "使い方：morvane-thumbnailer -s SIZE INPUT OUTPUT.png\n");
}

TEST(Thumbnailer, RefusesAUsageItDoesNotKnow) {
    ScratchFolder folder;
    fs::copy_file(kExamples / "door-v420.jws", folder / "door.jws");
    // door.jws exists, so a refusal comes from the arguments and not from a missing input. The
    // rows cover no size option, sizes 0 and 4097, letters after the number, a path too few or too
    // many, an unknown option and an option without its value.
    const std::vector<std::vector<std::string>> usages = {
        {"door.jws", "out.png"},
        {"-s", "0", "door.jws", "out.png"},
        {"-s", "4097", "door.jws", "out.png"},
        {"-s", "12px", "door.jws", "out.png"},
        {"-s", "128", "door.jws"},
        {"-s", "128", "door.jws", "out.png", "more.png"},
        {"-s", "128", "--large", "door.jws", "out.png"},
        {"-s"},
    };
    for (const auto& args : usages) {
        const testing::CliResult result = Thumbnail(folder.path(), args);
        // Status 2 keeps a wrong usage apart from the 1 that unreadable inputs and unwritable
        // outputs give. Several rows begin with "-s", so the message adds the argument count to
        // help find the row.
        EXPECT_EQ(result.exitStatus, 2) << args.size() << " arguments, first " << args[0];
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
    }
    // Must come before the next copy, which adds a second name to the folder.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"door.jws"});
    // A path that begins with "-" after "--", and the long option.
    fs::copy_file(kExamples / "door-v420.jws", folder / "-door.jws");
    // The names are passed relative to the folder because a full path would not begin with "-",
    // and "--" would then go untested.
    EXPECT_EQ(Thumbnail(folder.path(), {"--size", "64", "--", "-door.jws", "-door.png"}).exitStatus, 0);
    EXPECT_EQ(PngSizeOf(folder / "-door.png"), (PngSize{64, 64}));
}

TEST(Thumbnailer, FailsWithoutAPlaceToWriteTo) {
    ScratchFolder folder;
    fs::copy_file(kExamples / "door-v420.jws", folder / "door.jws");
    // A folder holds the output's name, so no picture can be put there.
    fs::create_directory(folder / "taken.png");
    EXPECT_EQ(Thumbnail(folder.path(), {"-s", "64", "door.jws", "no-such-folder/out.png"}).exitStatus, 1);
    EXPECT_EQ(Thumbnail(folder.path(), {"-s", "64", "door.jws", "taken.png"}).exitStatus, 1);
    // Neither failed run may create no-such-folder or leave a partly written file beside door.jws.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"door.jws", "taken.png"}));
}

}  // namespace
}  // namespace morvane
