#include "window/list_entry_filter.h"

#include <filesystem>
#include <system_error>

#include "platform/platform.h"
#include "run/figure_name.h"

namespace morvane {

bool IsAcceptedFigureFile(const std::string& name) {
    if (name.empty()) return false;
    const std::filesystem::path path = platform::StoredTextToPath(name);
    if (FigureKindOf(path) == FigureKind::None) return false;
    std::error_code error;
    // A regular file (links followed): not a folder, and nothing that could block when opened.
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace morvane
