#pragma once
// What a figure will take in memory, foreseen before anything is allocated for it, and the
// budget every figure read from a file is held to (JwsFigure::kMemoryPerFileByte bytes for each
// byte of the file, and JwsFigure::kMemoryAllowance more). The .jws reader counts its figure
// with these, and the .jwk reader the figure its translation fills.
#include <cstddef>
#include <cstdint>
#include <string>

namespace morvane {

// The allocator's own bytes beside every heap block, and the longest text a std::string holds
// without one.
inline constexpr std::size_t kHeapOverhead = 16;
inline constexpr std::size_t kInlineTextBytes = 15;

// A heap block of n bytes, with the allocator's overhead; none for n = 0.
constexpr std::uint64_t HeapBytes(std::uint64_t n) { return n == 0 ? 0 : n + kHeapOverhead; }
// The heap block of a text of n bytes (and its terminating zero); none for a short text.
constexpr std::uint64_t TextBytes(std::uint64_t n) { return n <= kInlineTextBytes ? 0 : HeapBytes(n + 1); }

// The bytes of memory a figure read from a file of fileSize bytes may take.
std::uint64_t FigureMemoryBudget(std::uint64_t fileSize);

// "64 MB", or "0.3 MB" below 10 MB: a size as a refusal says it.
std::string MegaBytes(std::uint64_t bytes);

}  // namespace morvane
