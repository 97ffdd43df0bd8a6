#pragma once
// What became of each list entry in a run, for the command-line summary and the window's final
// status line.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "common/messages.h"
#include "run/destination.h"

namespace morvane {

enum class FileOutcome {
    Converted,       // the target was written (any file it replaced kept as the backup)
    Unchanged,       // the target already held exactly the result: nothing written, no backup
    NotAFigureName,  // passed over: the extension is neither .jwk nor .jws
    NotAFigureFile,  // the file opens but does not carry the figure signature; nothing written
    ListedTwice,     // the same file as an earlier entry of the run (by identity, not by name):
                     // not converted again; nothing touched
    Failed,          // unreadable, not read completely, refused (a folder, a link, a read-only
                     // file, a file this run wrote), backup or write failed, or an unexpected
                     // error; a previous target and its backup keep their content
    // Only in a check (RunMode::Check), which writes nothing:
    Stamped,     // every entity of the Jww figure has curve attribute 1
    NotStamped,  // some entity has not, or the file is a DOS figure (not a Jww figure yet)
};

// What a run does with each figure file. A dry run takes every step of a conversion (the same
// checks, the same producer, the result compared with the target) but writes, creates and
// removes nothing, and reports what the conversion would do: its outcomes are those a
// conversion of the same files would have, with the targets and backups it would have. A check
// writes nothing either and only reads each figure (Stamped, NotStamped, or why not).
enum class RunMode { Convert, DryRun, Check };

// How the window counts and marks outcomes: done (the target holds the stamped figure), failed
// (a figure file, by its name, that produced nothing) or skipped (not a figure file by its name).
enum class OutcomeGroup { Done, Failed, Skipped };

// The group of an outcome; an outcome this does not know is never counted as done.
OutcomeGroup GroupOf(FileOutcome outcome);

struct FileResult {
    std::size_t position = 0;      // 1-based position in the list when the run reached it
    std::filesystem::path entry;   // the list entry as it stood
    std::filesystem::path target;  // empty for an entry passed over
    std::filesystem::path backup;  // the "._JWS" name the replaced target was kept under, else empty
    FileOutcome outcome = FileOutcome::Converted;
    // Why it was skipped or failed (in a check also what is not stamped), for people: as a
    // phrase to be said in the user's language, and said in English. Empty when converted or
    // unchanged.
    Phrase why;
    std::string reason;
};

struct RunSummary {
    RunMode mode = RunMode::Convert;
    std::vector<FileResult> files;    // one per position reached, in list order
    bool aborted = false;             // Escape, Ctrl-C or a close request stopped the run early
    std::size_t listCount = 0;        // entries in the list when the run ended
    ResolvedDestination destination;  // where the results went

    std::size_t Count(FileOutcome outcome) const;
    // The entries reached whose outcome is in the group: the window marks entries by their group
    // and its "失敗(k)" counts Failed.
    std::size_t Count(OutcomeGroup group) const;
    // Entries passed over: not a figure file by name or by signature, or listed twice.
    std::size_t SkippedCount() const;
    // True when every entry reached was converted or already held its result (in a check: was
    // stamped; an entry of a file listed earlier counts as its first entry does), and the run was
    // not stopped.
    bool AllConverted() const;
};

}  // namespace morvane
