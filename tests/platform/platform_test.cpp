// The platform layer on the system the tests run on: the same expectations on Linux and Windows
// where the two agree, the system's own forms where they differ.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// Two figure names and folders a Japanese user types, and the characters around them.
const char8_t* const kTypedPaths[] = {
    u8"図形/扉.jws",
    u8"C:/Users/山田/デスクトップ/出力/",
    u8"ｶﾀｶﾅ ﾃｽﾄ/全角　空白/①②.JWK",
    u8"emoji 😀 and ümlauts",
    u8"plain/ascii folder/",
};

TEST(PlatformStoredText, TypedPathsRoundTrip) {
    for (const char8_t* typed : kTypedPaths) {
        const fs::path path(typed);
        const std::string stored = platform::PathToStoredText(path);
        EXPECT_EQ(platform::StoredTextToPath(stored), path) << reinterpret_cast<const char*>(typed);
    }
}

TEST(PlatformStoredText, StoredTextOfJapaneseNameIsUtf8) {
    // On Windows the file holds UTF-8; on Linux the name's own bytes, UTF-8 on every usual system.
    const fs::path path(u8"図形/扉.jws");
    const std::string stored = platform::PathToStoredText(path);
    const std::u8string expected = path.u8string();
    EXPECT_EQ(stored, std::string(expected.begin(), expected.end()));
}

#ifdef _WIN32
TEST(PlatformStoredText, LoneSurrogateInAWindowsNameRoundTrips) {
    // NTFS allows unpaired UTF-16 surrogates in names; they must survive the settings file too.
    const std::wstring wide = std::wstring(L"a") + wchar_t(0xD800) + L"b" + wchar_t(0xDC01);
    const fs::path path(wide);
    EXPECT_EQ(platform::StoredTextToPath(platform::PathToStoredText(path)).native(), wide);
}

TEST(PlatformStoredText, TextThatIsNotUtf8IsReadInTheAnsiCodePage) {
    // A settings file written in the ANSI code page holds Shift-JIS bytes, not UTF-8.
    const std::string ansi = "C:\\out\\\xE9t\xE9";  // not UTF-8 in any code page's reading
    wchar_t expected[32]{};
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), expected, 32);
    ASSERT_GT(length, 0);
    EXPECT_EQ(platform::StoredTextToPath(ansi).native(), std::wstring(expected, static_cast<std::size_t>(length)));
}
#endif

TEST(PlatformFolders, ExecutablePathNamesThisTestProgram) {
    const fs::path exe = platform::ExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(exe.is_absolute());
    EXPECT_TRUE(fs::is_regular_file(exe));
    EXPECT_EQ(exe.stem(), fs::path("platform_tests"));
}

TEST(PlatformFolders, SettingsFileLiesBesideAWritableExecutable) {
    const fs::path exe = platform::ExecutablePath();
    ASSERT_FALSE(exe.empty());
    const fs::path settings = platform::SettingsFilePath();
    EXPECT_EQ(settings.filename(), fs::path("morvane.dat"));
    EXPECT_EQ(settings.parent_path(), exe.parent_path());  // the build folder takes new files
}

#ifdef _WIN32
TEST(PlatformFolders, ShellGivesAbsoluteDesktopAndDocumentsFolders) {
    const fs::path desktop = platform::DesktopFolder();
    const fs::path documents = platform::DocumentsFolder();
    ASSERT_FALSE(desktop.empty());
    ASSERT_FALSE(documents.empty());
    EXPECT_TRUE(desktop.is_absolute());
    EXPECT_TRUE(documents.is_absolute());
    EXPECT_NE(desktop, documents);
}

TEST(PlatformArguments, WideCommandLineGivesEveryArgument) {
    // gtest_main passes no arguments of its own; argv[0] is the program as it was started.
    const auto arguments = platform::CommandLineArguments(0, nullptr);
    ASSERT_FALSE(arguments.empty());
    EXPECT_EQ(platform::StoredTextToPath(arguments[0]).stem(), fs::path("platform_tests"));
}
#endif

#ifdef _WIN32
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class PlatformFiles : public ::testing::Test {
protected:
    testing::ScratchFolder scratch_;
};

TEST_F(PlatformFiles, WildcardsInTheLastComponentExpandToSortedMatches) {
    const fs::path folder = scratch_.path();
    for (const char8_t* name :
         {u8"b.jws", u8"A.JWS", u8"c.jwk", u8"plan.jwsx", u8"図形/窓.JWK", u8"図形/扉.jwk", u8"hidden.jws"}) {
        fs::create_directories((folder / name).parent_path());
        WriteFile(folder / name, "figure");
    }
    fs::create_directory(folder / "folder.jws");
    ASSERT_TRUE(SetFileAttributesW((folder / "hidden.jws").c_str(), FILE_ATTRIBUTE_HIDDEN));
    const std::string base = platform::PathToStoredText(folder);
    struct Case {
        std::string argument;
        std::vector<std::string> expanded;
    };
    const Case cases[] = {
        // Case ignored, sorted without regard to case, hidden files left out, folders kept as a shell does.
        {base + "\\*.jws", {base + "\\A.JWS", base + "\\b.jws", base + "\\folder.jws"}},
        // The folder part keeps its separators as typed.
        {base + "/図形/*.JWK", {base + "/図形/扉.jwk", base + "/図形/窓.JWK"}},
        {base + "\\?.JW?", {base + "\\A.JWS", base + "\\b.jws", base + "\\c.jwk"}},
        {base + "\\*s*x", {base + "\\plan.jwsx"}},
        // Nothing matches, no wildcard, or a wildcard in a folder component: the argument as it is.
        {base + "\\*.txt", {base + "\\*.txt"}},
        {base + "\\missing.jws", {base + "\\missing.jws"}},
        {base + "\\*\\窓.JWK", {base + "\\*\\窓.JWK"}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::ExpandWildcards({c.argument}), c.expanded) << c.argument;
    // Several arguments keep their order; each expands in place.
    EXPECT_EQ(platform::ExpandWildcards({base + "\\c.*", "x", base + "\\a.jws"}),
              (std::vector<std::string>{base + "\\c.jwk", "x", base + "\\a.jws"}));
}
#else
TEST(PlatformArguments, WildcardsAreLeftToTheShell) {
    // A quoted "*.jws" reached the program on purpose: it names a file of that name.
    const std::vector<std::string> arguments{"*.jws", "図形/?.jwk", "a.jws"};
    EXPECT_EQ(platform::ExpandWildcards(arguments), arguments);
}
#endif

}  // namespace
}  // namespace morvane
