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
    Count,  // not a message: the number of ids
};

// The language of the user (a Japanese locale or Windows user interface gives Japanese, any other
// English): the language of morvane-cli. The windows speak Japanese whatever the system says.
Language UserLanguage();

// The message in the language with {1}, {2}, … replaced by the arguments in order; a place without
// an argument stays as it is written.
std::string Message(Language language, MessageId id, std::initializer_list<std::string_view> arguments = {});

}  // namespace morvane
