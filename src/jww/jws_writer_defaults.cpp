#include "jww/jws_writer_defaults.h"

#include <atomic>

namespace morvane {

namespace {

// Atomics only so that a test or tool setting them from another thread stays well defined.
std::atomic<std::uint8_t> defaultPenStyle{1};
std::atomic<std::uint16_t> defaultPenColor{1};

}  // namespace

void SetJwsWriterDefaults(std::uint8_t penStyle, std::uint16_t penColor) {
    defaultPenStyle.store(penStyle);
    defaultPenColor.store(penColor);
}

std::uint8_t JwsWriterDefaultPenStyle() { return defaultPenStyle.load(); }
std::uint16_t JwsWriterDefaultPenColor() { return defaultPenColor.load(); }

}  // namespace morvane
