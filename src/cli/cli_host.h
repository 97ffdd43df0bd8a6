#pragma once
// The conversion run's front end on a console: the arguments are the file list, Ctrl-C is the
// abort key, and each file is reported as a progress bar on a terminal or as one line otherwise.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "run/run_host.h"

namespace morvane {

class CliHost final : public RunHost {
public:
    enum class Report { ProgressBar, Lines, Quiet };

    CliHost(std::vector<std::filesystem::path> entries, Report report, std::FILE* out);

    std::size_t EntryCount() const override { return entries_.size(); }
    std::filesystem::path Entry(std::size_t index) const override { return entries_.at(index); }

    // The window's status line and progress list have no counterpart here.
    void ShowStatus(const std::string&) override {}
    void ShowProgress() override {}
    void ClearProgress() override {}
    void AddProgressLine(const std::filesystem::path&) override {}
    void HideProgress() override;

    // Nothing to keep painted.
    void PauseBeforeFile() override {}
    void ProcessMessages() override {}

    // True once Ctrl-C was pressed (see InstallInterruptHandler).
    bool AbortKeyDown() override;

    void FileStarting(std::size_t position, std::size_t count, const std::filesystem::path& entry) override;
    void FileFinished(const FileResult& result) override;

    // From here on the first Ctrl-C asks the run to stop before its next file; a second one, and
    // SIGTERM or SIGHUP (a closed console on Windows), end the program at once with the file under
    // way abandoned and its temporary file removed (exit status 130, 143, 129).
    static void InstallInterruptHandler();

private:
    void DrawBar(std::size_t done, std::size_t count, const std::filesystem::path& entry);
    void EraseBar();

    std::vector<std::filesystem::path> entries_;
    Report report_;
    std::FILE* out_;
    bool barShown_ = false;
};

}  // namespace morvane
