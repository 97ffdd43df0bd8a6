#pragma once
// The byte comparison of a converted .jws file with its source. The conversion may change only
// what it is for and what that implies:
//   - every curve attribute becomes 1;
//   - block definitions that no insertion reaches (directly or through other definitions) are
//     left out, so the definition count, the definitions' block numbers and the insertions'
//     block numbers are renumbered, and class tags introduce and refer to classes where the
//     remaining objects need them.
// Everything else must be the source's bytes: the header, every record, every text field in
// the form it was read, every class's schema number, the bytes after the last definition. The
// files are walked by figure_file_layout.h, not by the reader, so the reader and the writer are
// both checked.
#include <cstdint>
#include <span>
#include <string>

namespace morvane {

// Empty when converted is source changed only as above; otherwise the first difference, e.g.
// "entity 3 of 9 (CDataSen): pen colour 0 written as 1".
std::string ConversionDifference(std::span<const std::uint8_t> source, std::span<const std::uint8_t> converted);

// Empty when the file can be walked to its end and every attribute header in it, nested ones
// included, carries curve attribute 1; otherwise where it does not.
std::string UnstampedPlace(std::span<const std::uint8_t> file);

}  // namespace morvane
