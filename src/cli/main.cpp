// morvane-cli: gives every entity of the named figure files curve attribute 1, through the same
// conversion run as the desktop window. Argument parsing and printing only.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli_host.h"
#include "cli_report.h"
#include "help_formatter.h"
#include "platform/platform.h"
#include "run/conversion_run.h"
#include "run/messages.h"
#include "run/settings_file.h"
#include "run/status_texts.h"

namespace {

constexpr int kExitConverted = 0;
constexpr int kExitNotAllConverted = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

struct Options {
    std::string folder;
    bool beside = false;
    bool desktop = false;
    bool documents = false;
    std::string settingsFile;
    bool quiet = false;
    std::size_t jobs = 0;  // one per processor
    std::vector<std::string> files;
};

// Arguments are texts in the platform's stored form (UTF-8 on Windows), never the narrow system
// encoding, so names in any script reach the file system as typed.
std::filesystem::path ArgumentPath(const std::string& text) { return morvane::platform::StoredTextToPath(text); }

// CLI11's own existence checks read the text in the narrow system encoding.
template <class Test>
CLI::Validator ExistingPath(Test exists, const std::string& what, const std::string& name) {
    return CLI::Validator(
        [exists, what](std::string& text) {
            std::error_code ec;
            return exists(ArgumentPath(text), ec) ? std::string{} : what + " does not exist: " + text;
        },
        name);
}
const CLI::Validator kExistingFolder = ExistingPath(
    [](const std::filesystem::path& p, std::error_code& ec) { return std::filesystem::is_directory(p, ec); },
    "Directory", "DIR");
const CLI::Validator kExistingFile = ExistingPath(
    [](const std::filesystem::path& p, std::error_code& ec) { return std::filesystem::is_regular_file(p, ec); }, "File",
    "FILE");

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
std::string MissingDestination(const morvane::DestinationChoice& choice, const morvane::ResolvedDestination& resolved,
                               bool namedOnCommandLine, morvane::Language language) {
    using morvane::Destination;
    using morvane::MessageId;
    if (!resolved.FellBack()) return {};
    const std::string folder = morvane::PathDisplayText(*resolved.missingFolder);
    const auto say = [&](MessageId id) { return morvane::Message(language, id, {folder}); };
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

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Gives every entity of Jw_cad figure files (.jws, .jwk) curve attribute number 1.\n"
        "Results are Jww figure files: a.jws keeps its name, b.jwk becomes b.JWS; a file that is\n"
        "replaced is kept as NAME._JWS, and a file that already holds its result is left as it is.\n"
        "Without a destination option the destination saved by the desktop window is used.",
        "morvane-cli"};
    app.formatter(std::make_shared<morvane::HelpFormatter>());
    // CLI11 reads "/x" as an option on Windows by default; there it is a path from the drive's root.
    app.allow_windows_style_options(false);
    Options options;
    auto* folder = app.add_option("-d,--dir", options.folder, "Write the results into DIR (an existing folder)")
                       ->type_name("DIR")
                       ->check(kExistingFolder);
    auto* beside = app.add_flag("--beside", options.beside, "Write each result beside its source file");
    auto* desktop = app.add_flag("--desktop", options.desktop, "Write the results to the desktop folder");
    auto* documents = app.add_flag("--documents", options.documents, "Write the results to the documents folder");
    folder->excludes(beside, desktop, documents);
    beside->excludes(desktop, documents);
    desktop->excludes(documents);
    app.add_option("--settings", options.settingsFile, "Read the saved destination from FILE instead of morvane.dat")
        ->type_name("FILE")
        ->check(kExistingFile);
    app.add_flag("-q,--quiet", options.quiet, "Print only the files that were skipped or failed, on standard error");
    app.add_option("-j,--jobs", options.jobs, "Convert N files at once (default: one per processor, at most 32)")
        ->type_name("N")
        ->check(CLI::Range(std::size_t{1}, morvane::RunOptions::kMostJobs));
    app.add_option("FILE", options.files, "Figure files to convert (.jws, .jwk)")->required()->type_name("FILE");
    app.set_version_flag("--version", std::string("morvane-cli ") + MORVANE_VERSION);
    app.footer(
        "Exit status: 0 every file converted or unchanged, 1 some file skipped or failed,\n"
        "2 usage error, 130 stopped by Ctrl-C (the files under way are finished first; a second\n"
        "Ctrl-C abandons them), 143 and 129 ended by SIGTERM and SIGHUP (the files under way\n"
        "abandoned, nothing of them left behind).\n");

    morvane::platform::PrepareConsoleOutput();
    // CLI11 takes the arguments without the program name, last first.
    std::vector<std::string> arguments = morvane::platform::CommandLineArguments(argc, argv);
    if (!arguments.empty()) arguments.erase(arguments.begin());
    std::reverse(arguments.begin(), arguments.end());
    try {
        app.parse(arguments);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        morvane::platform::WriteText(
            stderr, "morvane-cli: " + morvane::TerminalText(e.what()) + "\nRun 'morvane-cli --help' for the usage.\n");
        return kExitUsage;
    }

    const morvane::DestinationChoice destination = ChooseDestination(options);

    // cmd and PowerShell hand "*.jws" over as it is; a shell has expanded it already.
    std::vector<std::filesystem::path> entries;
    for (const std::string& file : morvane::platform::ExpandWildcards(options.files))
        entries.push_back(ArgumentPath(file));
    const auto report = options.quiet                           ? morvane::CliHost::Report::Quiet
                        : morvane::platform::StdoutIsTerminal() ? morvane::CliHost::Report::ProgressBar
                                                                : morvane::CliHost::Report::Lines;
    morvane::CliHost host(std::move(entries), report, stdout);
    // The results go where the user said or nowhere: a named or saved folder that is missing
    // would send them beside their sources, replacing the sources themselves.
    if (const std::string missing = MissingDestination(destination, morvane::ResolveDestination(destination, host),
                                                       options.desktop || options.documents, morvane::UserLanguage());
        !missing.empty()) {
        morvane::platform::WriteText(
            stderr, "morvane-cli: " + morvane::TerminalText(missing) + "\nRun 'morvane-cli --help' for the usage.\n");
        return kExitUsage;
    }
    morvane::CliHost::InstallInterruptHandler();

    morvane::ConversionRun run;
    run.ConvertAll(host, destination, morvane::RunOptions{options.jobs});
    const morvane::RunSummary& summary = run.LastSummary();

    if (options.quiet) {
        morvane::platform::WriteText(stderr, morvane::ProblemLines(summary));
    } else {
        morvane::platform::WriteText(stdout, morvane::SummaryText(summary, host.EntryCount()));
    }
    std::fflush(stdout);
    if (summary.aborted) return kExitInterrupted;
    return summary.AllConverted() ? kExitConverted : kExitNotAllConverted;
}
