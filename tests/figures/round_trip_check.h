#pragma once
// The checks of the fuzz targets and the regression tests, on any bytes:
//   - a load never breaks the figure model's rules (order entries naming each element once and
//     in order, counts within their lists, the used block definitions exactly those reachable
//     from the main list's insertions), and its result agrees with its status;
//   - whatever was loaded, completely or not, is stamped and written; the written file reads
//     back completely and equals what ExpectRoundTrip says;
//   - writing the read-back figure again gives the same bytes, unless the first write changed
//     texts that the writer changes once more (a "^m" pair that cleaning itself forms, a
//     "^@BM%temp%%temp%" image reference); then the second write must read back as expected too.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace morvane {

class JwsFigure;

// Empty when doc keeps the rules; complete: the load reported a whole read.
std::string ModelRuleBreak(const JwsFigure& doc, bool complete);

// Loads bytes and checks the load; empty when everything holds.
std::string LoadFailure(std::span<const std::uint8_t> bytes);

// Writes bytes to the file at path and loads it with LoadFromFile and with LoadFromBytes: both
// must give the same result, status and figure. Empty when they agree.
std::string FileLoadDifference(std::span<const std::uint8_t> bytes, const std::filesystem::path& path);

// Loads, stamps, writes, reads back and writes again; empty when everything holds.
std::string RoundTripFailure(std::span<const std::uint8_t> bytes);

}  // namespace morvane
