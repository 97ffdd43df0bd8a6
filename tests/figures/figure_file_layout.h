#pragma once
// Where everything stands in the bytes of a .jws file: each object's class and body, the
// attribute headers inside the body, an insertion's or a definition's block number, the class
// tags' schema numbers and the bytes after the last block definition. A walk of its own, apart
// from the reader, that reads no value it need not: the byte comparison of a conversion
// (conversion_difference.h) stands on it, so that the reader and the writer are checked against
// something that shares no code with them. It follows the reader's reading of the format: a
// class tag that names no entity class yields no object and is not counted.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace morvane {

struct FileObject {
    std::string className;             // as its tag names it; "" when it names no class
    std::size_t begin = 0;             // the body, after the class tag
    std::size_t end = 0;               // a definition's body ends before its entity count
    std::vector<std::size_t> headers;  // where its attribute headers begin
    std::size_t numberAt = 0;          // an insertion's or a definition's block number; 0 for none
    std::vector<FileObject> entities;  // a block definition's own entities
};

struct FileLayout {
    std::int32_t version = 0;
    std::size_t headerSize = 0;  // of an attribute header: 15, or 13 below version 351
    std::vector<FileObject> entities;
    std::vector<FileObject> definitions;
    std::map<std::string, std::uint16_t> schemas;  // each class's schema number, from its first new-class tag
    std::size_t tail = 0;                          // where the bytes after the last definition begin
    std::string failure;                           // empty when the walk reached the last definition
};

// The size of the file header, where the body begins.
inline constexpr std::size_t kFileHeaderSize = 452;

FileLayout WalkFigureFile(std::span<const std::uint8_t> bytes);

// The 32-bit value at offset `at` (0 when it is not all there).
std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t at);

}  // namespace morvane
