#pragma once
// The settings file shared by the window and morvane-cli: thirteen positional text lines ended
// by CR LF, no keys. Paths are stored as the platform's stored text (platform.h), so they
// round-trip.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "run/destination.h"

namespace morvane {

// A window's place on the screen: left and top of its frame, width and height of its client area.
struct WindowBounds {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const WindowBounds&) const = default;
};

// Where the windows stand when no settings file says otherwise.
inline constexpr WindowBounds kDefaultMainWindowBounds{192, 107, 436, 300};
inline constexpr WindowBounds kDefaultProgressWindowBounds{194, 107, 416, 219};

struct Settings {
    // The main window's size is fixed: the file keeps its left and top only.
    WindowBounds mainWindow = kDefaultMainWindowBounds;
    WindowBounds progressWindow = kDefaultProgressWindowBounds;
    // The checked destination choice; none when the file unchecks them all.
    std::optional<Destination> destination = Destination::Desktop;
    std::filesystem::path typedFolder;      // the typed destination folder
    std::filesystem::path addDialogFolder;  // initial folder of the Add dialog, trailing separator kept
    std::int32_t addDialogFilter = 1;       // chosen filter entry, counted from 1

    DestinationChoice Choice() const { return DestinationChoice::FromChecked(destination, typedFolder); }
    bool operator==(const Settings&) const = default;
};

// Applies the defaults to settings (desktop chosen, typed folder empty, Add dialog in exeFolder),
// then, when the file is a plain file, the values of its lines in order. A missing line reads as the
// empty text: 0 for numbers, an unchecked choice, an empty folder. The four choice lines act on
// one group: a true line checks its choice (the others lose theirs), a false line unchecks its own
// choice and touches nothing else. True when a settings file was read (nothing saved yet: false).
bool LoadSettings(const std::filesystem::path& file, const std::filesystem::path& exeFolder, Settings& settings);

// Writes the thirteen lines to a temporary file beside the file (its folder is created when
// missing), puts it on the disk and renames it over the file, so a failed save, a crash or a
// power loss keeps the previous settings. A file that is a link is saved where the link leads.
// A read-only file is not replaced, nor anything that is not a plain file. False on any failure,
// with no temporary file left behind.
bool SaveSettings(const std::filesystem::path& file, const Settings& settings);

}  // namespace morvane
