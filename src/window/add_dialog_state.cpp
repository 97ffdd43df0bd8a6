/*
 * Turns the filter string into the pairs the Add dialog opens with, and keeps the last confirmed
 * file and filter entry for the next opening. Both directions pass the entry through the same
 * range check, so a stored index outside the filters falls back to 1.
 */
#include "window/add_dialog_state.h"

#include <string_view>

#include "window/path_text.h"

namespace morvane {
namespace {

// A filter entry counted from 1 that the dialog can show; any other (a settings file's, or a
// dialog's that cannot tell) is the first.
std::int32_t FilterEntry(std::int32_t index, std::size_t filterCount) {
    // The lower bound is tested first, since a negative index cast to size_t would become huge.
    // With three filters, 0 and 4 both give 1.
    return index >= 1 && static_cast<std::size_t>(index) <= filterCount ? index : 1;
}

}  // namespace

AddDialogRequest AddDialogState::Request() const {
    AddDialogRequest request;
    const std::string chosen = ChosenFolder();
    request.initialFolder = chosen.empty() ? initialFolder : chosen;
    request.defaultExtension = kDefaultExtension;
    std::string_view rest = kFilter;
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        const std::string_view description = rest.substr(0, bar);
        // The last pair ends without a bar; npos + 1 would wrap to 0 and the loop would never end.
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        const std::size_t next = rest.find('|');
        const std::string_view patterns = rest.substr(0, next);
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        request.filters.emplace_back(std::string(description), std::string(patterns));
    }
    request.filterIndex = FilterEntry(filterIndex, request.filters.size());
    return request;
}

void AddDialogState::Confirmed(const AddDialogResult& result) {
    // A result without files keeps the earlier file, and so its folder.
    if (!result.files.empty()) fileName = result.files.front();
    filterIndex = FilterEntry(result.filterIndex, Request().filters.size());
}

std::string AddDialogState::ChosenFolder() const { return FolderPart(fileName); }

}  // namespace morvane
