#pragma once
// Writes a figure to memory and reads the bytes back, expecting both steps to succeed.
#include <gtest/gtest.h>

#include <vector>

#include "jww/jws_data.h"

namespace morvane::test {

inline std::vector<std::uint8_t> Save(TJwsData& doc, std::int32_t version) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(doc.SaveToBytes(out, version)) << doc.LastStatus().Describe();
    return out;
}

inline TJwsData SaveAndLoad(TJwsData& doc, std::int32_t version) {
    const auto bytes = Save(doc, version);
    TJwsData back;
    EXPECT_TRUE(back.LoadFromBytes(bytes)) << back.LastStatus().Describe();
    return back;
}

}  // namespace morvane::test
