#include "file_conversion.h"

#include <span>

#include "run/jwk_route.h"
#include "run/jws_route.h"
#include "run/status_texts.h"
#include "run/target_output.h"

namespace morvane::file_conversion {

namespace {

FigureStep CannotWrite(const std::string& targetText, const std::string& why, bool replacing) {
    return {FileOutcome::Failed,
            "cannot write " + targetText + ": " + why + (replacing ? "; previous file kept" : "; nothing written")};
}

// Why the file standing under the backup name cannot make way for a backup; empty when it can.
// Only a missing name or a plain, writable file of no use to this run makes way.
std::string BackupRefusal(const FileProbe& probe, const RunLedger& ledger, const std::string& targetText) {
    const std::string backupText = PathDisplayText(BackupPathFor(probe.target));
    const std::string notReplaced = "; " + targetText + " not replaced";
    if (!probe.backupSeen) {
        return "cannot look at the backup name " + backupText + ": " + probe.backupSeen.reason + notReplaced;
    }
    const platform::FileFacts& kept = probe.kept;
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

// The sealed result renamed over the target, whose file becomes the backup when there is one.
FigureStep PutInPlace(const FileProbe& probe, FileResult& result, TargetOutput& out, ProduceHooks& hooks,
                      LedgerNotes& notes) {
    const std::string targetText = PathDisplayText(result.target);
    hooks.BeforeReplace(out.File().Identity());
    if (probe.old.kind != platform::FileKind::Regular) {
        if (const IoStatus placed = platform::Replace(out.File(), result.target); !placed) {
            return {FileOutcome::Failed, "cannot write " + targetText + ": " + placed.reason + "; nothing written"};
        }
    } else {
        const std::filesystem::path backup = BackupPathFor(result.target);
        hooks.BeforeBackup(result);
        const IoStatus placed = platform::ReplaceKeepingBackup(out.File(), result.target, probe.old, backup);
        if (!placed && placed.code == IoError::CannotKeepBackup) {
            return {FileOutcome::Failed, "could not keep a backup of " + targetText + " as " + PathDisplayText(backup) +
                                             ": " + placed.reason + "; " + targetText + " not replaced"};
        }
        result.backup = backup;
        notes.kept = probe.old.identity;
        if (!placed) {
            return {FileOutcome::Failed, "cannot replace " + targetText + ": " + placed.reason +
                                             "; previous file kept, also as " + PathDisplayText(backup)};
        }
    }
    notes.result = out.File().Identity();
    return {};
}

}  // namespace

void Probe(FileProbe& probe, const std::filesystem::path& entry, FigureKind kind, const std::filesystem::path& target) {
    probe.source.Close();
    probe.entry = entry;
    probe.kind = kind;
    probe.target = target;
    probe.begun = {};
    probe.targetSeen = {};
    probe.old = {};
    probe.backupSeen = {};
    probe.kept = {};
    probe.opened = probe.source.Open(probe.entry);
    if (!probe.opened) return;
    probe.begun = probe.content.Begin(probe.source, probe.kind);
    if (probe.begun.outcome != FileOutcome::Converted) return;
    probe.targetSeen = platform::InspectName(probe.target, probe.old);
    if (probe.targetSeen && probe.old.kind == platform::FileKind::Regular) {
        probe.backupSeen = platform::InspectName(BackupPathFor(probe.target), probe.kept);
    }
}

Decision Decide(const FileProbe& probe, RunLedger& ledger, std::size_t position) {
    Decision decision;
    const auto settle = [&decision](FigureStep step) {
        decision.settled = std::move(step);
        return decision;
    };
    // The source: a plain file, and one this run has not met under another name.
    if (!probe.opened) return settle({FileOutcome::Failed, probe.opened.reason});
    const platform::FileIdentity& sourceFile = probe.source.Facts().identity;
    if (const LedgerEntry* reader = ledger.Reader(sourceFile)) {
        return settle({FileOutcome::ListedTwice, "the same file as " + reader->Text() + "; not converted twice"});
    }
    if (const LedgerEntry* writer = ledger.ResultOf(sourceFile)) {
        return settle({FileOutcome::Failed, "is this run's result for " + writer->Text() + "; not converted again"});
    }
    ledger.NoteRead(sourceFile, position, probe.entry);
    if (probe.begun.outcome != FileOutcome::Converted) return settle(probe.begun);

    // The names the result goes to, looked at themselves: never followed, never written through.
    const std::string targetText = PathDisplayText(probe.target);
    if (!probe.targetSeen) return settle(CannotWrite(targetText, probe.targetSeen.reason, false));
    if (probe.old.kind != platform::FileKind::Missing && probe.old.kind != platform::FileKind::Regular) {
        return settle(CannotWrite(targetText, "is " + platform::KindText(probe.old), false));
    }
    decision.replacing = probe.old.kind == platform::FileKind::Regular;
    if (const LedgerEntry* writer = decision.replacing ? ledger.ResultOf(probe.old.identity) : nullptr) {
        return settle(
            {FileOutcome::Failed, targetText + " holds this run's result for " + writer->Text() + "; not replaced"});
    }
    decision.inPlace = decision.replacing && probe.old.identity == sourceFile;
    if (decision.replacing) decision.backupRefused = BackupRefusal(probe, ledger, targetText);
    return decision;
}

FigureStep Produce(FileProbe& probe, const Decision& decision, Workspace& work, FileResult& result, ProduceHooks& hooks,
                   LedgerNotes& notes) {
    const std::string targetText = PathDisplayText(result.target);
    // The result, compared with the target's content (read through the source when the source
    // is its own target) and written beside it from the first byte that differs.
    TargetOutput out(result.target, probe.old, decision.inPlace ? &probe.content : nullptr,
                     [&hooks, &result] { hooks.BeforeCreate(result.target.parent_path()); });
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
        return CannotWrite(targetText, out.ErrorText().empty() ? produced.reason : out.ErrorText(), decision.replacing);
    }
    if (produced.outcome != FileOutcome::Converted) return produced;
    const IoStatus finished = out.Finish();
    probe.source.Close();  // read to the end; the source may be the target that is replaced
    if (!finished) return CannotWrite(targetText, finished.reason, decision.replacing);
    if (out.Unchanged()) {
        notes.result = probe.old.identity;
        return {FileOutcome::Unchanged, {}};
    }
    if (decision.replacing && probe.old.readOnly) return CannotWrite(targetText, "the file is read-only", true);
    if (!decision.backupRefused.empty()) return {FileOutcome::Failed, decision.backupRefused};
    if (const IoStatus sealed = out.Seal(); !sealed) return CannotWrite(targetText, sealed.reason, decision.replacing);
    FigureStep placed = PutInPlace(probe, result, out, hooks, notes);
    // A source converted in place is its result now: another name of it is the same file.
    notes.resultIsSource = decision.inPlace && notes.result.has_value();
    return placed;
}

void Record(const LedgerNotes& notes, RunLedger& ledger, const FileResult& result) {
    if (notes.kept) ledger.NoteKept(*notes.kept, result.position, result.entry);
    if (notes.result) ledger.NoteResult(*notes.result, result.position, result.entry);
    if (notes.resultIsSource) ledger.NoteRead(*notes.result, result.position, result.entry);
}

}  // namespace morvane::file_conversion
