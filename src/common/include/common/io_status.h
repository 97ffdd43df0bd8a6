#pragma once
// The outcome of reading, writing or translating one file: on failure, the kind of failure, the
// file, the byte offset at which the work stopped and a short reason for people. Callers decide
// by the kind, never by the words of the reason.
#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "common/messages.h"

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
    ChangedMeanwhile,    // the target's name no longer holds the file that was looked at: left as it is
    InconsistentFigure,  // the figure's lists and order disagree: no sound file can be written
    TextTooLong,         // a text that no text form of the format can hold
    CannotTranslate,     // a value that the translation cannot carry into the other format
    OutOfMemory,         // the figure does not fit in memory
    FigureTooLarge,      // the figure would take more memory than its file's size allows
    Unexpected,          // an error that no check foresaw (an exception from below)
    Unclassified,        // a producer that does not say the kind (to be given one)
};

// The C library's words for an errno value, as a phrase: the errors a conversion meets are said
// in the user's language (the English words are the C library's own), any other in its words.
Phrase ErrnoPhrase(int error);

struct IoStatus {
    IoError code = IoError::None;
    std::string file;          // the path that was read or written (may be empty for memory buffers)
    std::uint64_t offset = 0;  // byte offset at which reading or writing stopped
    std::string reason;        // short human text, e.g. "file ends inside entity 3 of 5": why in English
    Phrase why;                // the same, to be said in the user's language

    bool ok() const { return code == IoError::None; }
    explicit operator bool() const { return ok(); }
    // Equal when they say the same failure (why is the reason in another form).
    bool operator==(const IoStatus& other) const {
        return code == other.code && file == other.file && offset == other.offset && reason == other.reason;
    }

    static IoStatus Success(std::string path = {}) { return IoStatus{IoError::None, std::move(path), 0, {}, {}}; }
    static IoStatus Failure(IoError code, std::string path, std::uint64_t at, Phrase why) {
        std::string english = Text(Language::English, why);
        return IoStatus{code, std::move(path), at, std::move(english), std::move(why)};
    }
    // For producers that do not name the kind yet (code Unclassified).
    static IoStatus Failure(std::string path, std::uint64_t at, Phrase why) {
        return Failure(IoError::Unclassified, std::move(path), at, std::move(why));
    }

    // Work that an exception ended: OutOfMemory for std::bad_alloc, else Unexpected; the reason is
    // the message lead (a message of one place) with the exception's own text, else that text.
    static IoStatus Thrown(const std::exception& e, std::string path, MessageId lead = MessageId::Count) {
        const IoError code =
            dynamic_cast<const std::bad_alloc*>(&e) != nullptr ? IoError::OutOfMemory : IoError::Unexpected;
        Phrase what(std::string(e.what()));
        return Failure(code, std::move(path), 0, lead == MessageId::Count ? what : Phrase(lead, {what}));
    }

    // "reason at offset N" (or just the reason when the offset means nothing), for the front ends.
    Phrase Described() const {
        if (ok()) return Phrase("ok");
        if (offset == 0) return why;
        return Phrase(MessageId::ReasonAtOffset, {why, std::to_string(offset)});
    }
    std::string Describe() const { return Text(Language::English, Described()); }
};

}  // namespace morvane
