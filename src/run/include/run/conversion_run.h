#pragma once
// ConvertAll: the run over the file list that gives every figure curve attribute 1 and writes it
// to the destination, keeping a "._JWS" copy of any file it replaces. Written once, driven by a
// front end through RunHost. The run owns the three documents it reuses for every file.
#include <memory>

#include "run/destination.h"
#include "run/run_host.h"
#include "run/run_outcome.h"

namespace morvane {

class JwsFigure;
class JwkFigure;
class JwkTranslator;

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
    bool ConvertAll(RunHost& host, const DestinationChoice& destination);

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
    FileResult ConvertEntry(RunHost& host, const ResolvedDestination& destination, std::size_t position,
                            const std::filesystem::path& entry);

    std::unique_ptr<JwsFigure> jws_;
    std::unique_ptr<JwkFigure> jwk_;
    std::unique_ptr<JwkTranslator> trans_;
    bool running_ = false;
    bool abortRequested_ = false;
    RunSummary summary_;
};

}  // namespace morvane
