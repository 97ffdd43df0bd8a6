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
#include <memory>
#include <set>

#include "run/destination.h"
#include "run/figure_name.h"
#include "run/figure_step.h"
#include "run/run_host.h"
#include "run/run_ledger.h"
#include "run/run_outcome.h"

namespace morvane {

class JwsFigure;
class JwkFigure;
class JwkTranslator;
class TargetOutput;

class ConversionRun {
public:
    // Creates the JWS document, the JWK document and the translator.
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
    bool ConvertAll(RunHost& host, const DestinationChoice& destination, RunMode mode = RunMode::Convert);

    // True from the start of a run to its end.
    bool Running() const { return running_; }
    // Set to stop the run before its next file (the window's close request); cleared only when
    // the next run starts.
    void RequestAbort() { abortRequested_ = true; }
    bool AbortRequested() const { return abortRequested_; }

    // What became of each entry in the last run.
    const RunSummary& LastSummary() const { return summary_; }

    JwsFigure& JwsDocument() { return *jws_; }

private:
    // Where a result goes: the subfolder (made when missing) under the base folder.
    struct TargetFolder {
        std::filesystem::path base;
        std::filesystem::path subfolder;
    };

    FileResult ConvertEntry(RunHost& host, const ResolvedDestination& destination, std::size_t position,
                            const std::filesystem::path& entry, const std::filesystem::path& subfolder);
    // The source opened, met for the first time in this run, and read into bytes.
    FigureStep OpenSource(platform::InputFile& source, FigureKind kind, const FileResult& result,
                          std::vector<std::uint8_t>& bytes);
    // The steps of one figure file; result has the entry and target, and takes the backup.
    FigureStep ConvertFile(RunHost& host, FigureKind kind, const TargetFolder& folder, FileResult& result);
    // A check of one figure file: read completely, and its entities counted.
    FigureStep CheckFile(FigureKind kind, FileResult& result);
    // The last step: the sealed result renamed over the target, whose file (old) becomes the
    // backup when there is one.
    FigureStep PutInPlace(RunHost& host, FileResult& result, const platform::FileFacts& old, TargetOutput& out,
                          bool inPlace);
    // Before the run first writes into a folder: what killed runs left there goes.
    void ClearAbandonedTemporaries(const std::filesystem::path& folder);

    std::unique_ptr<JwsFigure> jws_;
    std::unique_ptr<JwkFigure> jwk_;
    std::unique_ptr<JwkTranslator> trans_;
    bool running_ = false;
    bool abortRequested_ = false;
    RunSummary summary_;
    RunLedger ledger_;                                // of the run under way
    std::set<std::filesystem::path> clearedFolders_;  // likewise
};

}  // namespace morvane
