#pragma once
// Sets the platform layer's replacement seam for the life of the object, so that a test can change
// the folder in the middle of a replacement as another program could.
#include <filesystem>
#include <functional>
#include <utility>

#include "platform/files.h"

namespace morvane::testing {

class ReplacementSeam {
public:
    using Work = std::function<void(platform::ReplacementStep step, const std::filesystem::path& target)>;
    explicit ReplacementSeam(Work work) {
        Current() = std::move(work);
        platform::SetReplacementSeam(Call);
    }
    ~ReplacementSeam() {
        platform::SetReplacementSeam(nullptr);
        Current() = nullptr;
    }
    ReplacementSeam(const ReplacementSeam&) = delete;
    ReplacementSeam& operator=(const ReplacementSeam&) = delete;

private:
    // A plain function can be the seam, a lambda with a capture cannot: it calls the work set.
    static Work& Current() {
        static Work work;
        return work;
    }
    static void Call(platform::ReplacementStep step, const std::filesystem::path& target) {
        if (Current()) Current()(step, target);
    }
};

}  // namespace morvane::testing
