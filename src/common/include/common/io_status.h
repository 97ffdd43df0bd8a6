#pragma once
// The outcome of reading, writing or translating one file: on failure, the kind of failure, the
// file, the byte offset at which the work stopped and a short reason for people. Callers decide
// by the kind, never by the words of the reason.
#include <cstdint>
#include <exception>
#include <new>
#include <string>

namespace morvane {

enum class IoError : std::uint8_t {
    None,                // no failure
    CannotOpen,          // the file cannot be opened or created (missing, no permission, no free name)
    IsFolder,            // the path names a folder
    NotRegularFile,      // the path names something that is neither a file nor a folder
    ReadOnly,            // the target is a read-only file
    ReadError,           // the system failed a read that the file's size promised
    EndsEarly,           // the data ends before what it announces
    CountTooLarge,       // a count read from the data is negative or more than the rest can hold
    BadValue,            // a value read from the data is beyond the range of its type
    WriteFailed,         // the system stored fewer bytes than given (a full disk, a size limit)
    CannotReplace,       // the written file cannot be put in the target's place
    CannotKeepBackup,    // the file to be replaced cannot be kept as its backup
    InconsistentFigure,  // the figure's lists and order disagree: no sound file can be written
    TextTooLong,         // a text that no text form of the format can hold
    CannotTranslate,     // a value that the translation cannot carry into the other format
    OutOfMemory,         // the figure does not fit in memory
    FigureTooLarge,      // the figure would take more memory than its file's size allows
    Unexpected,          // an error that no check foresaw (an exception from below)
    Unclassified,        // a producer that does not say the kind (to be given one)
};

struct IoStatus {
    IoError code = IoError::None;
    std::string file;          // the path that was read or written (may be empty for memory buffers)
    std::uint64_t offset = 0;  // byte offset at which reading or writing stopped
    std::string reason;        // short human text, e.g. "file ends inside entity 3 of 5"

    bool ok() const { return code == IoError::None; }
    explicit operator bool() const { return ok(); }
    bool operator==(const IoStatus&) const = default;

    static IoStatus Success(std::string path = {}) { return IoStatus{IoError::None, std::move(path), 0, {}}; }
    static IoStatus Failure(IoError code, std::string path, std::uint64_t at, std::string why) {
        return IoStatus{code, std::move(path), at, std::move(why)};
    }
    // For producers that do not name the kind yet (code Unclassified).
    static IoStatus Failure(std::string path, std::uint64_t at, std::string why) {
        return Failure(IoError::Unclassified, std::move(path), at, std::move(why));
    }

    // Work that an exception ended: OutOfMemory for std::bad_alloc, else Unexpected; the reason is
    // lead followed by the exception's own text.
    static IoStatus Thrown(const std::exception& e, std::string path, const std::string& lead = {}) {
        const IoError code =
            dynamic_cast<const std::bad_alloc*>(&e) != nullptr ? IoError::OutOfMemory : IoError::Unexpected;
        return Failure(code, std::move(path), 0, lead + e.what());
    }

    // "reason at offset N" (or just the reason when the offset means nothing), for the front ends.
    std::string Describe() const {
        if (ok()) return "ok";
        if (offset == 0) return reason;
        return reason + " at offset " + std::to_string(offset);
    }
};

}  // namespace morvane
