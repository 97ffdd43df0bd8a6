#pragma once
// The double-byte characters of code page 932 as UTF-16 code units (tools/generate-cp932-table.sh
// makes cp932_table.cpp). A pair is found through its lead byte's row; its trail byte picks the
// column: 0x40..0x7E are columns 0..62, 0x80..0xFC columns 63..187.
#include <cstddef>
#include <cstdint>

namespace morvane::cp932 {

inline constexpr unsigned kFirstLead = 0x81;
inline constexpr std::size_t kLeadCount = 0xFC - kFirstLead + 1;
inline constexpr std::size_t kTrailCount = 188;

// The row of kRows for lead byte kFirstLead + i, or -1 when no pair of that lead byte is mapped.
extern const std::int16_t kRowOfLead[kLeadCount];
// kRowCount rows; 0 for a pair that is no character.
extern const char16_t kRows[][kTrailCount];
extern const std::size_t kRowCount;
// The number of non-zero entries of kRows.
extern const std::size_t kMappedPairCount;

}  // namespace morvane::cp932
