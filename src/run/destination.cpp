#include "run/destination.h"

#include <system_error>

#include "run/run_host.h"

namespace morvane {

Destination DestinationFromChecks(const std::array<bool, 4>& checked) {
    if (checked[0]) return Destination::Desktop;
    if (checked[1]) return Destination::Documents;
    if (checked[2]) return Destination::SourceFolder;
    return Destination::TypedFolder;
}

std::array<bool, 4> ChecksFromDestination(Destination destination) {
    std::array<bool, 4> checks{};
    checks[static_cast<std::size_t>(destination)] = true;
    return checks;
}

namespace {

ResolvedDestination FolderOrBesideSource(const std::filesystem::path& folder) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return {true, {}};
    return {false, folder};
}

}  // namespace

ResolvedDestination ResolveDestination(const DestinationChoice& choice, RunHost& host) {
    switch (choice.kind) {
        case Destination::Desktop: return FolderOrBesideSource(host.DesktopFolder());
        case Destination::Documents: return FolderOrBesideSource(host.DocumentsFolder());
        case Destination::SourceFolder: return {true, {}};
        case Destination::TypedFolder: break;
    }
    return FolderOrBesideSource(choice.typedFolder);
}

}  // namespace morvane
