#pragma once
// The program's own messages in English and Japanese, looked up by id: every text morvane-cli
// and the thumbnailer print, every text a window shows that its fixed captions do not cover, and
// every reason the readers, the writer, the platform layer and the run give for a failure. A
// message may hold numbered places {1}, {2}, … for its arguments, and forms chosen by the number
// an argument holds: {1:file|files} reads "file" when {1} is 1, else "files". The words follow the
// glossary, docs/glossary.md. No code compares message texts; decisions are taken on ids and
// codes, and texts are made only to be shown. The catalogue lives in the lowest layer so that each
// layer can name its reasons by id, and the front end says them in the user's language.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

enum class Language : std::uint8_t { English, Japanese };

enum class MessageId : std::uint16_t {
    // Before a run, when the chosen folder cannot be used: the window says why, then asks whether
    // the results may go beside their sources instead.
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
    // The final status line's counts beyond the converted files: targets left alone, files that
    // failed, entries passed over.
    StatusUnchangedCount,  // {1} the number
    StatusFailedCount,     // {1} the number
    SkippedCount,          // {1} the number
    // The window's captions that are its own rather than fixed ones.
    PreviewCaption,
    ProgressStopCaption,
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
    OutcomeListedTwice,  // {1} the run's reason
    OutcomeFailed,       // {1} what failed
    // The box after a run in which files failed.
    FailureBoxCaption,
    FailureBoxHeading,  // {1} the number of files that failed
    FailureBoxLine,     // {1} the path, {2} what failed
    FailureBoxMore,     // {1} the number of failures not listed
    ReasonAtOffset,     // {1} the reason, {2} the offset
    CannotOpenBecause,  // {1} the system's words
    CannotReadBecause,  // {1} the system's words
    CannotOpenIsFolder,
    CannotOpenIsKind,  // {1} the kind
    CannotOpenChanged,
    CannotReadSizeUnknown,
    FileDoesNotFitMemory,
    FileEndsInside,   // {1} a place
    ReadErrorInside,  // {1} a place
    PlaceHeader,
    PlaceEntityCount,
    PlaceBlockDefinitionCount,
    PlaceClassTagOf,          // {1} a place
    PlaceNameOf,              // {1} a place
    PlaceEntityCountOf,       // {1} a place
    PlaceEntity,              // {1} i, {2} n
    PlaceEntityOfDefinition,  // {1} i, {2} n, {3} j, {4} m
    PlaceBlockDefinition,     // {1} j, {2} m
    CountWordEntity,
    CountWordBlockDefinition,
    StatedCount,              // {1} the count's word, {2} the count
    StatedCountOf,            // {1} the count's word, {2} the count, {3} a place
    CountIsNegative,          // {1} the stated count
    CountCannotFit,           // {1} the stated count, {2} bytes
    FigureTooLargeForMemory,  // {1} need, {2} allowed, {3} file size
    // A DOS figure whose texts' copies of the pooled texts they name make it too large.
    JwkTextsTooLargeForMemory,  // {1} need, {2} allowed, {3} file size, {4} texts, {5} their copies
    JwkEndsInsideHeaderBlock,   // {1} 1 or 2
    JwkScaleOutOfRange,
    JwkEndsInsideRecord,
    JwkRecordLine,
    JwkRecordArc,
    JwkRecordPoint,
    JwkRecordText,
    JwkCountNegative,     // {1} the record's word, {2} the count
    JwkRecordsNeedMore,   // {1} the count, {2} the record's word, {3} bytes needed, {4} bytes left
    JwkTextPoolTooLarge,  // {1} bytes, {2} bytes left
    NoMemoryForFigure,
    NoMemoryForTranslation,
    CoordinateBeyondSingle,
    TextNumberBeyondDouble,  // {1} the text's number
    PlaceTheFigure,
    PlaceDefinitionNumber,    // {1} j
    OrderEntryNamesNothing,   // {1} i, {2} a place
    OrderCountDisagrees,      // {1} a place, {2} named, {3} held
    TooManyEntitiesForCount,  // {1} a place
    TooFewLayerGroups,        // {1} the number
    TooManyBlockDefinitions,
    TextTooLongForFormat,
    OutputTookFewerBytes,
    SourceReadFailed,
    // Why the stamped copy leaves a file to the full road (jws-copy-survey, the tests).
    CopyRefusalNone,
    CopyRefusalUnreadable,
    CopyRefusalVersion,
    CopyRefusalUnknownClass,
    CopyRefusalLengthForm,
    CopyRefusalTextCleaned,
    CopyRefusalImageReference,
    CopyRefusalOptionalPart,
    CopyRefusalLongStamp,
    CopyRefusalLargeText,
    CopyRefusalManyBlocks,
    FileChangedWhileConverted,
    NoFileToPutInPlace,
    NameTakenMeanwhile,
    NameTooLong,
    NoFreeTemporaryName,
    CannotKeepPermissions,        // {1} the system's words
    CannotKeepDate,               // {1} the system's words
    CannotKeepAttributes,         // {1} the system's words
    CannotKeepExtendedAttribute,  // {1} the attribute's name, {2} the system's words
    TemporaryNotRemoved,          // {1} why the work stopped, {2} the temporary file, {3} the system's words
    KindMissing,
    KindFile,
    KindFolder,
    KindLink,
    KindNamedPipe,
    KindFifo,
    KindSocket,
    KindDevice,
    SystemUnknownError,
    SystemNoSuchFile,
    SystemPermissionDenied,
    SystemNotPermitted,
    SystemNoSpace,
    SystemQuotaExceeded,
    SystemFileExists,
    SystemReadOnlyFileSystem,
    SystemNameTooLong,
    SystemCrossDevice,
    SystemTooManyLinks,
    SystemNotAFolder,
    SystemIsAFolder,
    SystemIoError,
    SystemBusy,
    SystemInUse,
    SystemWindowsError,  // {1} the code
    NotAFigureExtension,
    NotFound,
    NoFileMatches,
    NotAJwsFigure,
    NotAJwkFigure,
    NothingWritten,          // {1} why
    CannotTranslate,         // {1} why
    UnexpectedErrorBecause,  // {1} the error's own words
    UnexpectedError,
    CannotWrite,              // {1} the target, {2} why
    CannotWritePreviousKept,  // {1} the target, {2} why
    IsKind,                   // {1} the kind
    FileIsReadOnly,
    RunEntry,                     // {1} the position, {2} the entry
    SameFileAs,                   // {1} the entry
    IsResultOf,                   // {1} the entry
    TargetHoldsResultOf,          // {1} the target, {2} the entry
    BackupNameUnseen,             // {1} the backup, {2} why, {3} the target
    BackupNameIsKind,             // {1} the backup, {2} the kind, {3} the target
    BackupNameHoldsBackupOf,      // {1} the backup, {2} the entry, {3} the target
    BackupNameHoldsResultOf,      // {1} the backup, {2} the entry, {3} the target
    BackupReadOnly,               // {1} the backup, {2} the target
    CannotKeepBackup,             // {1} the target, {2} the backup, {3} why
    CannotReplaceLeftAsTheyWere,  // {1} the target, {2} why, {3} the backup
    TargetChangedMeanwhile,       // {1} the target
    FolderNameUnseen,             // {1} the folder, {2} why
    FolderNameIsKind,             // {1} the folder, {2} the kind
    CannotMakeFolder,             // {1} the folder, {2} the system's words
    UnstampedEntities,            // {1} without, {2} all
    DosFigureNotJwwYet,
    CliConverted,               // {1} the source, {2} the target
    CliConvertedKeptBackup,     // {1} the source, {2} the target, {3} the backup
    CliUnchanged,               // {1} the source, {2} the target
    CliSkipped,                 // {1} the source, {2} why
    CliFailed,                  // {1} the source, {2} why
    CliWouldConvert,            // {1} the source, {2} the target
    CliWouldConvertKeepBackup,  // {1} the source, {2} the target, {3} the backup
    CliWouldFail,               // {1} the source, {2} why
    CliStamped,                 // {1} the source
    CliNotStamped,              // {1} the source, {2} what is missing
    CliFiles,                   // {1} the number
    CliSummary,                 // {1} the files, {2}..{5} the counts
    CliDryRunSummary,           // {1} the files, {2}..{5} the counts
    CliCheckSummary,            // {1} the files, {2}..{5} the counts
    CliStopped,                 // {1} the summary, {2} not started
    CliUsageHint,
    CliUnknownOption,          // {1} the argument
    CliUnknownOptionLikeFile,  // {1} the argument, which looks like a file name
    CliUnknownOptionNear,      // {1} the argument, {2} the option nearest to it
    CliTakesNoValue,           // {1} the option, {2} the argument
    CliGivenTwice,             // {1} the option
    CliOnlyWith,               // {1} the option, {2} the option it needs, with its value's name
    CliFileRequired,
    CliNeedsValue,     // {1} the option, {2} the value's name
    CliExcludes,       // {1} and {2} options
    CliFolderMissing,  // {1} the option, {2} the argument
    CliFileMissing,    // {1} the option, {2} the argument
    CliNotAFolder,     // {1} the option, {2} the argument, {3} its kind
    CliNotAFile,       // {1} the option, {2} the argument, {3} its kind
    CliNoDestination,
    CliFileListUnreadable,  // {1} the list, {2} why
    CliFileListHasNul,      // {1} the list, {2} the line
    CliFileListTooLarge,    // {1} the list, {2} the largest size in MB
    CliJobsRange,           // {1} the option, {2} the argument
    CliCheckAndDryRun,
    CliPreviewOneFile,
    CliPreviewSize,  // {1} the argument, {2} and {3} the smallest and the largest size
    CliPreviewUnavailable,
    CliPreviewNotWritten,    // {1} the file, {2} why
    CliPicturesNotLoaded,    // {1} the picture module's file, {2} the system's words
    CliPicturesOtherModule,  // {1} the picture module's file, {2} its interface, {3} the one needed
    ProgramFolderUnknown,
    CliHelp,  // the whole help text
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
    PreviewCannotDraw,  // {1} the system's words
    // A picture of a figure that could not be encoded as PNG (the thumbnailer, morvane-cli
    // --preview).
    PictureNotEncoded,
    PictureNoMemory,
    PictureModuleFailed,  // morvane-cli's picture module failed for no reason it names
    // morvane-thumbnailer's usage and its failure line.
    ThumbnailerUsage,
    ThumbnailerFailed,  // {1} the file, {2} why
    Count,              // not a message: the number of ids
};

// The message in the language with {1}, {2}, … replaced by the arguments in order, and each
// {n:one|many} by its form for the number in argument n ("one" for "1"); a place without an
// argument stays as it is written.
std::string Message(Language language, MessageId id, std::initializer_list<std::string_view> arguments = {});

// A text for people kept as what it says rather than in one language: a message and its
// arguments, each a plain text (a path, a number, the system's own words) or a phrase itself, so
// that a reason made deep in a reader ("file ends inside entity 3 of 5 of block definition 2 of
// 4") is said whole in the language of whoever shows it.
struct Phrase {
    Phrase() = default;
    // A plain text, shown as it is in every language.
    Phrase(std::string plain) : text(std::move(plain)) {}      // NOLINT(google-explicit-constructor)
    Phrase(const char* plain) : text(plain) {}                 // NOLINT(google-explicit-constructor)
    Phrase(MessageId message, std::vector<Phrase> parts = {})  // NOLINT(google-explicit-constructor)
        : id(message), arguments(std::move(parts)) {}

    bool IsPlain() const { return id == MessageId::Count; }
    bool Empty() const { return IsPlain() && text.empty(); }
    bool operator==(const Phrase&) const = default;

    MessageId id = MessageId::Count;  // Count: a plain text
    std::string text;
    std::vector<Phrase> arguments;
};

// The phrase said in the language, its arguments said first. In Japanese the spaces round an
// argument that is itself a phrase are fitted to what meets there, as Japanese is written: a space
// between Japanese and half-width letters or digits ("この変換で 1 番目"), none between Japanese
// characters or beside full-width punctuation ("ヘッダーの途中"). Plain arguments (paths, numbers)
// keep the spaces the message gives them.
std::string Text(Language language, const Phrase& phrase);

}  // namespace morvane
