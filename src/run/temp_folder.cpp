#include "run/temp_folder.h"

#include <system_error>

namespace morvane {

std::filesystem::path TempFolderPath(const std::filesystem::path& exeFolder) { return exeFolder / "TEMP"; }

void CreateTempFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directory(folder, ec);
}

void RemoveTempFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // remove() takes an empty folder only; a folder with files in it stays.
    if (std::filesystem::is_directory(folder, ec)) std::filesystem::remove(folder, ec);
}

}  // namespace morvane
