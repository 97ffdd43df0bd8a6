#pragma once
// What a front end gives the conversion run: the file list, the status line, the progress list,
// the pauses that keep a window painted, the abort key and the shell folders. The desktop window
// and morvane-cli each implement it; the run itself is written once (conversion_run.h).
#include <cstddef>
#include <filesystem>
#include <string>

#include "common/messages.h"
#include "run/run_outcome.h"

namespace morvane {

class RunHost {
public:
    virtual ~RunHost() = default;

    // The file list. Read afresh at every position: entries may be removed while a run is under
    // way, and the run never asks for an index at or beyond EntryCount().
    virtual std::size_t EntryCount() const = 0;
    virtual std::filesystem::path Entry(std::size_t index) const = 0;  // 0-based
    // The folder, relative to the destination folder, that the entry's result goes into (a
    // folder's tree mirrored under the destination); empty, the default, for the destination
    // folder itself. Made of plain folder names only (no "..", no root); not used when results
    // go beside their sources.
    virtual std::filesystem::path EntrySubfolder(std::size_t index) const;

    // The status line (UTF-8); shown and repainted at once.
    virtual void ShowStatus(const std::string& text) = 0;
    // The language of the status texts beyond the window's fixed ones (Japanese unless the host
    // says otherwise).
    virtual Language StatusLanguage() const;

    // The progress list: shown (not modal) and emptied at the start of a run, one line per figure
    // file as its conversion starts (the new last line selected), hidden at the end of every run.
    virtual void ShowProgress() = 0;
    virtual void ClearProgress() = 0;
    virtual void AddProgressLine(const std::filesystem::path& entry) = 0;
    virtual void HideProgress() = 0;

    // The pause before each figure file (the window: WaitWithMessages(100); nothing where there
    // is nothing to keep painted), and the single round of message processing after each file.
    virtual void PauseBeforeFile() = 0;
    virtual void ProcessMessages() = 0;

    // Sampled at the top of every position: true while the abort key is held (Escape in the
    // window, a Ctrl-C seen by morvane-cli). The file under way is always finished first.
    virtual bool AbortKeyDown() = 0;

    // The shell folders; empty when there is none. By default those of the platform layer.
    virtual std::filesystem::path DesktopFolder();
    virtual std::filesystem::path DocumentsFolder();

    // Notices for front ends that report per file (morvane-cli); nothing by default.
    // position is 1-based, count the list's length at that moment.
    virtual void FileStarting(std::size_t position, std::size_t count, const std::filesystem::path& entry);
    virtual void FileFinished(const FileResult& result);
};

}  // namespace morvane
