#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the test. Its name is random, so test processes running side by side never share one.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace morvane::fixture {

class TempFolder {
public:
    TempFolder()
        : path_(std::filesystem::temp_directory_path() / ("morvane_jwk_" + std::to_string(std::random_device{}()) + "_" +
                                                          std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes bytes to a file of that name in the folder and returns its path.
    std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const auto file = path_ / name;
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::filesystem::path path_;
};

}  // namespace morvane::fixture
