#pragma once
// Whole-file reading for the figure readers: one read into memory, then a ByteReader over it.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/io_status.h"

namespace morvane {

// Reads the whole file into bytes; a status that says why when it cannot be opened or read.
IoStatus ReadFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

// Reads at most n bytes from the start of the file (for signature tests); fewer when it is shorter.
IoStatus ReadFilePrefix(const std::filesystem::path& path, std::size_t n, std::vector<std::uint8_t>& bytes);

}  // namespace morvane
