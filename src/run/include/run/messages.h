#pragma once
// The program's own messages in English and Japanese, looked up by id: every text morvane-cli
// prints and every text a window shows that its fixed captions do not cover. A message may hold
// numbered places {1}, {2}, … for its arguments. No code compares message texts; decisions are
// taken on ids and codes, and texts are made only to be shown.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace morvane {

enum class Language : std::uint8_t { English, Japanese };

enum class MessageId : std::uint16_t {
    // Before a run, when the chosen folder cannot be used (the window asks on; the CLI refuses).
    FolderMissingResultsBesideSources,  // {1} the folder as the user knows it
    NoFolderTypedResultsBesideSources,
    DesktopUnknownResultsBesideSources,
    DocumentsUnknownResultsBesideSources,
    // After such a run, at the end of the status line.
    SavedBesideSources,
    // morvane-cli's refusals of a destination.
    DesktopFolderMissing,    // {1} the folder
    DocumentsFolderMissing,  // {1} the folder
    DesktopFolderUnknown,
    DocumentsFolderUnknown,
    SavedDesktopFolderMissing,  // {1} the folder
    SavedDocumentsFolderMissing,
    SavedDesktopFolderUnknown,
    SavedDocumentsFolderUnknown,
    SavedFolderMissing,  // {1} the folder
    NoSavedFolder,
    // The window: the hint in the empty list and the question before a run.
    EmptyListHint,
    ConfirmRunIntoFolder,     // {1} the number of files, {2} the folder
    ConfirmRunBesideSources,  // {1} the number of files
    // The final status line's count of entries passed over by their names.
    SkippedCount,  // {1} the number
    // The mark before a list entry's path after a run, and what the entry's tooltip says. The
    // unchanged pair is for a target left alone because the result equals it.
    ListMarkConverted,
    ListMarkUnchanged,
    ListMarkFailed,
    ListMarkSkipped,
    OutcomeConverted,            // {1} the target
    OutcomeConvertedKeptBackup,  // {1} the target, {2} the copy kept of the file it replaced
    OutcomeUnchanged,
    OutcomeNotAFigureName,
    OutcomeNotAFigureFile,  // {1} the run's reason
    OutcomeFailed,          // {1} what failed
    // The box after a run in which files failed.
    FailureBoxCaption,
    FailureBoxHeading,  // {1} the number of files that failed
    FailureBoxLine,     // {1} the path, {2} what failed
    FailureBoxMore,     // {1} the number of failures not listed
    // The window's preview pane: its hint, while a file is read, a note under a partial drawing,
    // and why a file shows no figure.
    PreviewNothingSelected,
    PreviewLoading,
    PreviewPartial,
    PreviewEmptyFigure,
    PreviewNotAFigureFile,
    PreviewCannotRead,
    PreviewTooLarge,
    PreviewCannotTranslate,
    PreviewDamaged,
    Count,  // not a message: the number of ids
};

// The language of the user (a Japanese locale or Windows user interface gives Japanese, any other
// English): the language of morvane-cli. The windows speak Japanese whatever the system says.
Language UserLanguage();

// The message in the language with {1}, {2}, … replaced by the arguments in order; a place without
// an argument stays as it is written.
std::string Message(Language language, MessageId id, std::initializer_list<std::string_view> arguments = {});

}  // namespace morvane
