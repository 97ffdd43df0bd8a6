#pragma once
// Writes a figure to memory and reads the bytes back, expecting both steps to succeed.
#include <gtest/gtest.h>

#include <vector>

#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"

namespace morvane::testing {

inline std::vector<std::uint8_t> Save(JwsFigure& doc, std::int32_t version, const JwsWriteOptions& options = {}) {
    std::vector<std::uint8_t> out;
    EXPECT_THAT(doc.SaveToBytes(out, version, options), Succeeds());
    return out;
}

inline JwsFigure SaveAndLoad(JwsFigure& doc, std::int32_t version, const JwsWriteOptions& options = {}) {
    const auto bytes = Save(doc, version, options);
    JwsFigure back;
    EXPECT_THAT(back.LoadFromBytes(bytes), Succeeds());
    return back;
}

}  // namespace morvane::testing
