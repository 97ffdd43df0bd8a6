#pragma once
// The settings file shared by the window and morvane-cli: thirteen positional text lines ended
// by CR LF, no keys. Paths are stored as their native bytes (platform.h), so they round-trip.
#include <array>
#include <cstdint>
#include <filesystem>

#include "run/destination.h"

namespace morvane {

struct Settings {
    // Window bounds as the windows are created; LoadSettings leaves them alone when there is no file.
    std::int32_t mainLeft = 192;
    std::int32_t mainTop = 107;
    std::int32_t progressLeft = 194;
    std::int32_t progressTop = 107;
    std::int32_t progressWidth = 416;
    std::int32_t progressHeight = 219;
    // The four destination radio buttons; at most one checked (none checked is possible).
    std::array<bool, 4> destinationChecks{true, false, false, false};
    std::filesystem::path typedFolder;      // Edit1
    std::filesystem::path addDialogFolder;  // initial folder of the Add dialog, trailing separator kept
    std::int32_t addDialogFilter = 1;       // chosen filter entry, counted from 1

    DestinationChoice Choice() const { return {DestinationFromChecks(destinationChecks), typedFolder}; }
};

// Applies the defaults to settings (desktop chosen, typed folder empty, Add dialog in exeFolder),
// then, when the file exists, the values of its lines in order. A missing line reads as the
// empty text: 0 for numbers, an unchecked button, an empty folder. Checking a button unchecks
// the other three; unchecking touches nothing else. Nothing is reported.
void LoadSettings(const std::filesystem::path& file, const std::filesystem::path& exeFolder, Settings& settings);

// Writes the thirteen lines to a temporary file beside the file (its folder is created when
// missing), then renames it over the file, so a failed save keeps the previous settings.
// A read-only file is not replaced. False on any failure, with no temporary file left behind.
bool SaveSettings(const std::filesystem::path& file, const Settings& settings);

}  // namespace morvane
