/*
 * Carries a list of entries through one conversion run and sums up the result. ConvertAll resolves
 * the destination, then converts entry by entry or in parallel jobs; ConvertEntry reports one
 * entry to the host and contains its errors, and ConvertFile takes it through Probe, Decide,
 * Produce and Record. Sequential entries share one probe and the first workspace, while the ledger
 * carries what earlier entries recorded to later decisions. Only one run at a time is possible on
 * an object.
 */
#include "run/conversion_run.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

#include "file_conversion.h"
#include "platform/files.h"
#include "run/status_texts.h"

namespace morvane {

namespace {

// Leaves the run idle with the progress list hidden even when a front end's callback throws.
class EndOfRun {
public:
    EndOfRun(bool& running, RunHost& host) : running_(running), host_(host) {}
    ~EndOfRun() {
        if (!done_) {
            try {
                host_.HideProgress();
            } catch (...) {  // already unwinding: the front end's own error goes on up
            }
        }
        running_ = false;
    }
    // Called once HideProgress has returned, so that the destructor does not hide the list a
    // second time; running_ is reset either way.
    void Done() { done_ = true; }
    EndOfRun(const EndOfRun&) = delete;
    EndOfRun& operator=(const EndOfRun&) = delete;

private:
    bool& running_;
    RunHost& host_;
    bool done_ = false;
};

// The source is not held open past its file.
class CloseSource {
public:
    explicit CloseSource(platform::InputFile& file) : file_(file) {}
    ~CloseSource() { file_.Close(); }
    CloseSource(const CloseSource&) = delete;
    CloseSource& operator=(const CloseSource&) = delete;

private:
    platform::InputFile& file_;
};

// What the run's own thread is told while it produces: the backup's status line, and the folders
// it writes into cleared first.
class SequentialHooks final : public file_conversion::ProduceHooks {
public:
    SequentialHooks(ConversionRun& run, RunHost& host) : run_(run), host_(host) {}
    void BeforeCreate(const platform::Folder& folder) override { run_.ClearAbandonedTemporaries(folder); }
    void BeforeBackup(const FileResult& result) override {
        host_.ShowStatus(BackupStatusText(result.position, host_.EntryCount(), result.target));
    }

private:
    ConversionRun& run_;
    RunHost& host_;
};

}  // namespace

ConversionRun::ConversionRun() : probe_(std::make_unique<file_conversion::FileProbe>()) {
    // The first workspace exists from construction on, which JwsDocument and the sequential route
    // rely on when they call front().
    workspaces_.push_back(std::make_unique<file_conversion::Workspace>());
}

ConversionRun::~ConversionRun() = default;

JwsFigure& ConversionRun::JwsDocument() { return workspaces_.front()->jws; }

// Returns false and changes nothing when a run is already going, which a host callback that
// handles events could otherwise start anew. An aborted run still returns true; the summary tells
// of the abort.
bool ConversionRun::ConvertAll(RunHost& host, const DestinationChoice& destinationChoice, const RunOptions& options) {
    if (running_) return false;
    running_ = true;
    abortRequested_ = false;
    summary_ = RunSummary{};
    summary_.mode = options.mode;
    ledger_.Clear();
    clearedFolders_.clear();
    EndOfRun end(running_, host);

    const ResolvedDestination destination = ResolveDestination(destinationChoice, host);
    summary_.destination = destination;
    host.ShowProgress();
    host.ClearProgress();

    const std::size_t n = host.EntryCount();
    // 0 asks for one job per hardware thread, and hardware_concurrency may itself answer 0. No
    // more jobs than entries are used: 8 threads and 3 entries give at most 3. A result of 0 or 1
    // takes the sequential loop.
    std::size_t jobs = options.jobs == 0 ? std::thread::hardware_concurrency() : options.jobs;
    jobs = std::min({jobs, RunOptions::kMostJobs, n});
    if (jobs > 1) {
        ConvertInParallel(host, destination, jobs);
    } else {
        for (std::size_t i = 1; i <= n; ++i) {
            // Looked at before each entry; this loop does not cut short an entry already begun.
            if (host.AbortKeyDown()) abortRequested_ = true;
            if (abortRequested_) break;
            if (i > host.EntryCount()) break;  // entries were removed during the run
            const std::filesystem::path entry = host.Entry(i - 1);
            summary_.files.push_back(ConvertEntry(host, destination, i, entry, host.EntrySubfolder(i - 1)));
            host.FileFinished(summary_.files.back());
        }
    }

    // The last folder written into is not held past the run (on Windows it could not be renamed).
    probe_->targetFolder.Close();
    host.HideProgress();
    end.Done();
    summary_.aborted = abortRequested_;
    // Counted afresh, since the list may have changed since n was taken.
    summary_.listCount = host.EntryCount();
    host.ShowStatus(FinalStatusText(summary_, host.StatusLanguage()));
    return true;
}

FileResult ConversionRun::ConvertEntry(RunHost& host, const ResolvedDestination& destination, std::size_t position,
                                       const std::filesystem::path& entry, const std::filesystem::path& subfolder) {
    FileResult result;
    result.position = position;
    result.entry = entry;
    const auto say = [&result](Phrase why) { file_conversion::SetReason(result, std::move(why)); };
    const FigureKind kind = FigureKindOf(entry);
    // Such a name is judged without a progress line, a pause or a call to ConvertFile.
    if (kind == FigureKind::None) {
        file_conversion::JudgeOtherName(result);
        return result;
    }

    host.AddProgressLine(entry);
    host.FileStarting(position, host.EntryCount(), entry);
    host.PauseBeforeFile();

    const TargetFolder folder = destination.FolderFor(entry, subfolder);
    // In check mode the target stays empty, and ConvertFile hands it to the probe that way.
    if (summary_.mode != RunMode::Check) result.target = TargetPathFor(folder.base / folder.subfolder, entry);

    // Any error none of the steps contains ends this file only.
    try {
        // Host calls before this block are not contained: an exception from them leaves the run
        // through EndOfRun.
        host.ShowStatus(ConvertStatusText(position, host.EntryCount(), entry));
        FigureStep step = ConvertFile(host, kind, folder, result);
        result.outcome = step.outcome;
        say(std::move(step.why));
    } catch (const std::exception& error) {
        result.outcome = FileOutcome::Failed;
        say(Phrase(MessageId::UnexpectedErrorBecause, {std::string(error.what())}));
    } catch (...) {
        result.outcome = FileOutcome::Failed;
        say(MessageId::UnexpectedError);
    }
    // Reached after a contained error as well, so the next entry does not start with this one's
    // figures.
    workspaces_.front()->jws.Clear();  // the JWK route empties its own document
    workspaces_.front()->jwk.Clear();
    host.ProcessMessages();
    return result;
}

// A decision already settled by the probe and the ledger returns at once, without Produce and
// without a new ledger record.
FigureStep ConversionRun::ConvertFile(RunHost& host, FigureKind kind, const TargetFolder& folder, FileResult& result) {
    file_conversion::Workspace& work = *workspaces_.front();
    file_conversion::FileProbe& probe = *probe_;
    probe.entry = result.entry;
    probe.kind = kind;
    probe.mode = summary_.mode;
    probe.folder = folder;
    probe.target = result.target;
    file_conversion::Probe(probe);
    // From here the source is closed on every way out, including an exception from Decide or
    // Produce.
    const CloseSource close(probe.source);
    const file_conversion::Decision decision = file_conversion::Decide(probe, ledger_, result.position);
    if (decision.settled) return *decision.settled;
    SequentialHooks hooks(*this, host);
    file_conversion::LedgerNotes notes;
    FigureStep step = file_conversion::Produce(probe, decision, work, result, hooks, notes);
    // Comes after Produce, so an entry whose Produce throws leaves no notes in the ledger.
    file_conversion::Record(notes, ledger_, result);
    return step;
}

void ConversionRun::ClearAbandonedTemporaries(const platform::Folder& folder) {
    // Held through the removal too, so a second caller for the same folder waits until it has been
    // cleared. insert reports true only for a new path, which limits clearing to once per run; the
    // normal form makes "a/./b" and "a/b" the same folder.
    const std::lock_guard lock(clearedMutex_);
    if (clearedFolders_.insert(folder.Path().lexically_normal()).second) platform::RemoveAbandonedTemporaries(folder);
}

}  // namespace morvane
