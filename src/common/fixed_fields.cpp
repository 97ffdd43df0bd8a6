#include "common/fixed_fields.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace morvane {

void PutFixedText(std::span<std::uint8_t> dest, std::string_view text, std::int32_t n) {
    // A negative count means the same width as its magnitude; widen first so INT32_MIN is safe.
    const auto width = static_cast<std::size_t>(std::llabs(static_cast<long long>(n)));
    const std::size_t k = std::min({width, text.size(), dest.size()});
    if (k > 0) {
        std::memcpy(dest.data(), text.data(), k);
    }
}

void FillBytes(std::span<std::uint8_t> dest, std::uint8_t value, std::int32_t n) {
    if (n <= 0) {
        return;
    }
    const std::size_t k = std::min(static_cast<std::size_t>(n), dest.size());
    std::fill_n(dest.begin(), k, value);
}

}  // namespace morvane
