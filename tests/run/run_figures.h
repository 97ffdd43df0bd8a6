#pragma once
// The figures the run's tests convert, and what a conversion of one must write.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "figures/example_figures.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"
#include "run/destination.h"
#include "support/scratch_folder.h"

namespace morvane::testing {

// The door figure at path (folders created), at the version.
inline std::filesystem::path Door(const std::filesystem::path& path, std::int32_t version = 600) {
    WriteAll(path, examples::DoorFigureBytes(version));
    return path;
}

// The results into folder, as the user typed it.
inline DestinationChoice Into(const std::filesystem::path& folder) { return {Destination::TypedFolder, folder}; }

// What a conversion of source must write: read, stamped, written at its own version.
inline std::vector<std::uint8_t> Stamped(const std::filesystem::path& source) {
    JwsFigure doc;
    EXPECT_TRUE(doc.LoadFromFile(source));
    StampCurveAttribute(doc);
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(doc.SaveToBytes(bytes, doc.version));
    return bytes;
}

}  // namespace morvane::testing
