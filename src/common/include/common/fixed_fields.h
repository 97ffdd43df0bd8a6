#pragma once
// Filling fixed-length byte fields of binary records.
#include <cstdint>
#include <span>
#include <string_view>

namespace morvane {

// Copies the first min(|n|, text length) bytes of text to the start of dest; nothing else of
// dest is touched (no padding, no terminator). Never writes past dest's end.
void PutFixedText(std::span<std::uint8_t> dest, std::string_view text, std::int32_t n);

// Sets the first n bytes of dest to value; n <= 0 writes nothing. Never writes past dest's end.
void FillBytes(std::span<std::uint8_t> dest, std::uint8_t value, std::int32_t n);

}  // namespace morvane
