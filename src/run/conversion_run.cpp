#include "run/conversion_run.h"

#include <exception>
#include <system_error>

#include "jwk/jwk_figure.h"
#include "jwk/jwk_translator.h"
#include "jww/jws_figure.h"
#include "platform/files.h"
#include "run/jwk_route.h"
#include "run/jws_route.h"
#include "run/status_texts.h"
#include "run/target_output.h"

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

// Why the file standing under target cannot be kept under the backup name; empty when it can.
// Only a missing name or a plain, writable file of no use to this run makes way for a backup.
std::string BackupRefusal(const RunLedger& ledger, const std::filesystem::path& backup, const std::string& targetText) {
    const std::string backupText = PathDisplayText(backup);
    const std::string notReplaced = "; " + targetText + " not replaced";
    platform::FileFacts kept;
    if (const IoStatus seen = platform::InspectName(backup, kept); !seen) {
        return "cannot look at the backup name " + backupText + ": " + seen.reason + notReplaced;
    }
    if (kept.kind == platform::FileKind::Missing) return {};
    if (kept.kind != platform::FileKind::Regular) {
        return "the backup name " + backupText + " is " + platform::KindText(kept) + notReplaced;
    }
    if (const LedgerEntry* keeper = ledger.Keeper(kept.identity)) {
        return "the backup name " + backupText + " holds the backup this run made for " + keeper->Text() + notReplaced;
    }
    if (const LedgerEntry* writer = ledger.ResultOf(kept.identity)) {
        return "the backup name " + backupText + " holds this run's result for " + writer->Text() + notReplaced;
    }
    if (kept.readOnly) return "the backup " + backupText + " is read-only" + notReplaced;
    return {};
}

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
    ledger_.Clear();
    clearedFolders_.clear();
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
        host.ShowStatus(ConvertStatusText(position, host.EntryCount(), entry));
        FigureStep step = ConvertFile(host, kind, result);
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

FigureStep ConversionRun::ConvertFile(RunHost& host, FigureKind kind, FileResult& result) {
    const std::filesystem::path& entry = result.entry;
    const std::filesystem::path& target = result.target;
    const std::string targetText = PathDisplayText(target);
    const auto cannotWrite = [&targetText](const std::string& why, bool replacing) {
        return FigureStep{FileOutcome::Failed, "cannot write " + targetText + ": " + why +
                                                   (replacing ? "; previous file kept" : "; nothing written")};
    };

    // The source: a plain file, read once, and one this run has not met under another name.
    platform::InputFile source;
    if (const IoStatus opened = source.Open(entry); !opened) return {FileOutcome::Failed, opened.reason};
    const platform::FileIdentity sourceFile = source.Facts().identity;
    if (const LedgerEntry* reader = ledger_.Reader(sourceFile)) {
        return {FileOutcome::ListedTwice, "the same file as " + reader->Text() + "; not converted twice"};
    }
    if (const LedgerEntry* writer = ledger_.ResultOf(sourceFile)) {
        return {FileOutcome::Failed, "is this run's result for " + writer->Text() + "; not converted again"};
    }
    ledger_.NoteRead(sourceFile, result.position, entry);
    std::vector<std::uint8_t> bytes;
    if (FigureStep read = ReadFigureSource(source, kind, bytes); read.outcome != FileOutcome::Converted) return read;
    source.Close();

    // The names the result goes to, looked at themselves: never followed, never written through.
    platform::FileFacts old;
    if (const IoStatus seen = platform::InspectName(target, old); !seen) return cannotWrite(seen.reason, false);
    if (old.kind != platform::FileKind::Missing && old.kind != platform::FileKind::Regular) {
        return cannotWrite("is " + platform::KindText(old), false);
    }
    const bool replacing = old.kind == platform::FileKind::Regular;
    if (const LedgerEntry* writer = replacing ? ledger_.ResultOf(old.identity) : nullptr) {
        return {FileOutcome::Failed, targetText + " holds this run's result for " + writer->Text() + "; not replaced"};
    }
    const std::filesystem::path backup = BackupPathFor(target);
    // Why the old target cannot be kept, should it need replacing.
    const std::string backupRefused = replacing ? BackupRefusal(ledger_, backup, targetText) : std::string();

    // The result, compared with the target's content (held already when the source is its own
    // target) and written beside it from the first byte that differs.
    const bool inPlace = replacing && old.identity == sourceFile;
    TargetOutput out(target, old, inPlace ? std::span<const std::uint8_t>(bytes) : std::span<const std::uint8_t>(),
                     [this, &target] { ClearAbandonedTemporaries(target.parent_path()); });
    const std::string sourceName = PathDisplayText(entry);
    FigureStep produced = kind == FigureKind::Jwk ? ProduceJwkResult(bytes, sourceName, *jwk_, *trans_, *jws_, out)
                                                  : ProduceJwsResult(bytes, sourceName, *jws_, out);
    if (produced.writeFailed)
        return cannotWrite(out.ErrorText().empty() ? produced.reason : out.ErrorText(), replacing);
    if (produced.outcome != FileOutcome::Converted) return produced;
    if (const IoStatus finished = out.Finish(); !finished) return cannotWrite(finished.reason, replacing);
    if (out.Unchanged()) {
        ledger_.NoteResult(old.identity, result.position, entry);
        return {FileOutcome::Unchanged, {}};
    }
    if (replacing && old.readOnly) return cannotWrite("the file is read-only", true);
    if (!backupRefused.empty()) return {FileOutcome::Failed, backupRefused};
    if (const IoStatus sealed = out.Seal(); !sealed) return cannotWrite(sealed.reason, replacing);
    return PutInPlace(host, result, old, out, inPlace);
}

FigureStep ConversionRun::PutInPlace(RunHost& host, FileResult& result, const platform::FileFacts& old,
                                     TargetOutput& out, bool inPlace) {
    const std::string targetText = PathDisplayText(result.target);
    if (old.kind != platform::FileKind::Regular) {
        if (const IoStatus placed = platform::Replace(out.File(), result.target); !placed) {
            return {FileOutcome::Failed, "cannot write " + targetText + ": " + placed.reason + "; nothing written"};
        }
    } else {
        const std::filesystem::path backup = BackupPathFor(result.target);
        host.ShowStatus(BackupStatusText(result.position, host.EntryCount(), result.target));
        const IoStatus placed = platform::ReplaceKeepingBackup(out.File(), result.target, old, backup);
        if (!placed && placed.code == IoError::CannotKeepBackup) {
            return {FileOutcome::Failed, "could not keep a backup of " + targetText + " as " + PathDisplayText(backup) +
                                             ": " + placed.reason + "; " + targetText + " not replaced"};
        }
        result.backup = backup;
        ledger_.NoteKept(old.identity, result.position, result.entry);
        if (!placed) {
            return {FileOutcome::Failed, "cannot replace " + targetText + ": " + placed.reason +
                                             "; previous file kept, also as " + PathDisplayText(backup)};
        }
    }
    ledger_.NoteResult(out.File().Identity(), result.position, result.entry);
    // A source converted in place is its result now: another name of it is the same file.
    if (inPlace) ledger_.NoteRead(out.File().Identity(), result.position, result.entry);
    return {};
}

void ConversionRun::ClearAbandonedTemporaries(const std::filesystem::path& folder) {
    if (clearedFolders_.insert(folder.lexically_normal()).second) platform::RemoveAbandonedTemporaries(folder);
}

}  // namespace morvane
