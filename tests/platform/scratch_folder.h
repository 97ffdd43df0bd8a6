#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it
// when the test ends.
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace morvane {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& purpose) {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = std::filesystem::temp_directory_path() /
                    ("morvane-" + purpose + "-" + std::to_string(stamp) + "-" + std::to_string(attempt));
            std::error_code ec;
            if (std::filesystem::create_directory(path_, ec)) return;
        }
        path_.clear();
    }
    ~ScratchFolder() {
        if (path_.empty()) return;
        std::error_code ec;
        // Read-only files left by a failed test would stop the removal on Windows.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace morvane
