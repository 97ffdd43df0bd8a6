#pragma once
// The conversion run's front end on a console: the arguments are the file list, Ctrl-C is the
// abort key, and each file is reported as it finishes: a progress bar on a terminal or one line
// otherwise on standard output, and each file skipped or failed on standard error.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "cli_entries.h"
#include "common/messages.h"
#include "run/run_host.h"

namespace morvane {

class CliHost final : public RunHost {
public:
    enum class Report {
        ProgressBar,  // a bar on standard output, redrawn in place (with verbose also a line per file)
        Lines,        // a line per file on standard output
        Quiet,        // nothing on standard output
        Silent,       // nothing at all while the run goes on (the JSON document comes at the end)
    };
    struct Style {
        Report report = Report::Lines;
        bool verbose = false;
        RunMode mode = RunMode::Convert;
        Language language = Language::English;
        int columns = 80;  // of the terminal, for the bar
    };

    CliHost(std::vector<CliEntry> entries, Style style, std::FILE* out, std::FILE* err);

    std::size_t EntryCount() const override { return entries_.size(); }
    std::filesystem::path Entry(std::size_t index) const override { return entries_.at(index).path; }
    std::filesystem::path EntrySubfolder(std::size_t index) const override { return entries_.at(index).subfolder; }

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
    // Reports the file; it relies on nothing but the results coming in list order.
    void FileFinished(const FileResult& result) override;

    // From here on the first Ctrl-C asks the run to stop before its next file; a second one, and
    // SIGTERM or SIGHUP (a closed console on Windows), end the program at once with the file under
    // way abandoned and its temporary file removed (exit status 130, 143, 129).
    static void InstallInterruptHandler();

private:
    void WriteLine(std::FILE* stream, const std::string& line);
    void DrawBar(std::size_t done, std::size_t count, const std::filesystem::path& entry);
    void EraseBar();

    std::vector<CliEntry> entries_;
    Style style_;
    std::FILE* out_;
    std::FILE* err_;
    bool barShown_ = false;
    std::size_t done_ = 0;
};

}  // namespace morvane
