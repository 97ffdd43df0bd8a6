#pragma once
// Where a run puts its results: the four choices of the main window, and the folder settled once
// at the start of a run.
#include <filesystem>
#include <optional>

#include "run/target_folder.h"

namespace morvane {

class RunHost;

// The window's four choices, in the order the window shows them ("デスクトップ", "マイドキュメント",
// "元ファイルのフォルダ", "指定フォルダ").
enum class Destination { Desktop, Documents, SourceFolder, TypedFolder };

inline constexpr Destination kDestinations[] = {Destination::Desktop, Destination::Documents, Destination::SourceFolder,
                                                Destination::TypedFolder};

struct DestinationChoice {
    Destination kind = Destination::Desktop;
    std::filesystem::path typedFolder;  // used by TypedFolder only

    // The window's choices may be all unchecked (settings can say so); the run then takes the
    // typed folder, as it does when that choice is checked.
    static DestinationChoice FromChecked(std::optional<Destination> checked, std::filesystem::path typedFolder) {
        return {checked.value_or(Destination::TypedFolder), std::move(typedFolder)};
    }
};

// The destination of one run: a folder for every result, or each source's own folder.
struct ResolvedDestination {
    bool besideSource = true;
    std::filesystem::path folder;  // meaningful when besideSource is false
    // Set when a folder was chosen but cannot be used, so the results go beside their sources
    // instead: the folder that was chosen, empty when none was named (an empty typed folder, a
    // shell without a desktop folder).
    std::optional<std::filesystem::path> missingFolder;

    bool FellBack() const { return missingFolder.has_value(); }

    // Where the result of entry goes: the folder, or the entry's own folder. subfolder is the
    // entry's under a folder of the list (RunHost::EntrySubfolder); none beside the source.
    TargetFolder FolderFor(const std::filesystem::path& entry, const std::filesystem::path& subfolder) const {
        if (besideSource) return {entry.parent_path(), {}};
        return {folder, subfolder};
    }
};

// Settles the destination for a run. A desktop or documents folder the host cannot name or that
// does not exist, an empty typed folder, and a typed folder that is not an existing folder all
// send each result beside its source; missingFolder then says so, for front ends to tell the
// user before and after the run.
ResolvedDestination ResolveDestination(const DestinationChoice& choice, RunHost& host);

}  // namespace morvane
