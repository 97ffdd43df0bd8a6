#pragma once
// The new content of one target on its way from the producer: compared byte for byte with what
// the target holds now, and written to a temporary file beside the target from the first byte
// that differs (with the equal bytes before it). A result equal to the target is never written at
// all, so a second run changes nothing; any other result stands complete in its temporary file
// before the run replaces anything. A producer that gives up part-way starts over: the temporary
// file, if there is one yet, goes, and the comparison begins again from the first byte.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/io_status.h"
#include "platform/files.h"
#include "run/result_sink.h"

namespace morvane {

class ByteSource;

class TargetOutput final : public ResultSink {
public:
    // What becomes of a result that differs from the target: written to the temporary file, or
    // (a dry run) only found to differ, with nothing created.
    enum class Differing { Written, OnlyCompared };

    // old: what the target's name holds (a plain file, else there is nothing to compare with).
    // oldContent: the target's content when the run has it open already (the source is its own
    // target); otherwise the target is opened and read alongside, as far as it agrees.
    // folder: the target's, where the target is read and the temporary file made; beforeCreate
    // runs just before that (and may open the folder first); its failure is the output's.
    TargetOutput(std::filesystem::path target, const platform::FileFacts& old, ByteSource* oldContent,
                 const platform::Folder& folder, std::function<IoStatus()> beforeCreate,
                 Differing differing = Differing::Written);

    bool Write(const void* data, std::size_t n) override;
    void StartOver() override;

    // After the producer: either the result equals the target (Unchanged) or the temporary file
    // holds all of it (with OnlyCompared: the result differs). A failure when the temporary file
    // cannot be created or written.
    IoStatus Finish();
    bool Unchanged() const { return unchanged_; }
    // The temporary file given the old target's mode and owner and put on the disk.
    IoStatus Seal();
    platform::TemporaryFile& File() { return file_; }
    // Whether the file under the target's name now holds exactly the result in the temporary
    // file (one that another program put there meanwhile); there receives its identity.
    bool TargetHoldsResult(platform::FileIdentity& there);

    // The system's words for what failed in creating or writing the temporary file, else empty.
    const Phrase& ErrorText() const { return error_; }

private:
    enum class State { Comparing, Writing, Failed, Differs };

    // Whether the n bytes equal the old content at the current offset.
    bool SameAsOld(const void* data, std::size_t n);
    // n bytes of the old content from offset into piece_; false when they cannot be read.
    bool ReadOld(std::uint64_t offset, std::size_t n);
    // Creates the temporary file and writes the bytes produced so far (equal to the old ones).
    bool StartWriting();
    bool Fail(Phrase why);

    std::filesystem::path target_;
    const platform::Folder& folder_;
    platform::FileFacts old_;
    ByteSource* oldContent_;
    std::function<IoStatus()> beforeCreate_;
    Differing differing_;
    platform::InputFile oldFile_;  // opened at the first comparison when there is no oldContent_
    bool oldFileTried_ = false;
    std::vector<std::uint8_t> piece_;
    State state_;
    std::uint64_t produced_ = 0;
    bool unchanged_ = false;
    platform::TemporaryFile file_;
    Phrase error_;
};

}  // namespace morvane
