/*
 * Checks the life of the program's TEMP folder: creating it twice is harmless, and removing it
 * spares a folder that still holds something.
 */
#include "run/temp_folder.h"

#include <gtest/gtest.h>

#include "support/scratch_folder.h"

namespace morvane {
namespace {

using testing::ScratchFolder;

TEST(TempFolder, IsCreatedBesideTheProgramAndRemovedOnlyWhenEmpty) {
    ScratchFolder dir;
    const auto temp = TempFolderPath(dir.path());
    EXPECT_EQ(temp, dir / "TEMP");
    CreateTempFolder(temp);
    EXPECT_TRUE(std::filesystem::is_directory(temp));
    CreateTempFolder(temp);  // a second program start finds it and goes on
    EXPECT_TRUE(std::filesystem::is_directory(temp));

    // A leftover file must survive the removal; once it is gone, the same call takes the folder
    // away.
    testing::WriteText(temp / "left.txt", "x");
    RemoveTempFolder(temp);
    EXPECT_TRUE(std::filesystem::exists(temp / "left.txt"));

    std::filesystem::remove(temp / "left.txt");
    RemoveTempFolder(temp);
    EXPECT_FALSE(std::filesystem::exists(temp));
    RemoveTempFolder(temp);  // missing: ignored
}

}  // namespace
}  // namespace morvane
