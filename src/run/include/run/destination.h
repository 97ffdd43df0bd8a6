#pragma once
// Where a run puts its results: the four choices of the main window, and the folder settled once
// at the start of a run.
#include <array>
#include <filesystem>

namespace morvane {

class RunHost;

// The window's four radio buttons, in their order ("デスクトップ", "マイドキュメント",
// "元ファイルのフォルダ", "指定フォルダ").
enum class Destination { Desktop, Documents, SourceFolder, TypedFolder };

struct DestinationChoice {
    Destination kind = Destination::Desktop;
    std::filesystem::path typedFolder;  // the typed folder (Edit1), used by TypedFolder only
};

// The choice the four check states give, tested in button order; none checked means the typed
// folder, as the run treats it.
Destination DestinationFromChecks(const std::array<bool, 4>& checked);
std::array<bool, 4> ChecksFromDestination(Destination destination);

// The destination of one run: a folder for every result, or each source's own folder.
struct ResolvedDestination {
    bool besideSource = true;
    std::filesystem::path folder;  // meaningful when besideSource is false
};

// Settles the destination for a run. A desktop or documents folder the host cannot name or that
// does not exist, an empty typed folder, and a typed folder that is not an existing folder all
// send each result beside its source, without a message.
ResolvedDestination ResolveDestination(const DestinationChoice& choice, RunHost& host);

}  // namespace morvane
