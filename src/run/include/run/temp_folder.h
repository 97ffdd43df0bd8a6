#pragma once
// The folder "TEMP" beside the executable that exists while the program runs. Nothing writes
// into it; it is created at start-up and removed at shut-down when empty.
#include <filesystem>

namespace morvane {

// exeFolder / "TEMP".
std::filesystem::path TempFolderPath(const std::filesystem::path& exeFolder);

// Creates the folder; an existing folder or a failure is ignored.
void CreateTempFolder(const std::filesystem::path& folder);

// Removes the folder when it is empty; a folder with files in it, a missing one or any failure
// is left as it is.
void RemoveTempFolder(const std::filesystem::path& folder);

}  // namespace morvane
