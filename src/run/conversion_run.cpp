#include "run/conversion_run.h"

#include <exception>
#include <system_error>

#include "jwk/jwk_figure.h"
#include "jwk/jwk_translator.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"
#include "platform/files.h"
#include "run/jwk_route.h"
#include "run/jws_route.h"
#include "run/status_texts.h"
#include "run/target_folder.h"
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
Phrase BackupRefusal(const RunLedger& ledger, const std::filesystem::path& backup, const std::string& targetText) {
    const std::string backupText = PathDisplayText(backup);
    platform::FileFacts kept;
    if (const IoStatus seen = platform::InspectName(backup, kept); !seen) {
        return Phrase(MessageId::BackupNameUnseen, {backupText, seen.why, targetText});
    }
    // A dry run made no backup: the name it would have used tells.
    if (const LedgerEntry* keeper = ledger.PlannedBackupAt(backup)) {
        return Phrase(MessageId::BackupNameHoldsBackupOf, {backupText, keeper->Said(), targetText});
    }
    if (kept.kind == platform::FileKind::Missing) return {};
    if (kept.kind != platform::FileKind::Regular) {
        return Phrase(MessageId::BackupNameIsKind, {backupText, platform::KindPhrase(kept), targetText});
    }
    if (const LedgerEntry* keeper = ledger.Keeper(kept.identity)) {
        return Phrase(MessageId::BackupNameHoldsBackupOf, {backupText, keeper->Said(), targetText});
    }
    if (const LedgerEntry* writer = ledger.ResultOf(kept.identity)) {
        return Phrase(MessageId::BackupNameHoldsResultOf, {backupText, writer->Said(), targetText});
    }
    if (kept.readOnly) return Phrase(MessageId::BackupReadOnly, {backupText, targetText});
    return {};
}

}  // namespace

ConversionRun::ConversionRun()
    : jws_(std::make_unique<JwsFigure>()),
      jwk_(std::make_unique<JwkFigure>()),
      trans_(std::make_unique<JwkTranslator>()) {}

ConversionRun::~ConversionRun() = default;

bool ConversionRun::ConvertAll(RunHost& host, const DestinationChoice& destinationChoice, RunMode mode) {
    if (running_) return false;
    running_ = true;
    abortRequested_ = false;
    summary_ = RunSummary{};
    summary_.mode = mode;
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
        summary_.files.push_back(ConvertEntry(host, destination, i, entry, host.EntrySubfolder(i - 1)));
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
                                       const std::filesystem::path& entry, const std::filesystem::path& subfolder) {
    FileResult result;
    result.position = position;
    result.entry = entry;
    const auto say = [&result](Phrase why) {
        result.reason = Text(Language::English, why);
        result.why = std::move(why);
    };
    const FigureKind kind = FigureKindOf(entry);
    if (kind == FigureKind::None) {
        result.outcome = FileOutcome::NotAFigureName;
        say(MessageId::NotAFigureExtension);
        return result;
    }

    host.AddProgressLine(entry);
    host.FileStarting(position, host.EntryCount(), entry);
    host.PauseBeforeFile();

    const TargetFolder folder{destination.besideSource ? entry.parent_path() : destination.folder,
                              destination.besideSource ? std::filesystem::path() : subfolder};
    if (summary_.mode != RunMode::Check) result.target = TargetPathFor(folder.base / folder.subfolder, entry);

    // Any error none of the steps contains ends this file only.
    try {
        host.ShowStatus(ConvertStatusText(position, host.EntryCount(), entry));
        FigureStep step =
            summary_.mode == RunMode::Check ? CheckFile(kind, result) : ConvertFile(host, kind, folder, result);
        result.outcome = step.outcome;
        say(std::move(step.why));
    } catch (const std::exception& error) {
        result.outcome = FileOutcome::Failed;
        say(Phrase(MessageId::UnexpectedErrorBecause, {std::string(error.what())}));
    } catch (...) {
        result.outcome = FileOutcome::Failed;
        say(MessageId::UnexpectedError);
    }
    jws_->Clear();  // the JWK route empties its own document
    jwk_->Clear();
    host.ProcessMessages();
    return result;
}

FigureStep ConversionRun::OpenSource(platform::InputFile& source, FigureKind kind, const FileResult& result,
                                     std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path& entry = result.entry;
    // A dry run wrote nothing, so a source it would have written is known by its name.
    if (const LedgerEntry* writer = ledger_.PlannedResultAt(entry)) {
        return {FileOutcome::Failed, Phrase(MessageId::IsResultOf, {writer->Said()})};
    }
    if (const IoStatus opened = source.Open(entry); !opened) return {FileOutcome::Failed, opened.why};
    const platform::FileIdentity sourceFile = source.Facts().identity;
    if (const LedgerEntry* reader = ledger_.Reader(sourceFile)) {
        return {FileOutcome::ListedTwice, Phrase(MessageId::SameFileAs, {reader->Said()})};
    }
    if (const LedgerEntry* writer = ledger_.ResultOf(sourceFile)) {
        return {FileOutcome::Failed, Phrase(MessageId::IsResultOf, {writer->Said()})};
    }
    ledger_.NoteRead(sourceFile, result.position, entry);
    FigureStep read = ReadFigureSource(source, kind, bytes);
    source.Close();
    return read;
}

FigureStep ConversionRun::CheckFile(FigureKind kind, FileResult& result) {
    platform::InputFile source;
    std::vector<std::uint8_t> bytes;
    if (FigureStep read = OpenSource(source, kind, result, bytes); read.outcome != FileOutcome::Converted) return read;
    const std::string sourceName = PathDisplayText(result.entry);
    if (kind == FigureKind::Jwk) {
        if (const IoStatus loaded = jwk_->LoadFromBytes(bytes, sourceName); !loaded) {
            return {FileOutcome::Failed, loaded.Described()};
        }
        return {FileOutcome::NotStamped, MessageId::DosFigureNotJwwYet};
    }
    if (const IoStatus loaded = jws_->LoadFromBytes(bytes, sourceName); !loaded) {
        return {FileOutcome::Failed, loaded.Described()};
    }
    const StampCount count = CountUnstamped(*jws_);
    if (count.FullyStamped()) return {FileOutcome::Stamped, {}};
    return {FileOutcome::NotStamped,
            Phrase(MessageId::UnstampedEntities, {std::to_string(count.unstamped), std::to_string(count.entities)})};
}

FigureStep ConversionRun::ConvertFile(RunHost& host, FigureKind kind, const TargetFolder& folder, FileResult& result) {
    const bool dryRun = summary_.mode == RunMode::DryRun;
    const std::filesystem::path& entry = result.entry;
    const std::filesystem::path& target = result.target;
    const std::string targetText = PathDisplayText(target);
    const auto cannotWrite = [&targetText](Phrase why, bool replacing) {
        return FigureStep{FileOutcome::Failed,
                          Phrase(replacing ? MessageId::CannotWritePreviousKept : MessageId::CannotWrite,
                                 {targetText, std::move(why)})};
    };

    // The source: a plain file, read once, and one this run has not met under another name.
    platform::InputFile source;
    std::vector<std::uint8_t> bytes;
    if (FigureStep read = OpenSource(source, kind, result, bytes); read.outcome != FileOutcome::Converted) return read;
    const platform::FileIdentity sourceFile = source.Facts().identity;

    // The folders on the way under the destination, then the names the result goes to, looked
    // at themselves: never followed, never written through.
    bool folderMissing = false;
    if (Phrase refused = SubfolderRefusal(folder.base, folder.subfolder, folderMissing); !refused.Empty()) {
        return cannotWrite(std::move(refused), false);
    }
    platform::FileFacts old;
    if (!folderMissing) {
        if (const IoStatus seen = platform::InspectName(target, old); !seen) return cannotWrite(seen.why, false);
    }
    if (old.kind != platform::FileKind::Missing && old.kind != platform::FileKind::Regular) {
        return cannotWrite(Phrase(MessageId::IsKind, {platform::KindPhrase(old)}), false);
    }
    const bool replacing = old.kind == platform::FileKind::Regular;
    const LedgerEntry* writer = ledger_.PlannedResultAt(target);
    if (writer == nullptr && replacing) writer = ledger_.ResultOf(old.identity);
    if (writer != nullptr) {
        return {FileOutcome::Failed, Phrase(MessageId::TargetHoldsResultOf, {targetText, writer->Said()})};
    }
    const std::filesystem::path backup = BackupPathFor(target);
    // Why the old target cannot be kept, should it need replacing.
    const Phrase backupRefused = replacing ? BackupRefusal(ledger_, backup, targetText) : Phrase();

    // The result, compared with the target's content (held already when the source is its own
    // target) and written beside it from the first byte that differs; a dry run only compares.
    const bool inPlace = replacing && old.identity == sourceFile;
    const auto beforeCreate = [this, &folder, folderMissing, &target] {
        if (folderMissing) {
            if (IoStatus made = MakeSubfolders(folder.base, folder.subfolder); !made) return made;
        }
        ClearAbandonedTemporaries(target.parent_path());
        return IoStatus::Success();
    };
    TargetOutput out(target, old, inPlace ? std::span<const std::uint8_t>(bytes) : std::span<const std::uint8_t>(),
                     beforeCreate, dryRun ? TargetOutput::Differing::OnlyCompared : TargetOutput::Differing::Written);
    const std::string sourceName = PathDisplayText(entry);
    FigureStep produced = kind == FigureKind::Jwk ? ProduceJwkResult(bytes, sourceName, *jwk_, *trans_, *jws_, out)
                                                  : ProduceJwsResult(bytes, sourceName, *jws_, out);
    if (produced.writeFailed) return cannotWrite(out.ErrorText().Empty() ? produced.why : out.ErrorText(), replacing);
    if (produced.outcome != FileOutcome::Converted) return produced;
    if (const IoStatus finished = out.Finish(); !finished) return cannotWrite(finished.why, replacing);
    if (out.Unchanged()) {
        ledger_.NoteResult(old.identity, result.position, entry);
        if (dryRun) ledger_.NotePlannedResult(target, result.position, entry);
        return {FileOutcome::Unchanged, {}};
    }
    if (replacing && old.readOnly) return cannotWrite(MessageId::FileIsReadOnly, true);
    if (!backupRefused.Empty()) return {FileOutcome::Failed, backupRefused};
    if (dryRun) {
        // What the conversion would do from here on can fail only for reasons no look can tell
        // beforehand (a full disk, a file changed meanwhile).
        ledger_.NotePlannedResult(target, result.position, entry);
        if (replacing) {
            result.backup = backup;
            ledger_.NotePlannedBackup(backup, result.position, entry);
        }
        return {};
    }
    if (const IoStatus sealed = out.Seal(); !sealed) return cannotWrite(sealed.why, replacing);
    return PutInPlace(host, result, old, out, inPlace);
}

FigureStep ConversionRun::PutInPlace(RunHost& host, FileResult& result, const platform::FileFacts& old,
                                     TargetOutput& out, bool inPlace) {
    const std::string targetText = PathDisplayText(result.target);
    if (old.kind != platform::FileKind::Regular) {
        if (const IoStatus placed = platform::Replace(out.File(), result.target); !placed) {
            return {FileOutcome::Failed, Phrase(MessageId::CannotWrite, {targetText, placed.why})};
        }
    } else {
        const std::filesystem::path backup = BackupPathFor(result.target);
        host.ShowStatus(BackupStatusText(result.position, host.EntryCount(), result.target));
        const IoStatus placed = platform::ReplaceKeepingBackup(out.File(), result.target, old, backup);
        if (!placed && placed.code == IoError::CannotKeepBackup) {
            return {FileOutcome::Failed,
                    Phrase(MessageId::CannotKeepBackup, {targetText, PathDisplayText(backup), placed.why})};
        }
        result.backup = backup;
        ledger_.NoteKept(old.identity, result.position, result.entry);
        if (!placed) {
            return {FileOutcome::Failed,
                    Phrase(MessageId::CannotReplaceKeptAlso, {targetText, placed.why, PathDisplayText(backup)})};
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
