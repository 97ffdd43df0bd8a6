#include "run/conversion_run.h"

#include <exception>
#include <system_error>

#include "jwk/jwk_figure.h"
#include "jwk/jwk_translator.h"
#include "jww/jws_figure.h"
#include "run/backup_copy.h"
#include "run/figure_name.h"
#include "run/jwk_route.h"
#include "run/jws_route.h"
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
    void Done() { done_ = true; }
    EndOfRun(const EndOfRun&) = delete;
    EndOfRun& operator=(const EndOfRun&) = delete;

private:
    bool& running_;
    RunHost& host_;
    bool done_ = false;
};

}  // namespace

ConversionRun::ConversionRun()
    : jws_(std::make_unique<JwsFigure>()),
      jwk_(std::make_unique<JwkFigure>()),
      trans_(std::make_unique<JwkTranslator>()) {}

ConversionRun::~ConversionRun() = default;

bool ConversionRun::ConvertAll(RunHost& host, const DestinationChoice& destinationChoice) {
    if (running_) return false;
    running_ = true;
    abortRequested_ = false;
    summary_ = RunSummary{};
    EndOfRun end(running_, host);

    const ResolvedDestination destination = ResolveDestination(destinationChoice, host);
    summary_.destination = destination;
    host.ShowProgress();
    host.ClearProgress();

    const std::size_t n = host.EntryCount();
    for (std::size_t i = 1; i <= n; ++i) {
        if (host.AbortKeyDown()) abortRequested_ = true;
        if (abortRequested_) break;
        if (i > host.EntryCount()) break;  // entries were removed during the run
        const std::filesystem::path entry = host.Entry(i - 1);
        summary_.files.push_back(ConvertEntry(host, destination, i, entry));
        host.FileFinished(summary_.files.back());
    }

    host.HideProgress();
    end.Done();
    summary_.aborted = abortRequested_;
    summary_.listCount = host.EntryCount();
    host.ShowStatus(FinalStatusText(summary_));
    return true;
}

FileResult ConversionRun::ConvertEntry(RunHost& host, const ResolvedDestination& destination, std::size_t position,
                                       const std::filesystem::path& entry) {
    FileResult result;
    result.position = position;
    result.entry = entry;
    const FigureKind kind = FigureKindOf(entry);
    if (kind == FigureKind::None) {
        result.outcome = FileOutcome::NotAFigureName;
        result.reason = "not a figure file (extension)";
        return result;
    }

    host.AddProgressLine(entry);
    host.FileStarting(position, host.EntryCount(), entry);
    host.PauseBeforeFile();

    const std::filesystem::path folder = destination.besideSource ? entry.parent_path() : destination.folder;
    result.target = TargetPathFor(folder, entry);

    // Any error none of the steps contains ends this file only.
    try {
        FigureStep step;
        std::error_code ec;
        if (std::filesystem::exists(result.target, ec)) {
            const std::filesystem::path backup = BackupPathFor(result.target);
            host.ShowStatus(BackupStatusText(position, host.EntryCount(), result.target));
            if (const IoStatus copied = CopyFileKeepDate(result.target, backup)) {
                result.backup = backup;
            } else {
                // Without a copy the old file is not replaced.
                step = {FileOutcome::Failed, "could not keep a backup of " + PathDisplayText(result.target) + " as " +
                                                 PathDisplayText(backup) + ": " + copied.Describe() +
                                                 "; previous file kept"};
            }
        }
        if (step.outcome == FileOutcome::Converted) {
            host.ShowStatus(ConvertStatusText(position, host.EntryCount(), entry));
            step = kind == FigureKind::Jwk ? ConvertJwkFile(entry, result.target, *jwk_, *trans_, *jws_)
                                           : ConvertJwsFile(entry, result.target, *jws_);
        }
        result.outcome = step.outcome;
        result.reason = std::move(step.reason);
    } catch (const std::exception& error) {
        result.outcome = FileOutcome::Failed;
        result.reason = std::string("unexpected error: ") + error.what() + "; nothing written";
    } catch (...) {
        result.outcome = FileOutcome::Failed;
        result.reason = "unexpected error; nothing written";
    }
    jws_->Clear();  // the JWK route empties its own document
    host.ProcessMessages();
    return result;
}

}  // namespace morvane
