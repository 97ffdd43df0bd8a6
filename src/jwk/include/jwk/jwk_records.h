#pragma once
// The records of a DOS Jw_cad figure (.jwk). Lines and points are kept exactly as their file
// records and are read as single blocks (their numbers are Unaligned, common/unaligned.h, so
// they have no padding and no member is ever misaligned); arcs and texts are converted on
// reading (angles to degrees, flatness to a ratio, the text taken from the pool).
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/unaligned.h"

namespace morvane {

// The header values that outlive the load (the four record counts are the lengths of the
// figure's arrays).
struct JwkHeader {
    std::int32_t textPoolSize = 0;
    float scale = 1;  // every coordinate is divided by it; never at or below 1e-14 after a load
};

// Line, 22 bytes as in the file.
struct JwkLine {
    Unaligned<float> x1, y1, x2, y2;
    std::uint8_t lineType;
    std::uint8_t color;
    std::uint8_t layerByte;  // bits 0-3 layer, bits 4-7 layer group
    std::uint8_t unused;
    std::uint8_t curveFlags;  // bit 7 continues the current curve, bit 6 starts a new one, bit 5 a flag
    std::uint8_t flagsHigh;   // bits 3, 4, 5 and 7 go into the Jww flag word
};

// Point, 12 bytes as in the file.
struct JwkPoint {
    Unaligned<float> x, y;
    std::uint8_t layerByte;
    std::uint8_t color;
    std::uint8_t flags;  // bits 4-7 go into the Jww flag word
    std::uint8_t unused;
};

inline constexpr std::size_t kJwkHeaderBlockSize = 200;
inline constexpr std::size_t kJwkLineSize = 22;
inline constexpr std::size_t kJwkArcSize = 32;
inline constexpr std::size_t kJwkPointSize = 12;
inline constexpr std::size_t kJwkTextSize = 24;
inline constexpr std::size_t kJwkTextPoolOffsetAt = 16;  // the 16-bit pool offset within a text record

static_assert(sizeof(JwkLine) == kJwkLineSize && offsetof(JwkLine, lineType) == 16 &&
              offsetof(JwkLine, curveFlags) == 20 && offsetof(JwkLine, flagsHigh) == 21);
static_assert(sizeof(JwkPoint) == kJwkPointSize && offsetof(JwkPoint, layerByte) == 8 &&
              offsetof(JwkPoint, flags) == 10);

// Arc, circle or ellipse, converted from its 32-byte file record: points are
// centre + rotation by tiltAngle of (radius cos t, radius flatness sin t), t from startAngle to endAngle.
struct JwkArc {
    float centerX = 0, centerY = 0, radius = 0;
    float flatness = 0;    // the stored value / 10000; 1 for a circle
    float startAngle = 0;  // degrees
    float endAngle = 0;    // degrees
    float tiltAngle = 0;   // degrees
    std::uint8_t lineType = 0;
    std::uint8_t color = 0;
    std::uint8_t layerByte = 0;
    std::uint8_t unused1 = 0;
    std::uint8_t flags = 0;  // bits 4-7 go into the Jww flag word
    std::uint8_t unused2 = 0;
};

// Text, converted from its 24-byte file record; the text itself comes from the text pool.
struct JwkText {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // runs from the start point towards the end point
    std::int32_t poolOffset = 0;           // offset of the first byte within the text pool
    std::uint8_t textType = 0;             // 1..10 in well-formed files
    std::uint8_t layerByte = 0;
    std::uint8_t flags = 0;      // bits 4-7 go into the Jww flag word
    std::uint8_t flagsHigh = 0;  // the high byte of the Jww flag word
    std::string text;            // cp932 bytes, control characters removed
};

}  // namespace morvane
