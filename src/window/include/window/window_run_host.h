#pragma once
// The conversion run's host in a desktop window: the window's list, status line, progress window,
// message pump and Escape key, reached through MainWindowControls. Each list entry is marked with
// its outcome as its file is finished, in the window's language.
#include "run/run_host.h"
#include "window/main_window_controls.h"

namespace morvane {

class WindowRunHost : public RunHost {
public:
    // How long the run pauses before each figure file, processing messages, in milliseconds.
    static constexpr std::uint32_t kPauseMs = 100;

    WindowRunHost(MainWindowControls& controls, Language language) : controls_(controls), language_(language) {}

    std::size_t EntryCount() const override;
    std::filesystem::path Entry(std::size_t index) const override;
    void ShowStatus(const std::string& text) override;
    Language StatusLanguage() const override { return language_; }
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
    Language language_;
};

}  // namespace morvane
