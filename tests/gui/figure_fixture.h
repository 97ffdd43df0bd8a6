#pragma once
// Small Jww figure files made with the project's own writer, for the window's runs.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "jww/jws_data.h"

namespace morvane::testing {

// The bytes of a version-600 figure with one line and no block definitions.
inline std::string OneLineFigureBytes() {
    TJwsData doc;
    doc.signature = "JwsData";
    doc.version = 600;
    doc.layerGroups.resize(16);
    TEntJwwSen2& line = doc.lines.Add(1000);
    line.header.penStyle = 1;
    line.header.penColor = 1;
    line.x2 = 10;
    line.y2 = 5;
    doc.lines.CutBack();
    doc.order.push_back(TEntJwwOrder{kKindLine, 0});
    doc.entityCount = 1;
    std::vector<std::uint8_t> bytes;
    if (!doc.SaveToBytes(bytes, 600)) return {};
    return std::string(bytes.begin(), bytes.end());
}

// Loads a written result and tells whether every entity carries curve attribute 1.
inline bool IsStampedFigure(const std::filesystem::path& file) {
    TJwsData doc;
    if (!doc.LoadFromFile(file) || doc.lines.count < 1) return false;
    for (const TEntJwwSen2& line : doc.lines) {
        if (line.header.curveAttr != 1) return false;
    }
    return true;
}

}  // namespace morvane::testing
