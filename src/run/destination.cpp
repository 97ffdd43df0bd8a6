/*
 * Turns the destination choice into an existing folder or the place beside the source, which is
 * also the fallback when the chosen folder is empty or not a directory.
 */
#include "run/destination.h"

#include <system_error>

#include "run/run_host.h"

namespace morvane {

namespace {

ResolvedDestination FolderOrBesideSource(const std::filesystem::path& folder) {
    std::error_code ec;
    // The third value keeps the unusable folder, which tells this fallback from a plain choice of
    // the source folder.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return {true, {}, folder};
    return {false, folder, std::nullopt};
}

}  // namespace

ResolvedDestination ResolveDestination(const DestinationChoice& choice, RunHost& host) {
    switch (choice.kind) {
        case Destination::Desktop: return FolderOrBesideSource(host.DesktopFolder());
        case Destination::Documents: return FolderOrBesideSource(host.DocumentsFolder());
        case Destination::SourceFolder: return {true, {}, std::nullopt};
        case Destination::TypedFolder: break;
    }
    return FolderOrBesideSource(choice.typedFolder);
}

}  // namespace morvane
