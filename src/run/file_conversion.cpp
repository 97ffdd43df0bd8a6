#include "file_conversion.h"

#include <span>

#include "jww/curve_attribute_stamp.h"
#include "jww/jws_stamped_copy.h"
#include "run/jwk_route.h"
#include "run/jws_route.h"
#include "run/status_texts.h"
#include "run/target_folder.h"
#include "run/target_output.h"

namespace morvane::file_conversion {

namespace {

FigureStep CannotWrite(const std::string& targetText, Phrase why, bool replacing) {
    return {FileOutcome::Failed, Phrase(replacing ? MessageId::CannotWritePreviousKept : MessageId::CannotWrite,
                                        {targetText, std::move(why)})};
}

// Why the file standing under the backup name cannot make way for a backup; empty when it can.
// Only a missing name or a plain, writable file of no use to this run makes way.
Phrase BackupRefusal(const FileProbe& probe, const RunLedger& ledger, const std::string& targetText) {
    const std::filesystem::path backup = BackupPathFor(probe.target);
    const std::string backupText = PathDisplayText(backup);
    if (!probe.backupSeen) return Phrase(MessageId::BackupNameUnseen, {backupText, probe.backupSeen.why, targetText});
    // A dry run made no backup: the name it would have used tells.
    if (const LedgerEntry* keeper = ledger.PlannedBackupAt(backup)) {
        return Phrase(MessageId::BackupNameHoldsBackupOf, {backupText, keeper->Said(), targetText});
    }
    const platform::FileFacts& kept = probe.kept;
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

// A check: the figure read completely and its entities counted.
FigureStep CheckFigure(FileProbe& probe, Workspace& work) {
    const std::string sourceName = PathDisplayText(probe.entry);
    if (probe.kind == FigureKind::Jwk) {
        if (FigureStep read = probe.content.ReadWhole(); read.outcome != FileOutcome::Converted) return read;
        if (const IoStatus loaded = work.jwk.LoadFromBytes(probe.content.Held(), sourceName); !loaded) {
            return {FileOutcome::Failed, loaded.Described()};
        }
        return {FileOutcome::NotStamped, MessageId::DosFigureNotJwwYet};
    }
    // Counted without building the figure where the copy's walk can; else the reader says why not.
    StampCount count;
    if (!CountUnstampedWithoutFigure(probe.content, count, &work.copyMemory)) {
        if (const IoStatus loaded = work.jws.LoadFromSource(probe.content, sourceName); !loaded) {
            return {FileOutcome::Failed, loaded.Described()};
        }
        count = CountUnstamped(work.jws);
    }
    if (count.FullyStamped()) return {FileOutcome::Stamped, {}};
    return {FileOutcome::NotStamped,
            Phrase(MessageId::UnstampedEntities, {std::to_string(count.unstamped), std::to_string(count.entities)})};
}

// The sealed result renamed over the target, whose file becomes the backup when there is one. A
// target that another program wrote meanwhile is left as it is: unchanged when it holds exactly
// the result (another run converted it at the same time), else the file fails.
FigureStep PutInPlace(const FileProbe& probe, FileResult& result, TargetOutput& out, ProduceHooks& hooks,
                      LedgerNotes& notes) {
    const std::string targetText = PathDisplayText(result.target);
    const bool replacing = probe.old.kind == platform::FileKind::Regular;
    const std::filesystem::path backup = replacing ? BackupPathFor(result.target) : std::filesystem::path();
    hooks.BeforeReplace(out.File().Identity());
    IoStatus placed;
    if (replacing) {
        hooks.BeforeBackup(result);
        placed = platform::ReplaceKeepingBackup(out.File(), result.target, probe.old, backup);
    } else {
        placed = platform::Replace(out.File(), result.target);
    }
    if (placed) {
        if (replacing) {
            result.backup = backup;
            notes.kept = probe.old.identity;
        }
        notes.result = out.File().Identity();
        return {};
    }
    const std::string backupText = PathDisplayText(backup);
    switch (placed.code) {
        case IoError::ChangedMeanwhile: {
            platform::FileIdentity there;
            const bool same = out.TargetHoldsResult(there);
            out.File().Discard();
            if (same) {
                notes.result = there;
                return {FileOutcome::Unchanged, {}};
            }
            if (!replacing) return {FileOutcome::Failed, Phrase(MessageId::CannotWrite, {targetText, placed.why})};
            return {FileOutcome::Failed, Phrase(MessageId::TargetChangedMeanwhile, {targetText})};
        }
        case IoError::CannotKeepBackup:
            return {FileOutcome::Failed, Phrase(MessageId::CannotKeepBackup, {targetText, backupText, placed.why})};
        default: break;
    }
    if (replacing && probe.kept.kind == platform::FileKind::Regular) {
        return {FileOutcome::Failed,
                Phrase(MessageId::CannotReplaceLeftAsTheyWere, {targetText, placed.why, backupText})};
    }
    return CannotWrite(targetText, placed.why, replacing);
}

bool HoldsWildcards(const std::filesystem::path& entry) {
    using Name = std::filesystem::path::string_type;
    return entry.filename().native().find_first_of(Name{'*', '?'}) != Name::npos;
}

// True when nothing has the name; Windows refuses to look at a name holding a wildcard, which
// no file can have there.
bool NothingHasName(const std::filesystem::path& entry) {
    platform::FileFacts facts;
    if (const IoStatus seen = platform::InspectName(entry, facts); !seen) return HoldsWildcards(entry);
    return facts.kind == platform::FileKind::Missing;
}

// What a name of the target's folder holds: missing, when the folder's names say so.
IoStatus LookAt(FileProbe& probe, const std::filesystem::path& name, platform::FileFacts& facts) {
    if (probe.folderNames != nullptr) {
        const FolderNames* names = probe.folderNames->Names(name.parent_path());
        if (names != nullptr && names->SurelyMissing(name.filename())) {
            facts = {};
            probe.missingByNames = true;
            return IoStatus::Success();
        }
    }
    return probe.targetFolder.Inspect(name.filename(), facts);
}

}  // namespace

void Probe(FileProbe& probe) {
    probe.source.Close();
    probe.begun = {};
    probe.folderRefused = {};
    probe.folderMissing = false;
    probe.targetSeen = {};
    probe.old = {};
    probe.backupSeen = {};
    probe.kept = {};
    probe.missingByNames = false;
    probe.sourceMissing = false;
    probe.opened = probe.source.Open(probe.entry);
    if (!probe.opened) {
        probe.sourceMissing = NothingHasName(probe.entry);
        return;
    }
    probe.begun = probe.content.Begin(probe.source, probe.kind);
    if (probe.begun.outcome != FileOutcome::Converted || probe.mode == RunMode::Check) return;
    // The folder of the last entry, when this one's is the same, is held open already.
    const std::filesystem::path folderPath = probe.folder.base / probe.folder.subfolder;
    if (!probe.targetFolder.IsOpen() || probe.folderPath != folderPath) {
        probe.folderPath.clear();
        probe.folderRefused =
            OpenTargetFolder(probe.folder.base, probe.folder.subfolder, probe.targetFolder, probe.folderMissing);
        if (!probe.folderRefused.Empty() || probe.folderMissing) return;
        probe.folderPath = folderPath;
    }
    probe.targetSeen = LookAt(probe, probe.target, probe.old);
    if (probe.targetSeen && probe.old.kind == platform::FileKind::Regular) {
        probe.backupSeen = LookAt(probe, BackupPathFor(probe.target), probe.kept);
    }
}

Decision Decide(const FileProbe& probe, RunLedger& ledger, std::size_t position) {
    Decision decision;
    const auto settle = [&decision](FigureStep step) {
        decision.settled = std::move(step);
        return decision;
    };
    // The source: a plain file, and one this run has not met under another name. A dry run
    // wrote nothing, so a source it would have written is known by its name.
    if (const LedgerEntry* writer = ledger.PlannedResultAt(probe.entry)) {
        return settle({FileOutcome::Failed, Phrase(MessageId::IsResultOf, {writer->Said()})});
    }
    if (!probe.opened) {
        return settle({FileOutcome::Failed, probe.sourceMissing ? MissingEntry(probe.entry) : probe.opened.why});
    }
    const platform::FileIdentity& sourceFile = probe.source.Facts().identity;
    if (const LedgerEntry* reader = ledger.Reader(sourceFile)) {
        return settle({FileOutcome::ListedTwice, Phrase(MessageId::SameFileAs, {reader->Said()})});
    }
    if (const LedgerEntry* writer = ledger.ResultOf(sourceFile)) {
        return settle({FileOutcome::Failed, Phrase(MessageId::IsResultOf, {writer->Said()})});
    }
    ledger.NoteRead(sourceFile, position, probe.entry);
    if (probe.begun.outcome != FileOutcome::Converted) return settle(probe.begun);
    if (probe.mode == RunMode::Check) return decision;

    // The folders on the way under the destination, then the names the result goes to, looked
    // at themselves: never followed, never written through.
    const std::string targetText = PathDisplayText(probe.target);
    if (!probe.folderRefused.Empty()) return settle(CannotWrite(targetText, probe.folderRefused, false));
    if (!probe.folderMissing && !probe.targetSeen) return settle(CannotWrite(targetText, probe.targetSeen.why, false));
    if (probe.old.kind != platform::FileKind::Missing && probe.old.kind != platform::FileKind::Regular) {
        return settle(CannotWrite(targetText, Phrase(MessageId::IsKind, {platform::KindPhrase(probe.old)}), false));
    }
    decision.replacing = probe.old.kind == platform::FileKind::Regular;
    const LedgerEntry* writer = ledger.PlannedResultAt(probe.target);
    if (writer == nullptr && decision.replacing) writer = ledger.ResultOf(probe.old.identity);
    if (writer != nullptr) {
        return settle({FileOutcome::Failed, Phrase(MessageId::TargetHoldsResultOf, {targetText, writer->Said()})});
    }
    decision.inPlace = decision.replacing && probe.old.identity == sourceFile;
    if (decision.replacing) decision.backupRefused = BackupRefusal(probe, ledger, targetText);
    return decision;
}

FigureStep Produce(FileProbe& probe, const Decision& decision, Workspace& work, FileResult& result, ProduceHooks& hooks,
                   LedgerNotes& notes) {
    if (probe.mode == RunMode::Check) return CheckFigure(probe, work);
    const bool dryRun = probe.mode == RunMode::DryRun;
    const std::string targetText = PathDisplayText(result.target);
    // The result, compared with the target's content (read through the source when the source
    // is its own target) and written beside it from the first byte that differs, the folders on
    // the way made first; a dry run only compares.
    const auto beforeCreate = [&probe, &hooks] {
        if (probe.folderMissing) {
            if (IoStatus made = MakeTargetFolder(probe.folder.base, probe.folder.subfolder, probe.targetFolder); !made)
                return made;
            probe.folderMissing = false;
            probe.folderPath = probe.folder.base / probe.folder.subfolder;
        }
        hooks.BeforeCreate(probe.targetFolder);
        return IoStatus::Success();
    };
    TargetOutput out(result.target, probe.old, decision.inPlace ? &probe.content : nullptr, probe.targetFolder,
                     beforeCreate, dryRun ? TargetOutput::Differing::OnlyCompared : TargetOutput::Differing::Written);
    const std::string sourceName = PathDisplayText(result.entry);
    FigureStep produced;
    if (probe.kind == FigureKind::Jwk) {
        produced = probe.content.ReadWhole();
        if (produced.outcome == FileOutcome::Converted) {
            produced = ProduceJwkResult(probe.content.Held(), sourceName, work.jwk, work.translator, work.jws, out);
        }
    } else {
        produced = ProduceJwsResult(probe.content, sourceName, work.jws, out, &work.copyMemory);
    }
    if (produced.writeFailed) {
        return CannotWrite(targetText, out.ErrorText().Empty() ? produced.why : out.ErrorText(), decision.replacing);
    }
    if (produced.outcome != FileOutcome::Converted) return produced;
    const IoStatus finished = out.Finish();
    probe.source.Close();  // read to the end; the source may be the target that is replaced
    if (!finished) return CannotWrite(targetText, finished.why, decision.replacing);
    if (out.Unchanged()) {
        notes.result = probe.old.identity;
        if (dryRun) notes.plannedResult = result.target;
        return {FileOutcome::Unchanged, {}};
    }
    if (decision.replacing && probe.old.readOnly) return CannotWrite(targetText, MessageId::FileIsReadOnly, true);
    if (!decision.backupRefused.Empty()) return {FileOutcome::Failed, decision.backupRefused};
    if (dryRun) {
        // What the conversion needs of the folder (the one to be made in, when folders are
        // missing), as far as it can be told without writing.
        if (IoStatus writable = probe.targetFolder.CheckTakesNewFiles(); !writable) {
            if (!probe.folderMissing) return CannotWrite(targetText, writable.why, decision.replacing);
            // Said as the conversion says it: of the first folder it would make.
            const std::filesystem::path below =
                (probe.folder.base / probe.folder.subfolder).lexically_relative(probe.targetFolder.Path());
            const std::filesystem::path first = probe.targetFolder.Path() / *below.begin();
            return CannotWrite(targetText, Phrase(MessageId::CannotMakeFolder, {PathDisplayText(first), writable.why}),
                               false);
        }
        if (decision.replacing) {
            if (IoStatus may = probe.targetFolder.CheckReplaceable(result.target.filename(), probe.old); !may)
                return CannotWrite(targetText, may.why, true);
        }
        // What the conversion would do from here on can fail only for reasons no look can tell
        // beforehand (a full disk, a file changed meanwhile).
        notes.plannedResult = result.target;
        if (decision.replacing) {
            result.backup = BackupPathFor(result.target);
            notes.plannedBackup = result.backup;
        }
        return {};
    }
    if (const IoStatus sealed = out.Seal(); !sealed) return CannotWrite(targetText, sealed.why, decision.replacing);
    FigureStep placed = PutInPlace(probe, result, out, hooks, notes);
    // A source converted in place is its result now: another name of it is the same file.
    notes.resultIsSource = decision.inPlace && notes.result.has_value();
    return placed;
}

void Record(const LedgerNotes& notes, RunLedger& ledger, const FileResult& result) {
    if (notes.kept) ledger.NoteKept(*notes.kept, result.position, result.entry);
    if (notes.result) ledger.NoteResult(*notes.result, result.position, result.entry);
    if (notes.resultIsSource) ledger.NoteRead(*notes.result, result.position, result.entry);
    if (notes.plannedResult) ledger.NotePlannedResult(*notes.plannedResult, result.position, result.entry);
    if (notes.plannedBackup) ledger.NotePlannedBackup(*notes.plannedBackup, result.position, result.entry);
}

void SetReason(FileResult& result, Phrase why) {
    result.reason = Text(Language::English, why);
    result.why = std::move(why);
}

void JudgeOtherName(FileResult& result) {
    if (NothingHasName(result.entry)) {
        result.outcome = FileOutcome::Failed;
        SetReason(result, MissingEntry(result.entry));
        return;
    }
    result.outcome = FileOutcome::NotAFigureName;
    SetReason(result, MessageId::NotAFigureExtension);
}

Phrase MissingEntry(const std::filesystem::path& entry) {
    return HoldsWildcards(entry) ? MessageId::NoFileMatches : MessageId::NotFound;
}

}  // namespace morvane::file_conversion
