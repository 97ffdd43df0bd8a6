#pragma once
// The width and height a PNG file says it has, read from its signature and its first chunk: what
// the tests of the programs that write pictures check, rather than the pixels.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace morvane::testing {

struct PngSize {
    std::uint32_t width = 0, height = 0;
    bool operator==(const PngSize&) const = default;
};

inline std::uint32_t BigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
}

// The size of a PNG file from its first chunk, IHDR; nothing for any other file.
inline std::optional<PngSize> PngSizeOf(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = ReadAll(file);
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || !std::equal(signature.begin(), signature.end(), bytes.begin())) return std::nullopt;
    if (std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") return std::nullopt;
    return PngSize{BigEndian32(bytes, 16), BigEndian32(bytes, 20)};
}

}  // namespace morvane::testing
