/*
 * Lets a test judge an IoStatus by ok() or by its exact code, with the same readable text in the
 * failure message either way. Both matchers hand their argument to PrintToString, which ends in
 * the PrintTo for IoStatus, and that one takes the kind's name from IoErrorName. The printers sit
 * in morvane, beside the types they print, because argument-dependent lookup searches there.
 */
#pragma once
// Matchers for IoStatus, and printers that show a status by its kind and, on failure, where and
// why the work stopped: EXPECT_THAT(doc.LoadFromBytes(bytes), Succeeds()),
// EXPECT_THAT(doc.LoadFromFile(path), FailsWith(IoError::EndsEarly)).
#include <gmock/gmock.h>

#include <ostream>
#include <string_view>

#include "common/io_status.h"

namespace morvane {

inline std::string_view IoErrorName(IoError code) {
    switch (code) {
        case IoError::None: return "None";
        case IoError::CannotOpen: return "CannotOpen";
        case IoError::IsFolder: return "IsFolder";
        case IoError::NotRegularFile: return "NotRegularFile";
        case IoError::ReadOnly: return "ReadOnly";
        case IoError::ReadError: return "ReadError";
        case IoError::EndsEarly: return "EndsEarly";
        case IoError::CountTooLarge: return "CountTooLarge";
        case IoError::BadValue: return "BadValue";
        case IoError::WriteFailed: return "WriteFailed";
        case IoError::CannotReplace: return "CannotReplace";
        case IoError::CannotKeepBackup: return "CannotKeepBackup";
        case IoError::ChangedMeanwhile: return "ChangedMeanwhile";
        case IoError::InconsistentFigure: return "InconsistentFigure";
        case IoError::TextTooLong: return "TextTooLong";
        case IoError::CannotTranslate: return "CannotTranslate";
        case IoError::OutOfMemory: return "OutOfMemory";
        case IoError::FigureTooLarge: return "FigureTooLarge";
        case IoError::Unexpected: return "Unexpected";
        case IoError::Unclassified: return "Unclassified";
    }
    // A value that matches no case, such as an integer cast to IoError, ends here. Without a
    // default in the switch, a compiler can warn about an enumerator that has no name yet.
    return "?";
}

// Found by GoogleTest through argument-dependent lookup.
inline void PrintTo(IoError code, std::ostream* os) { *os << IoErrorName(code); }
inline void PrintTo(const IoStatus& status, std::ostream* os) {
    *os << IoErrorName(status.code);
    if (!status.ok()) *os << " (" << status.Describe() << ")";
}

namespace testing {

// The leading :: is needed: inside morvane, plain testing means morvane::testing.
MATCHER(Succeeds, "succeeds") {
    *result_listener << ::testing::PrintToString(arg);
    return arg.ok();
}

// Compares the kind alone, so two EndsEarly statuses with different Describe() texts both match.
MATCHER_P(FailsWith, code, "fails with " + ::testing::PrintToString(code)) {
    *result_listener << ::testing::PrintToString(arg);
    return arg.code == code;
}

}  // namespace testing
}  // namespace morvane
