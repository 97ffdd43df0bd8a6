// morvane-cli: gives every entity of the named figure files, and of the figure files in the named
// folders, curve attribute 1, through the same conversion run as the desktop window; or, with
// --preview, writes the picture of one figure file. Argument parsing and printing only.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli_entries.h"
#include "cli_host.h"
#include "cli_preview.h"
#include "cli_report.h"
#include "common/file_bytes.h"
#include "drawing/paint_rules.h"
#include "platform/platform.h"
#include "run/conversion_run.h"
#include "run/messages.h"
#include "run/settings_file.h"
#include "run/status_texts.h"

namespace {

using morvane::Language;
using morvane::MessageId;
using morvane::Phrase;

constexpr int kExitConverted = 0;
constexpr int kExitNotAllConverted = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;
// The side of a --preview picture without --size: a quick look, and a figure's texts readable.
constexpr int kPreviewSize = 512;

struct Options {
    std::string folder;
    bool beside = false;
    bool desktop = false;
    bool documents = false;
    std::string settingsFile;
    bool quiet = false;
    bool verbose = false;
    bool recursive = false;
    bool dryRun = false;
    bool check = false;
    bool json = false;
    std::string filesFrom;
    std::string jobs;     // empty: one per processor
    std::string preview;  // the picture's path, with previewAsked
    bool previewAsked = false;
    std::string size;  // the picture's size as given, with sizeAsked
    bool sizeAsked = false;
    std::vector<std::string> files;
};

// Arguments are texts in the platform's stored form (UTF-8 on Windows), never the narrow system
// encoding, so names in any script reach the file system as typed.
std::filesystem::path ArgumentPath(const std::string& text) { return morvane::platform::StoredTextToPath(text); }

// Where the results go: the option given, else the choice saved by the window.
morvane::DestinationChoice ChooseDestination(const Options& options) {
    using morvane::Destination;
    if (!options.folder.empty()) return {Destination::TypedFolder, ArgumentPath(options.folder)};
    if (options.beside) return {Destination::SourceFolder, {}};
    if (options.desktop) return {Destination::Desktop, {}};
    if (options.documents) return {Destination::Documents, {}};
    const std::filesystem::path file =
        options.settingsFile.empty() ? morvane::platform::SettingsFilePath() : ArgumentPath(options.settingsFile);
    morvane::Settings settings;
    morvane::LoadSettings(file, morvane::platform::ExecutablePath().parent_path(), settings);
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

// The option among the arguments that is left without its value (CLI11 says so only in its own
// words); empty when none is.
std::optional<Phrase> OptionWithoutValue(const std::vector<std::string>& arguments) {
    const std::pair<const char*, const char*> valued[] = {
        {"-d", "DIR"},   {"--dir", "DIR"}, {"--settings", "FILE"}, {"--files-from", "LIST"}, {"--preview", "OUT.png"},
        {"--size", "N"}, {"-j", "N"},      {"--jobs", "N"}};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--") break;
        for (const auto& [name, value] : valued) {
            if (arguments[i] == name && (i + 1 == arguments.size() || arguments[i + 1].starts_with("-"))) {
                return Phrase(MessageId::CliNeedsValue, {std::string(name), std::string(value)});
            }
        }
    }
    return std::nullopt;
}

// An unknown option that may be meant as a file: it names one, or it has an extension or a folder
// part ("-x.jws", "-in/a.jws"). Only for those is "--" the way out worth telling.
bool LooksLikeFileName(const std::string& argument) {
    std::error_code error;
    if (std::filesystem::exists(ArgumentPath(argument), error)) return true;
    const std::size_t name = argument.find_first_not_of('-');
    return name != std::string::npos && argument.find_first_of("./\\", name) != std::string::npos;
}

// The number of files converted at once, from 1 to RunOptions::kMostJobs.
bool ReadJobs(const std::string& text, std::size_t& jobs) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, jobs);
    return error == std::errc() && stop == end && jobs >= 1 && jobs <= morvane::RunOptions::kMostJobs;
}

// What the options given together cannot mean; empty when they can.
Phrase ConflictingOptions(const Options& options) {
    std::vector<std::string> destinations;
    if (!options.folder.empty()) destinations.emplace_back("-d");
    if (options.beside) destinations.emplace_back("--beside");
    if (options.desktop) destinations.emplace_back("--desktop");
    if (options.documents) destinations.emplace_back("--documents");
    if (destinations.size() > 1) return Phrase(MessageId::CliExcludes, {destinations[0], destinations[1]});
    if (options.dryRun && options.check) return MessageId::CliCheckAndDryRun;
    if (options.quiet && options.verbose) return Phrase(MessageId::CliExcludes, {"-q", "-v"});
    return {};
}

// The options given with --preview that belong to a conversion; empty when there are none.
Phrase ConflictingWithPreview(const Options& options) {
    const std::pair<bool, const char*> given[] = {
        {!options.folder.empty(), "-d"},
        {options.beside, "--beside"},
        {options.desktop, "--desktop"},
        {options.documents, "--documents"},
        {!options.settingsFile.empty(), "--settings"},
        {options.recursive, "-r"},
        {options.dryRun, "-n"},
        {options.check, "--check"},
        {options.json, "--json"},
        {options.verbose, "-v"},
        {!options.filesFrom.empty(), "--files-from"},
        {!options.jobs.empty(), "-j"},
    };
    for (const auto& [isGiven, name] : given) {
        if (isGiven) return Phrase(MessageId::CliExcludes, {"--preview", name});
    }
    return {};
}

bool ParsePictureSize(const std::string& text, int& size) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, size);
    return error == std::errc() && stop == end && size >= morvane::kSmallestPicture && size <= morvane::kLargestPicture;
}

// --preview OUT.png [--size N] FILE: the picture of one figure file, and nothing converted.
int Preview(const Options& options, Language language) {
    if (!options.previewAsked) return UsageError(language, MessageId::CliSizeWithoutPreview);
    if (const Phrase conflict = ConflictingWithPreview(options); !conflict.Empty()) {
        return UsageError(language, conflict);
    }
    int size = kPreviewSize;
    if (options.sizeAsked && !ParsePictureSize(options.size, size)) {
        return UsageError(language,
                          Phrase(MessageId::CliPreviewSize, {options.size, std::to_string(morvane::kSmallestPicture),
                                                             std::to_string(morvane::kLargestPicture)}));
    }
    // cmd and PowerShell hand "*.jws" over as it is; it may still name one file.
    const std::vector<std::string> files = morvane::platform::ExpandWildcards(options.files);
    if (files.size() != 1) return UsageError(language, MessageId::CliPreviewOneFile);
    morvane::PicturePainter painter;
    if (const Phrase unavailable = morvane::LoadPicturePainter(painter); !unavailable.Empty()) {
        return UsageError(language, unavailable);
    }
    const Phrase failed =
        morvane::WritePreview(painter, ArgumentPath(files.front()), size, ArgumentPath(options.preview));
    if (failed.Empty()) return kExitConverted;
    morvane::platform::WriteText(stderr,
                                 "morvane-cli: " + morvane::TerminalText(morvane::Text(language, failed)) + "\n");
    return kExitNotAllConverted;
}

// The paths of the arguments (wildcards expanded where the shell leaves them) and of the file
// list; a failure to read the list is a usage error.
std::optional<Phrase> ReadPaths(const Options& options, std::vector<std::filesystem::path>& paths) {
    // cmd and PowerShell hand "*.jws" over as it is; a shell has expanded it already.
    for (const std::string& file : morvane::platform::ExpandWildcards(options.files))
        paths.push_back(ArgumentPath(file));
    if (options.filesFrom.empty()) return std::nullopt;
    std::string bytes;
    if (options.filesFrom == "-") {
        if (!morvane::platform::ReadStandardInput(bytes)) {
            return Phrase(MessageId::CliFileListUnreadable, {"-", MessageId::SystemIoError});
        }
    } else {
        std::vector<std::uint8_t> content;
        if (const morvane::IoStatus read = morvane::ReadFileBytes(ArgumentPath(options.filesFrom), content); !read) {
            return Phrase(MessageId::CliFileListUnreadable, {options.filesFrom, read.why});
        }
        bytes.assign(content.begin(), content.end());
    }
    for (const std::string& line : morvane::FileListLines(bytes)) paths.push_back(ArgumentPath(line));
    return std::nullopt;
}

int Main(int argc, char** argv, Language language) {
    // The help and the usage errors are the program's own, in the user's language; CLI11 only
    // splits the arguments.
    CLI::App app{"", "morvane-cli"};
    // CLI11 reads "/x" as an option on Windows by default; there it is a path from the drive's root.
    app.allow_windows_style_options(false);
    app.allow_extras();
    app.set_help_flag("-h,--help");
    Options options;
    app.add_option("-d,--dir", options.folder);
    app.add_flag("--beside", options.beside);
    app.add_flag("--desktop", options.desktop);
    app.add_flag("--documents", options.documents);
    app.add_option("--settings", options.settingsFile);
    app.add_flag("-q,--quiet", options.quiet);
    app.add_flag("-v,--verbose", options.verbose);
    app.add_flag("-r,--recursive", options.recursive);
    app.add_flag("-n,--dry-run", options.dryRun);
    app.add_flag("--check", options.check);
    app.add_flag("--json", options.json);
    app.add_option("--files-from", options.filesFrom);
    app.add_option("-j,--jobs", options.jobs);
    const CLI::Option* preview = app.add_option("--preview", options.preview);
    const CLI::Option* size = app.add_option("--size", options.size);
    app.add_option("FILE", options.files);
    app.set_version_flag("--version", std::string("morvane-cli ") + MORVANE_VERSION);

    // CLI11 takes the arguments without the program name, last first; those after "--" are paths
    // whatever they look like, and are kept from it.
    std::vector<std::string> arguments = morvane::platform::CommandLineArguments(argc, argv);
    if (!arguments.empty()) arguments.erase(arguments.begin());
    const auto endOfOptions = std::find(arguments.begin(), arguments.end(), "--");
    const std::vector<std::string> pathsAfter(endOfOptions == arguments.end() ? endOfOptions : endOfOptions + 1,
                                              arguments.end());
    arguments.erase(endOfOptions, arguments.end());
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        morvane::platform::WriteText(stdout, morvane::Message(language, MessageId::CliHelp));
        return kExitConverted;
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return UsageError(language, OptionWithoutValue(arguments).value_or(Phrase(std::string(e.what()))));
    }
    // What CLI11 did not take is an option it does not know: "--" ends the options.
    if (const std::vector<std::string> unknown = app.remaining(); !unknown.empty()) {
        const MessageId id =
            LooksLikeFileName(unknown.front()) ? MessageId::CliUnknownOptionLikeFile : MessageId::CliUnknownOption;
        return UsageError(language, Phrase(id, {unknown.front()}));
    }
    options.files.insert(options.files.end(), pathsAfter.begin(), pathsAfter.end());
    options.previewAsked = preview->count() > 0;
    options.sizeAsked = size->count() > 0;
    if (options.previewAsked || options.sizeAsked) return Preview(options, language);
    if (const Phrase conflict = ConflictingOptions(options); !conflict.Empty()) return UsageError(language, conflict);
    std::error_code ec;
    if (!options.folder.empty() && !std::filesystem::is_directory(ArgumentPath(options.folder), ec)) {
        return UsageError(language, Phrase(MessageId::CliFolderMissing, {"--dir", options.folder}));
    }
    if (!options.settingsFile.empty() && !std::filesystem::is_regular_file(ArgumentPath(options.settingsFile), ec)) {
        return UsageError(language, Phrase(MessageId::CliFileMissing, {"--settings", options.settingsFile}));
    }
    std::size_t jobs = 0;  // one per processor
    if (!options.jobs.empty() && !ReadJobs(options.jobs, jobs)) {
        return UsageError(language, Phrase(MessageId::CliJobsRange, {"--jobs", options.jobs}));
    }
    if (options.files.empty() && options.filesFrom.empty()) return UsageError(language, MessageId::CliFileRequired);
    std::vector<std::filesystem::path> paths;
    if (const std::optional<Phrase> unread = ReadPaths(options, paths)) return UsageError(language, *unread);

    const morvane::RunMode mode = options.check    ? morvane::RunMode::Check
                                  : options.dryRun ? morvane::RunMode::DryRun
                                                   : morvane::RunMode::Convert;
    using Report = morvane::CliHost::Report;
    const Report report = options.json                            ? Report::Silent
                          : options.quiet                         ? Report::Quiet
                          : morvane::platform::StdoutIsTerminal() ? Report::ProgressBar
                                                                  : Report::Lines;
    const morvane::CliHost::Style style{report, options.verbose, mode, language,
                                        morvane::platform::StdoutTerminalColumns()};
    morvane::CliHost host(morvane::GatherEntries(paths, options.recursive), style, stdout, stderr);

    // A check writes nothing anywhere; a conversion, and so its dry run, goes where the user said
    // or nowhere: a named or saved folder that is missing would send the results beside their
    // sources, replacing the sources themselves.
    const morvane::DestinationChoice destination =
        mode == morvane::RunMode::Check ? morvane::DestinationChoice{morvane::Destination::SourceFolder, {}}
                                        : ChooseDestination(options);
    if (const Phrase missing = MissingDestination(destination, morvane::ResolveDestination(destination, host),
                                                  options.desktop || options.documents);
        !missing.Empty()) {
        return UsageError(language, missing);
    }
    morvane::CliHost::InstallInterruptHandler();

    morvane::ConversionRun run;
    run.ConvertAll(host, destination, morvane::RunOptions{mode, jobs});
    const morvane::RunSummary& summary = run.LastSummary();

    if (options.json) {
        morvane::platform::WriteText(stdout, morvane::JsonReport(summary, host.EntryCount(), language));
    } else if (!options.quiet) {
        morvane::platform::WriteText(stdout, morvane::SummaryText(summary, host.EntryCount(), language));
    }
    std::fflush(stdout);
    if (summary.aborted) return kExitInterrupted;
    return summary.AllConverted() ? kExitConverted : kExitNotAllConverted;
}

}  // namespace

int main(int argc, char** argv) {
    morvane::platform::PrepareConsoleOutput();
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
