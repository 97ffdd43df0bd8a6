#pragma once
// The Add dialog's memory between uses: where it opens, which filter entry it shows, and the file
// last chosen in it. The settings file keeps the folder of that file and the filter entry.
#include <cstdint>
#include <string>

#include "window/main_window_controls.h"

namespace morvane {

class AddDialogState {
public:
    // The filter as the window declares it: description|patterns pairs.
    static constexpr const char* kFilter =
        "JW_CAD 図形ファイル(*.jwk)|*.jwk|Jww図形ファイル(*.jws)|*.jws|JW 図形ファイル|*jwk;*.jws";
    static constexpr const char* kDefaultExtension = "jwk";

    // What the dialog opens with: in the last chosen file's folder once one was chosen,
    // else in the initial folder; the filter entry always one of the filters.
    AddDialogRequest Request() const;
    // Takes in a confirmed choice: its first file becomes the file name, its filter entry stays
    // (the first, when the dialog told none of the filters).
    void Confirmed(const AddDialogResult& result);

    // The folder part, with its trailing separator, of the last chosen file; empty when the
    // dialog has not been confirmed.
    std::string ChosenFolder() const;

    std::string initialFolder;
    std::string fileName;
    std::int32_t filterIndex = 1;
};

}  // namespace morvane
