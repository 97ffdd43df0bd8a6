#pragma once
// The conversion run's host in a desktop window: the window's list, status line, progress window,
// message pump and Escape key, reached through MainWindowControls. Each list entry is marked with
// its outcome as its file is finished.
#include "run/run_host.h"
#include "window/main_window_controls.h"

namespace morvane {

class WindowRunHost : public RunHost {
public:
    // How long the run pauses before each figure file, processing messages, in milliseconds.
    static constexpr std::uint32_t kPauseMs = 100;

    explicit WindowRunHost(MainWindowControls& controls) : controls_(controls) {}

    std::size_t EntryCount() const override;
    std::filesystem::path Entry(std::size_t index) const override;
    void ShowStatus(const std::string& text) override;
    void ShowProgress() override;
    void ClearProgress() override;
    void AddProgressLine(const std::filesystem::path& entry) override;
    void HideProgress() override;
    void PauseBeforeFile() override;
    void ProcessMessages() override;
    bool AbortKeyDown() override;
    // Marks the entry at the result's position, unless the list has changed under the run so that
    // another entry stands there now.
    void FileFinished(const FileResult& result) override;

private:
    MainWindowControls& controls_;
};

}  // namespace morvane
