#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it
// (read-only files included) when the test ends, and the small file helpers the tests share.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace morvane::testing {

class ScratchFolder {
public:
    ScratchFolder() : ScratchFolder(std::filesystem::temp_directory_path()) {}
    // In another folder than the system's temporary one.
    explicit ScratchFolder(const std::filesystem::path& under) {
        static std::atomic<unsigned> serial{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = under / ("morvane-test-" + std::to_string(stamp) + "-" + std::to_string(serial.fetch_add(1)));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // Never through a link: what it points to is not the test's to change.
            std::error_code kind;
            if (it->is_symlink(kind)) continue;
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, kind);
        }
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

    // The names of the entries of the folder itself, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = ReadAll(file);
    return std::string(bytes.begin(), bytes.end());
}

// Writes the bytes (folders created) and returns the path.
inline std::filesystem::path WriteAll(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

inline std::filesystem::path WriteText(const std::filesystem::path& file, std::string_view text) {
    return WriteAll(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The names directly in the folder that are the program's temporary files (".morvane-…").
inline std::vector<std::string> TemporaryNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".morvane-")) names.push_back(name);
    }
    return names;
}

// What a folder holds, its subfolders included, sorted: each entry's relative name with, for a
// file, its bytes, for a link where it points, for a folder "/", for anything else "(special)".
// Nothing is opened but plain files, so a named pipe in it cannot stop the test.
inline std::vector<std::string> Snapshot(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = fs::relative(it->path(), folder).generic_string();
        switch (it->symlink_status().type()) {
            case fs::file_type::regular: entries.push_back(name + "=" + ReadText(it->path())); break;
            case fs::file_type::directory: entries.push_back(name + "/"); break;
            case fs::file_type::symlink:
                entries.push_back(name + " -> " + fs::read_symlink(it->path()).string());
                break;
            default: entries.push_back(name + " (special)"); break;
        }
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace morvane::testing
