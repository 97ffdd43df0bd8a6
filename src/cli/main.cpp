// morvane-cli: gives every entity of the named figure files, and of the figure files in the named
// folders, curve attribute 1, through the same conversion run as the desktop window; or, with
// --preview, writes the picture of one figure file. Argument checking and printing only.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli_entries.h"
#include "cli_host.h"
#include "cli_options.h"
#include "cli_preview.h"
#include "cli_report.h"
#include "drawing/paint_rules.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "run/conversion_run.h"
#include "run/messages.h"
#include "run/settings_file.h"
#include "run/status_texts.h"

namespace {

using morvane::CliArguments;
using morvane::Language;
using morvane::MessageId;
using morvane::Phrase;
using Option = morvane::CliOption;

constexpr int kExitConverted = 0;
constexpr int kExitNotAllConverted = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;
// The side of a --preview picture without --size: a quick look, and a figure's texts readable.
constexpr int kPreviewSize = 512;
// The longest file list read, some hundred thousand paths: a device named by mistake
// (/dev/zero) is not read into all the memory there is.
constexpr std::size_t kMostListMegabytes = 64;
constexpr std::size_t kMostListBytes = kMostListMegabytes << 20;

// Arguments are texts in the platform's stored form (UTF-8 on Windows), never the narrow system
// encoding, so names in any script reach the file system as typed.
std::filesystem::path ArgumentPath(const std::string& text) { return morvane::platform::StoredTextToPath(text); }

// Where the results go: the option given, else the choice saved by the window; none when the
// window has saved nothing.
std::optional<morvane::DestinationChoice> ChooseDestination(const CliArguments& arguments) {
    using morvane::Destination;
    if (arguments.Has(Option::Dir)) return {{Destination::TypedFolder, ArgumentPath(arguments.Value(Option::Dir))}};
    if (arguments.Has(Option::Beside)) return {{Destination::SourceFolder, {}}};
    if (arguments.Has(Option::Desktop)) return {{Destination::Desktop, {}}};
    if (arguments.Has(Option::Documents)) return {{Destination::Documents, {}}};
    const std::filesystem::path file = arguments.Has(Option::Settings) ? ArgumentPath(arguments.Value(Option::Settings))
                                                                       : morvane::platform::SettingsFilePath();
    morvane::Settings settings;
    if (!morvane::LoadSettings(file, morvane::platform::ExecutablePath().parent_path(), settings)) return std::nullopt;
    return settings.Choice();
}

// Why the destination cannot be used ("the desktop folder /home/u/Desktop does not exist"); empty
// when it can.
Phrase MissingDestination(const morvane::DestinationChoice& choice, const morvane::ResolvedDestination& resolved,
                          bool namedOnCommandLine) {
    using morvane::Destination;
    if (!resolved.FellBack()) return {};
    const std::string folder = morvane::PathDisplayText(*resolved.missingFolder);
    const auto say = [&folder](MessageId id) { return Phrase(id, {folder}); };
    switch (choice.kind) {
        case Destination::Desktop:
            if (namedOnCommandLine)
                return say(folder.empty() ? MessageId::DesktopFolderUnknown : MessageId::DesktopFolderMissing);
            return say(folder.empty() ? MessageId::SavedDesktopFolderUnknown : MessageId::SavedDesktopFolderMissing);
        case Destination::Documents:
            if (namedOnCommandLine) {
                return say(folder.empty() ? MessageId::DocumentsFolderUnknown : MessageId::DocumentsFolderMissing);
            }
            return say(folder.empty() ? MessageId::SavedDocumentsFolderUnknown
                                      : MessageId::SavedDocumentsFolderMissing);
        case Destination::TypedFolder:
            return say(folder.empty() ? MessageId::NoSavedFolder : MessageId::SavedFolderMissing);
        case Destination::SourceFolder: break;
    }
    return {};
}

int UsageError(Language language, const Phrase& why) {
    morvane::platform::WriteText(stderr, "morvane-cli: " + morvane::TerminalText(morvane::Text(language, why)) + "\n" +
                                             morvane::Message(language, MessageId::CliUsageHint) + "\n");
    return kExitUsage;
}

// Why the option's path is not what it has to be (a folder for -d, a plain file for --settings),
// saying what it is instead; empty when it is.
Phrase PathOfWrongKind(const CliArguments& arguments, Option option, morvane::platform::FileKind wanted) {
    using morvane::platform::FileKind;
    const std::string& value = arguments.Value(option);
    morvane::platform::FileFacts facts;
    if (!morvane::platform::InspectFollowingLinks(ArgumentPath(value), facts)) facts.kind = FileKind::Missing;
    if (facts.kind == wanted) return {};
    const std::string spelled = arguments.Spelling(option);
    const bool folder = wanted == FileKind::Folder;
    if (facts.kind == FileKind::Missing) {
        return Phrase(folder ? MessageId::CliFolderMissing : MessageId::CliFileMissing, {spelled, value});
    }
    return Phrase(folder ? MessageId::CliNotAFolder : MessageId::CliNotAFile,
                  {spelled, value, morvane::platform::KindPhrase(facts)});
}

// The number of files converted at once, from 1 to RunOptions::kMostJobs.
bool ReadJobs(const std::string& text, std::size_t& jobs) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, jobs);
    return error == std::errc() && stop == end && jobs >= 1 && jobs <= morvane::RunOptions::kMostJobs;
}

bool ParsePictureSize(const std::string& text, int& size) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, size);
    return error == std::errc() && stop == end && size >= morvane::kSmallestPicture && size <= morvane::kLargestPicture;
}

// --preview OUT.png [--size N] FILE: the picture of one figure file, and nothing converted.
int Preview(const CliArguments& arguments, Language language) {
    int size = kPreviewSize;
    if (arguments.Has(Option::Size) && !ParsePictureSize(arguments.Value(Option::Size), size)) {
        return UsageError(language, Phrase(MessageId::CliPreviewSize,
                                           {arguments.Value(Option::Size), std::to_string(morvane::kSmallestPicture),
                                            std::to_string(morvane::kLargestPicture)}));
    }
    // cmd and PowerShell hand "*.jws" over as it is; it may still name one file.
    const std::vector<std::string> files = morvane::platform::ExpandWildcards(arguments.operands);
    if (files.size() != 1) return UsageError(language, MessageId::CliPreviewOneFile);
    morvane::PicturePainter painter;
    if (const Phrase unavailable = morvane::LoadPicturePainter(painter); !unavailable.Empty()) {
        return UsageError(language, unavailable);
    }
    const Phrase failed = morvane::WritePreview(painter, ArgumentPath(files.front()), size,
                                                ArgumentPath(arguments.Value(Option::Preview)));
    if (failed.Empty()) return kExitConverted;
    morvane::platform::WriteText(stderr,
                                 "morvane-cli: " + morvane::TerminalText(morvane::Text(language, failed)) + "\n");
    return kExitNotAllConverted;
}

// The paths of the arguments (wildcards expanded where the shell leaves them) and of the file
// list; a list that cannot be read, or is no list, is a usage error.
std::optional<Phrase> ReadPaths(const CliArguments& arguments, std::vector<std::filesystem::path>& paths) {
    // cmd and PowerShell hand "*.jws" over as it is; a shell has expanded it already.
    for (const std::string& file : morvane::platform::ExpandWildcards(arguments.operands))
        paths.push_back(ArgumentPath(file));
    if (!arguments.Has(Option::FilesFrom)) return std::nullopt;
    const std::string& list = arguments.Value(Option::FilesFrom);
    std::string bytes;
    if (list == "-") {
        if (!morvane::platform::ReadStandardInput(bytes)) {
            return Phrase(MessageId::CliFileListUnreadable, {"-", MessageId::SystemIoError});
        }
    } else if (const morvane::IoStatus read =
                   morvane::platform::ReadWholeStream(ArgumentPath(list), kMostListBytes + 1, bytes);
               !read) {
        return Phrase(MessageId::CliFileListUnreadable, {list, read.why});
    }
    if (bytes.size() > kMostListBytes) {
        return Phrase(MessageId::CliFileListTooLarge, {list, std::to_string(kMostListMegabytes)});
    }
    const morvane::FileList read = morvane::ParseFileList(
        bytes, arguments.Has(Option::Null) ? morvane::ListSeparator::Nul : morvane::ListSeparator::Line);
    if (read.nulLine != 0) return Phrase(MessageId::CliFileListHasNul, {list, std::to_string(read.nulLine)});
    for (const std::string& path : read.paths) paths.push_back(ArgumentPath(path));
    return std::nullopt;
}

// The figure files of the arguments converted (or, in a dry run or a check, looked at).
int Convert(const CliArguments& arguments, Language language) {
    using morvane::platform::FileKind;
    if (arguments.Has(Option::Dir)) {
        if (const Phrase wrong = PathOfWrongKind(arguments, Option::Dir, FileKind::Folder); !wrong.Empty()) {
            return UsageError(language, wrong);
        }
    }
    if (arguments.Has(Option::Settings)) {
        if (const Phrase wrong = PathOfWrongKind(arguments, Option::Settings, FileKind::Regular); !wrong.Empty()) {
            return UsageError(language, wrong);
        }
    }
    std::size_t jobs = 0;  // one per processor
    if (arguments.Has(Option::Jobs) && !ReadJobs(arguments.Value(Option::Jobs), jobs)) {
        return UsageError(language, Phrase(MessageId::CliJobsRange,
                                           {arguments.Spelling(Option::Jobs), arguments.Value(Option::Jobs)}));
    }
    if (arguments.operands.empty() && !arguments.Has(Option::FilesFrom)) {
        return UsageError(language, MessageId::CliFileRequired);
    }
    std::vector<std::filesystem::path> paths;
    if (const std::optional<Phrase> unread = ReadPaths(arguments, paths)) return UsageError(language, *unread);

    const morvane::RunMode mode = arguments.Has(Option::Check)    ? morvane::RunMode::Check
                                  : arguments.Has(Option::DryRun) ? morvane::RunMode::DryRun
                                                                  : morvane::RunMode::Convert;
    const bool json = arguments.Has(Option::Json);
    const bool quiet = arguments.Has(Option::Quiet);
    using Report = morvane::CliHost::Report;
    const Report report = json                                    ? Report::Silent
                          : quiet                                 ? Report::Quiet
                          : morvane::platform::StdoutIsTerminal() ? Report::ProgressBar
                                                                  : Report::Lines;
    const morvane::CliHost::Style style{report, arguments.Has(Option::Verbose), mode, language,
                                        morvane::platform::StdoutTerminalColumns()};
    morvane::CliHost host(morvane::GatherEntries(paths, arguments.Has(Option::Recursive)), style, stdout, stderr);

    // A check writes nothing anywhere; a conversion, and so its dry run, goes where the user said
    // or nowhere: a named or saved folder that is missing would send the results beside their
    // sources, replacing the sources themselves, and without either there is no destination.
    const std::optional<morvane::DestinationChoice> destination =
        mode == morvane::RunMode::Check ? morvane::DestinationChoice{morvane::Destination::SourceFolder, {}}
                                        : ChooseDestination(arguments);
    if (!destination) return UsageError(language, MessageId::CliNoDestination);
    if (const Phrase missing = MissingDestination(*destination, morvane::ResolveDestination(*destination, host),
                                                  arguments.Has(Option::Desktop) || arguments.Has(Option::Documents));
        !missing.Empty()) {
        return UsageError(language, missing);
    }
    morvane::CliHost::InstallInterruptHandler();

    morvane::ConversionRun run;
    run.ConvertAll(host, *destination, morvane::RunOptions{mode, jobs});
    const morvane::RunSummary& summary = run.LastSummary();

    if (json) {
        // A code page that lacks a character of a name gets the document in ASCII, each other
        // character escaped, so that no name is lost.
        const bool asciiOnly = !morvane::platform::StreamTakesEveryCharacter(stdout);
        morvane::platform::WriteText(stdout, morvane::JsonReport(summary, host.EntryCount(), language, asciiOnly));
    } else if (!quiet) {
        morvane::platform::WriteText(stdout, morvane::SummaryText(summary, host.EntryCount(), language));
    }
    std::fflush(stdout);
    if (summary.aborted) return kExitInterrupted;
    return summary.AllConverted() ? kExitConverted : kExitNotAllConverted;
}

int Main(int argc, char** argv, Language language) {
    std::vector<std::string> given = morvane::platform::CommandLineArguments(argc, argv);
    if (!given.empty()) given.erase(given.begin());
    CliArguments arguments;
    const Phrase unusable = morvane::ReadCliArguments(given, arguments);
    // Before anything is written, the usage errors included.
    morvane::platform::PrepareConsoleOutput(arguments.Has(Option::Utf8)
                                                ? morvane::platform::RedirectedText::Utf8
                                                : morvane::platform::RedirectedText::ConsoleCodePage);
    if (!unusable.Empty()) return UsageError(language, unusable);
    switch (arguments.mode) {
        case morvane::CliMode::Help:
            morvane::platform::WriteText(stdout, morvane::Message(language, MessageId::CliHelp));
            return kExitConverted;
        case morvane::CliMode::Version:
            morvane::platform::WriteText(stdout, std::string("morvane-cli ") + MORVANE_VERSION + "\n");
            return kExitConverted;
        case morvane::CliMode::Preview: return Preview(arguments, language);
        case morvane::CliMode::Convert: break;
    }
    return Convert(arguments, language);
}

}  // namespace

int main(int argc, char** argv) {
    const Language language = morvane::UserLanguage();
    // The run contains every failure of a file; what escapes it (no memory for the list itself)
    // ends the program with a word instead of an abort.
    try {
        return Main(argc, argv, language);
    } catch (const std::exception& e) {
        morvane::platform::WriteText(stderr, "morvane-cli: " +
                                                 morvane::TerminalText(morvane::Message(
                                                     language, MessageId::UnexpectedErrorBecause, {e.what()})) +
                                                 "\n");
    } catch (...) {
        morvane::platform::WriteText(stderr,
                                     "morvane-cli: " + morvane::Message(language, MessageId::UnexpectedError) + "\n");
    }
    return kExitNotAllConverted;
}
