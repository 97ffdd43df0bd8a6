#pragma once
// The fixed values of the .jws byte format; its rules are in jws_grammar.h.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvane {

inline constexpr std::string_view kJwsSignature = "JwsData";
inline constexpr std::size_t kJwsSignatureSize = 7;
inline constexpr std::size_t kJwsFillerSize = 193;
inline constexpr std::uint8_t kJwsFillerByte = 0x2E;
inline constexpr std::size_t kJwsHeaderSize = 452;
inline constexpr std::size_t kJwsLayerGroups = 16;
// Signature, filler, version, base point, the layer group scales, six integers, six reals and the
// four extents.
inline constexpr std::size_t kInt32Size = sizeof(std::int32_t);
inline constexpr std::size_t kDoubleSize = sizeof(double);
static_assert(kJwsSignatureSize + kJwsFillerSize + kInt32Size + 2 * kDoubleSize + kJwsLayerGroups * kDoubleSize +
                  6 * kInt32Size + 6 * kDoubleSize + 4 * kDoubleSize ==
              kJwsHeaderSize);

// Versions at which the layout changes.
inline constexpr std::int32_t kFirstVersionWithPenWidth = 351;
inline constexpr std::int32_t kFirstVersionWithDimensionAux = 420;
inline constexpr std::int32_t kFirstVersionWithImageSection = 700;

// Class tags.
inline constexpr std::uint16_t kNewClassTag = 0xFFFF;
inline constexpr std::uint16_t kLongClassRefTag = 0x7FFF;
inline constexpr std::uint16_t kClassRefBase = 0x8000;
inline constexpr std::uint32_t kLongClassRefBit = 0x80000000u;

// Counts: a 16-bit value, or this marker and a 32-bit value.
inline constexpr std::uint16_t kLongCountMarker = 0xFFFF;

// Text fields: a byte length below kLongTextByte, else a 16-bit length, in which these two values
// are markers (a Unicode string follows; a 32-bit length follows).
inline constexpr std::uint8_t kLongTextByte = 0xFF;
inline constexpr std::uint16_t kUnicodeTextMarker = 0xFFFE;
inline constexpr std::uint16_t kLongTextMarker = 0xFFFF;

// A point of this pen style carries a code part; a solid of this pen colour its own colour.
inline constexpr std::uint8_t kPointCodePenStyle = 100;
inline constexpr std::uint16_t kOwnColorPenColor = 10;

// Top bit of a block definition's stamp: an 8-byte stamp follows in the file.
inline constexpr std::uint32_t kLongStampBit = 0x80000000u;
inline constexpr std::size_t kLongStampSize = 8;

}  // namespace morvane
