/*
 * Checks the platform functions on a POSIX system: the user's folders, the executable and settings
 * paths, the recognition of system program folders and the stored form of a path. Where a result
 * depends on the environment, the test makes a scratch folder, points HOME or XDG_CONFIG_HOME into
 * it through EnvironmentValue and then asks the platform layer. The guards are declared after the
 * folder, so the old values are back before the folder is removed.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::WriteText;

// Sets an environment variable for one test and puts the old value back.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied before the change, since setenv may invalidate the pointer getenv gave. A
        // variable that was not set leaves old_ empty, so the destructor unsets it instead of
        // leaving an empty value behind.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvironmentValue() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    // The pointer is kept, not the text, so the name must outlive the guard; the string literals
    // passed here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PlatformPosix, UserDirsGiveTheDesktopAndDocumentsFolders) {
    ScratchFolder dir;
    const EnvironmentValue home("HOME", (dir / "home").string());
    const EnvironmentValue config("XDG_CONFIG_HOME", (dir / "config").string());
    // One entry starts at $HOME and must be expanded, the other is absolute and must come back
    // untouched by HOME.
    WriteText(dir / "config" / "user-dirs.dirs",
              "# written by xdg-user-dirs-update\n"
              "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n"
              "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
              "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
    EXPECT_EQ(platform::DesktopFolder(), dir / "home" / "デスクトップ");
    EXPECT_EQ(platform::DocumentsFolder(), fs::path("/srv/docs"));
}

TEST(PlatformPosix, WithoutUserDirsTheFoldersAreDesktopAndDocumentsInHome) {
    ScratchFolder dir;
    const EnvironmentValue home("HOME", (dir / "home").string());
    const EnvironmentValue config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(platform::DesktopFolder(), dir / "home" / "Desktop");
    EXPECT_EQ(platform::DocumentsFolder(), dir / "home" / "Documents");
}

TEST(PlatformPosix, ExecutablePathIsThisTestProgram) {
    const fs::path exe = platform::ExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(exe.is_absolute());
    EXPECT_TRUE(fs::is_regular_file(exe));
}

TEST(PlatformPosix, SettingsFileLivesBesideTheProgramsOrElseInTheConfigFolder) {
    ScratchFolder dir;
    const EnvironmentValue config("XDG_CONFIG_HOME", (dir / "config").string());
    const fs::path folder = platform::ExecutablePath().parent_path();
    // Where the tests are built decides which branch holds, so the expectation follows the same
    // question: can this user write beside the program?
    if (access(folder.c_str(), W_OK) == 0) {
        EXPECT_EQ(platform::SettingsFilePath(), folder / "morvane.dat");
    } else {
        EXPECT_EQ(platform::SettingsFilePath(), dir / "config" / "morvane" / "morvane.dat");
    }
}

TEST(PlatformPosix, SystemProgramFoldersAreKnownHoweverTheyAreSpelt) {
    // Repeated slashes, a trailing slash, "." and ".." must not matter: "/usr/lib/../bin" comes
    // down to "/usr/bin".
    for (const char* folder : {"/usr/bin", "/usr/bin/", "/usr//local/bin", "/bin/./", "/usr/lib/../bin"}) {
        EXPECT_TRUE(platform::IsSystemProgramFolder(folder)) << folder;
    }
    // A path below a system folder, its parent, the empty path and a relative path that merely
    // ends in "bin" do not count.
    for (const char* folder : {"/usr/bin/morvane", "/home/user/bin", "/usr", "", "build/release/bin"}) {
        EXPECT_FALSE(platform::IsSystemProgramFolder(folder)) << folder;
    }
    EXPECT_FALSE(platform::IsSystemProgramFolder(platform::ExecutablePath().parent_path())) << "a build folder";
}

TEST(PlatformPosix, StoredPathTextIsTheNativeBytes) {
    // These bytes are not valid UTF-8, so a conversion through Unicode would lose or reject them.
    const fs::path path(std::string("/a/\x82\xA0\xFF/b"));
    EXPECT_EQ(platform::PathToStoredText(path), std::string("/a/\x82\xA0\xFF/b"));
    EXPECT_EQ(platform::StoredTextToPath(platform::PathToStoredText(path)), path);
}

}  // namespace
}  // namespace morvane
