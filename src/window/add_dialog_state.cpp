/*
 * Turns the remembered choice into a dialog request and takes in the confirmed result, whose
 * folder the next request opens in.
 */
#include "window/add_dialog_state.h"

#include <string_view>

#include "window/path_text.h"

namespace morvane {

AddDialogRequest AddDialogState::Request() const {
    AddDialogRequest request;
    const std::string chosen = ChosenFolder();
    request.initialFolder = chosen.empty() ? initialFolder : chosen;
    request.filterIndex = filterIndex;
    request.defaultExtension = kDefaultExtension;
    std::string_view rest = kFilter;
    // Each round takes one description and its patterns: the first gives "JW_CAD 図形ファイル(*.jwk)"
    // and "*.jwk". A description without a bar after it would get empty patterns, and the loop
    // still ends.
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        const std::string_view description = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        const std::size_t next = rest.find('|');
        const std::string_view patterns = rest.substr(0, next);
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        request.filters.emplace_back(std::string(description), std::string(patterns));
    }
    return request;
}

void AddDialogState::Confirmed(const AddDialogResult& result) {
    // A result without files keeps the earlier file name, though its filter entry is taken.
    if (!result.files.empty()) fileName = result.files.front();
    filterIndex = result.filterIndex;
}

std::string AddDialogState::ChosenFolder() const { return FolderPart(fileName); }

}  // namespace morvane
