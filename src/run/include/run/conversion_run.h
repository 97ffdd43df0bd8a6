#pragma once
// ConvertAll: the run over the file list that gives every figure curve attribute 1 and writes it
// to the destination, keeping any file it replaces as "._JWS". Written once, driven by a front
// end through RunHost. The run owns the three documents it reuses for every file.
//
// One file: the source is opened (only a plain file, never in a way that can wait) and read
// once; the same file met again under another name is passed over, and a file this run wrote is
// not converted again. The target and backup names are looked at without following links: a
// folder, link or special file there is refused, and so is a target this run wrote. The result
// is produced into a comparison with the target's content and, from the first byte that
// differs, into a temporary file beside the target: a result equal to the target leaves
// everything as it is (Unchanged). A read-only target or backup is refused at this point.
// Otherwise the temporary file takes the old target's mode and owner and goes to the disk; the
// old target becomes the backup (a hard link renamed over "._JWS", else a complete copy), and the
// temporary file is renamed over the target. Nothing outside the destination folder is created
// or changed, and nothing is written through a link.
//
// An entry may name a subfolder of the destination folder for its result (RunHost::
// EntrySubfolder): each name on the way down is looked at itself, and the missing ones are made,
// one at a time, only once the result is known to differ from what is there. A dry run takes
// the same steps up to the comparison with the target and notes, by name, what it would have
// written and kept, so that later entries meet what they would have met; a check only reads.
//
// A run converts one file after another (the window's run, with its pauses), or several files at
// once (RunOptions::jobs), each thread with documents of its own. Files are then still decided in
// list order, and two files whose names or files meet (two sources with one target, a source
// that an earlier entry writes, a file listed twice) are never converted at the same time, so
// the results, the ledger's refusals and the report are those of the run in list order.
#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "run/destination.h"
#include "run/figure_name.h"
#include "run/figure_step.h"
#include "run/run_host.h"
#include "run/run_ledger.h"
#include "run/run_outcome.h"
#include "run/target_folder.h"

namespace morvane {

class JwsFigure;

namespace file_conversion {
struct FileProbe;
struct Workspace;
}  // namespace file_conversion

struct RunOptions {
    RunMode mode = RunMode::Convert;
    // Files converted at once. 1: one after another, with the host's pauses between them. More
    // (for hosts without a window to keep painted): the host's list is taken at the start; its
    // notices come on the calling thread in list order, FileStarting and FileFinished for each
    // file once its result is known, without PauseBeforeFile; AbortKeyDown is sampled while files
    // are under way and stops the run before its next file, the files under way finished first.
    // 0: one per processor. At most kMostJobs.
    std::size_t jobs = 1;
    static constexpr std::size_t kMostJobs = 32;
};

class ConversionRun {
public:
    // Creates the JWS document, the JWK document and the translator of the first thread.
    ConversionRun();
    ~ConversionRun();
    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;

    // Runs over the host's list with the destination settled once at the start. Refused (false,
    // nothing done) while a run is under way, e.g. a second start from the window's message
    // processing during a run. A failure of one file never ends the run: it is recorded and the
    // run goes on; only the abort key or RequestAbort stop it before its next file. Afterwards
    // Running() is false and the progress list hidden, whatever happened.
    // A dry run or a check (see RunMode) writes, creates and removes nothing.
    bool ConvertAll(RunHost& host, const DestinationChoice& destination, const RunOptions& options = {});
    bool ConvertAll(RunHost& host, const DestinationChoice& destination, RunMode mode) {
        return ConvertAll(host, destination, RunOptions{mode});
    }

    // True from the start of a run to its end.
    bool Running() const { return running_; }
    // Set to stop the run before its next file (the window's close request); cleared only when
    // the next run starts.
    void RequestAbort() { abortRequested_ = true; }
    bool AbortRequested() const { return abortRequested_; }

    // What became of each entry in the last run.
    const RunSummary& LastSummary() const { return summary_; }

    JwsFigure& JwsDocument();

    // Before the run first writes into a folder: what killed runs left there goes. Any thread.
    void ClearAbandonedTemporaries(const platform::Folder& folder);

private:
    FileResult ConvertEntry(RunHost& host, const ResolvedDestination& destination, std::size_t position,
                            const std::filesystem::path& entry, const std::filesystem::path& subfolder);
    // The steps of one figure file; result has the entry and target, and takes the backup.
    FigureStep ConvertFile(RunHost& host, FigureKind kind, const TargetFolder& folder, FileResult& result);
    void ConvertInParallel(RunHost& host, const ResolvedDestination& destination, std::size_t jobs);

    std::vector<std::unique_ptr<file_conversion::Workspace>> workspaces_;  // one per thread; the first made at once
    std::unique_ptr<file_conversion::FileProbe> probe_;                    // of the file under way, one at a time
    bool running_ = false;
    bool abortRequested_ = false;
    RunSummary summary_;
    RunLedger ledger_;  // of the run under way
    std::mutex clearedMutex_;
    std::set<std::filesystem::path> clearedFolders_;  // likewise
};

}  // namespace morvane
