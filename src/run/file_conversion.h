#pragma once
// One figure file's conversion in the steps a run takes it through, written once for the run
// that converts one file after another and for the run that converts several at once:
//
// - Probe: what the file system shows of the entry: the source opened (a plain file, never
//   waited for) and its first piece read, the folders on the way to the target opened one in the
//   other (and held: the result goes into that very folder), and the target's and the backup's
//   names looked at there. No decision and no ledger, so any thread may probe at any time.
// - Decide: the run's decisions on those facts and on its ledger (a file met before under
//   another name, a file this run wrote, a backup this run made). Taken in list order, so that
//   every file is decided as a run in list order decides it.
// - Produce: the result compared with the target, written beside it and put in its place, the
//   old target kept as the backup (a dry run only compares; a check only reads the figure). Any
//   thread.
// - Record: what the run did to which file goes into the ledger.
#include <filesystem>
#include <optional>
#include <string>

#include "common/io_status.h"
#include "folder_names.h"
#include "jwk/jwk_figure.h"
#include "jwk/jwk_translator.h"
#include "jww/jws_figure.h"
#include "jww/jws_stamped_copy.h"
#include "platform/files.h"
#include "run/figure_name.h"
#include "run/figure_step.h"
#include "run/run_ledger.h"
#include "run/run_outcome.h"
#include "run/source_file.h"
#include "run/target_folder.h"

namespace morvane::file_conversion {

// The documents and buffers one converting thread reuses from file to file.
struct Workspace {
    JwsFigure jws;
    JwkFigure jwk;
    JwkTranslator translator;
    JwsCopyMemory copyMemory;
};

// What was found of one entry; reused from one entry to the next, its buffer kept.
struct FileProbe {
    // Given (set by the caller): the entry, its kind (Jws or Jwk), what the run does, the folder of the result and
    // the target (empty in a check).
    std::filesystem::path entry;
    FigureKind kind = FigureKind::None;
    RunMode mode = RunMode::Convert;
    TargetFolder folder;
    std::filesystem::path target;
    // What the target folders held when the run read them (folder_names.h), or null: a name
    // missing there is not looked at.
    FolderNameBook* folderNames = nullptr;
    // Found.
    platform::InputFile source;
    SourceFile content;  // what is read of the open source
    IoStatus opened;
    bool sourceMissing = false;  // not opened, as nothing has the entry's name
    FigureStep begun;            // the first piece of an opened source: the signature, a read failure
    Phrase folderRefused;        // why the result cannot go into its folder, else empty
    bool folderMissing = false;  // a folder on the way is still to be made (the target is then missing)
    // The result's folder, held open; while a folder on the way is missing, the last one that is
    // not. Kept for the next entry of the same folder (folderPath), which then opens nothing.
    platform::Folder targetFolder;
    std::filesystem::path folderPath;
    IoStatus targetSeen;
    platform::FileFacts old;  // what the target's name holds
    IoStatus backupSeen;
    platform::FileFacts kept;     // what the backup's name holds, looked at when the target is a plain file
    bool missingByNames = false;  // the target or the backup taken as missing from folderNames
};

// Forgets what was found of the last entry (closing its source) and looks at the one the probe's
// given members name.
void Probe(FileProbe& probe);

struct Decision {
    std::optional<FigureStep> settled;  // the outcome, when nothing is to be produced
    bool replacing = false;             // the target's name holds a plain file
    bool inPlace = false;               // ... which is the source itself
    Phrase backupRefused;               // why the old target cannot be kept, should it need replacing
};

// Notes the source as read unless the run has met it before.
Decision Decide(const FileProbe& probe, RunLedger& ledger, std::size_t position);

// What the run did to which file, for the ledger.
struct LedgerNotes {
    std::optional<platform::FileIdentity> kept;    // the old target, now also the backup
    std::optional<platform::FileIdentity> result;  // the file that holds the entry's result
    bool resultIsSource = false;                   // converted in place: the result is the source now
    // A dry run's: the names a result and a backup would stand under.
    std::optional<std::filesystem::path> plannedResult;
    std::optional<std::filesystem::path> plannedBackup;
};

// What a producer tells the run on the way.
class ProduceHooks {
public:
    virtual ~ProduceHooks() = default;
    // Before the first file is created in the target's folder.
    virtual void BeforeCreate(const platform::Folder& folder) = 0;
    // Before the old target is kept as the backup.
    virtual void BeforeBackup(const FileResult& /*result*/) {}
    // Before the result takes the target's name: from then on other names may lead to it.
    virtual void BeforeReplace(const platform::FileIdentity& /*result*/) {}
};

// The result of a decided file, produced and put in place; result receives the backup. In a
// check: the figure read and its entities counted (Stamped, NotStamped).
FigureStep Produce(FileProbe& probe, const Decision& decision, Workspace& work, FileResult& result, ProduceHooks& hooks,
                   LedgerNotes& notes);

void Record(const LedgerNotes& notes, RunLedger& ledger, const FileResult& result);

// The result's reason, as a phrase and in English.
void SetReason(FileResult& result, Phrase why);

// An entry whose name is no figure file's, judged: passed over when something has the name, failed
// as not found when nothing has (MissingEntry).
void JudgeOtherName(FileResult& result);

// Why an entry that nothing has the name of fails: not found; for a file name holding '*' or '?'
// (a pattern that a shell, or the program's own expansion of wildcards, left as typed because it
// matched nothing), that no file or folder matches it.
Phrase MissingEntry(const std::filesystem::path& entry);

}  // namespace morvane::file_conversion
