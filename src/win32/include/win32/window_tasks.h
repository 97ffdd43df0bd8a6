#pragma once
// Work handed to a window's thread from other threads (the preview's maker): the tasks wait here
// and a posted message wakes the window, which runs them in its own message handling. A task
// posted once the window has gone is dropped.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "win32/windows_api.h"

namespace morvane::win32 {

class WindowTasks {
public:
    // The message the window runs its tasks on.
    static constexpr UINT kRunMessage = WM_APP + 1;

    // The window that runs the tasks; null once it is destroyed (waiting tasks are dropped then).
    void SetWindow(HWND window) {
        const std::lock_guard lock(mutex_);
        window_ = window;
        if (window_ == nullptr) tasks_.clear();
    }

    // From any thread.
    void Post(std::function<void()> task) {
        const std::lock_guard lock(mutex_);
        if (window_ == nullptr) return;
        tasks_.push_back(std::move(task));
        // One message for the tasks waiting: posted with the first, the rest ride along.
        if (tasks_.size() == 1) PostMessageW(window_, kRunMessage, 0, 0);
    }

    // On the window's thread, for kRunMessage: the tasks waiting, in the order posted.
    void RunAll() {
        std::vector<std::function<void()>> tasks;
        {
            const std::lock_guard lock(mutex_);
            tasks.swap(tasks_);
        }
        for (const auto& task : tasks) task();
    }

private:
    std::mutex mutex_;
    HWND window_ = nullptr;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace morvane::win32
