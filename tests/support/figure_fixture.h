#pragma once
// Figure files for the window's runs, made by the project's own example figures, and a check
// of what a run wrote.
#include <filesystem>
#include <string>

#include "figures/example_figures.h"
#include "jww/jws_figure.h"
#include "support/scratch_folder.h"

namespace morvane::testing {

// Writes the door figure (.jws, version 600) to the path and returns the path as text.
inline std::string WriteFigure(const std::filesystem::path& path) {
    WriteAll(path, examples::DoorFigureBytes(600));
    return path.string();
}

// Writes text to the path (folders created) and returns the path as text.
inline std::string WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    WriteText(path, text);
    return path.string();
}

// Creates the folder and returns its path as text.
inline std::string MakeFolder(const std::filesystem::path& path) {
    std::filesystem::create_directories(path);
    return path.string();
}

// True when the file reads completely as a figure and every entity carries curve attribute 1.
inline bool IsStampedFigure(const std::filesystem::path& file) {
    JwsFigure doc;
    if (!doc.LoadFromFile(file) || doc.ElementCount() == 0) return false;
    bool stamped = true;
    auto check = [&](const auto& list) {
        for (const auto& entity : list) stamped = stamped && entity.header.curveAttr == 1;
    };
    check(doc.lines);
    check(doc.arcs);
    check(doc.points);
    check(doc.texts);
    check(doc.dims);
    check(doc.solids);
    check(doc.blocks);
    return stamped;
}

}  // namespace morvane::testing
