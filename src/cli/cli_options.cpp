/*
 * Reads the command line in two steps that share one CliArguments. The walk in Reader::Read stores
 * each option's value and typed spelling and collects the operands. ChooseMode then tests the
 * finished set against the constexpr tables for modes, exclusions and requirements, so these tests
 * do not depend on the order of the arguments. An error in the walk is only noted, and the walk
 * goes on, because a help or version option further along still has to be seen. The lookups by
 * name serve both the parsing and the hints given for unknown options.
 */
#include "cli_options.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>

#include "platform/platform.h"

namespace morvane {

namespace {

using Option = CliOption;

// An empty valueName is also what the parser goes by: ReadShort and Take treat such a row as a
// flag, and any other text both makes the option take a value and names that value in the usage
// errors.
struct OptionRow {
    Option option;
    char shortName;              // '\0': none
    std::string_view longName;   // without the "--"
    std::string_view valueName;  // empty for a flag
};

// The rows must stand in the order of CliOption, because RowOf uses the enum value as the index.
// The assertion below compares only the number of rows, so a swapped pair would compile and give
// wrong names in messages.
constexpr OptionRow kOptions[] = {
    {Option::Dir, 'd', "dir", "DIR"},
    {Option::Beside, '\0', "beside", ""},
    {Option::Desktop, '\0', "desktop", ""},
    {Option::Documents, '\0', "documents", ""},
    {Option::Settings, '\0', "settings", "FILE"},
    {Option::Recursive, 'r', "recursive", ""},
    {Option::FilesFrom, '\0', "files-from", "LIST"},
    {Option::Null, '0', "null", ""},
    {Option::DryRun, 'n', "dry-run", ""},
    {Option::Check, '\0', "check", ""},
    {Option::Jobs, 'j', "jobs", "N"},
    {Option::Json, '\0', "json", ""},
    {Option::Quiet, 'q', "quiet", ""},
    {Option::Verbose, 'v', "verbose", ""},
    {Option::Utf8, '\0', "utf8", ""},
    {Option::Preview, '\0', "preview", "OUT.png"},
    {Option::Size, '\0', "size", "N"},
    {Option::Help, 'h', "help", ""},
    {Option::Version, '\0', "version", ""},
};
static_assert(std::size(kOptions) == static_cast<std::size_t>(Option::Count), "every option has a row");

// Help and Version are in neither list: Read returns for them before ChooseMode looks at what a
// mode takes.
constexpr Option kConvertOptions[] = {Option::Dir,      Option::Beside,    Option::Desktop,   Option::Documents,
                                      Option::Settings, Option::Recursive, Option::FilesFrom, Option::Null,
                                      Option::DryRun,   Option::Check,     Option::Jobs,      Option::Json,
                                      Option::Quiet,    Option::Verbose,   Option::Utf8};
constexpr Option kPreviewOptions[] = {Option::Preview, Option::Size, Option::Quiet, Option::Utf8};

struct ModeSpec {
    CliMode mode;
    std::optional<Option> selector;  // the option that asks for the mode; none for the default
    std::span<const Option> takes;
};

// The first row is the default that ChooseMode starts from, and it must stay the one without a
// selector: a selector there would make every other mode look like a second one asked for.
constexpr ModeSpec kModes[] = {
    {CliMode::Convert, std::nullopt, kConvertOptions},
    {CliMode::Preview, Option::Preview, kPreviewOptions},
};

// Options of which at most one may be given, and what is said when more are.
struct ExclusiveGroup {
    // When two are given, the message names them in the order of this list, not as typed:
    // "--desktop -d out" is reported as -d and --desktop.
    std::span<const Option> options;
    std::optional<MessageId> message;  // none: "{1} and {2} cannot be given together"
};

constexpr Option kDestinations[] = {Option::Dir, Option::Beside, Option::Desktop, Option::Documents};
constexpr Option kLookingOnly[] = {Option::DryRun, Option::Check};
constexpr Option kReportAmount[] = {Option::Quiet, Option::Verbose};
constexpr ExclusiveGroup kExclusiveGroups[] = {
    {kDestinations, std::nullopt},
    {kLookingOnly, MessageId::CliCheckAndDryRun},
    {kReportAmount, std::nullopt},
};

// Options that mean something only beside another one.
struct Requirement {
    Option option;
    Option needs;
};

// Tested last in ChooseMode, so with --preview a stray -0 is reported as excluded by that mode and
// not as lacking --files-from.
constexpr Requirement kRequirements[] = {
    {Option::Null, Option::FilesFrom},
};

const OptionRow& RowOf(Option option) { return kOptions[CliArguments::Index(option)]; }

const OptionRow* FindLong(std::string_view name) {
    const auto found = std::find_if(std::begin(kOptions), std::end(kOptions),
                                    [name](const OptionRow& row) { return row.longName == name; });
    return found == std::end(kOptions) ? nullptr : found;
}

// The test for '\0' keeps a NUL character from matching the first row that has no short name.
const OptionRow* FindShort(char name) {
    const auto found = std::find_if(std::begin(kOptions), std::end(kOptions),
                                    [name](const OptionRow& row) { return row.shortName == name; });
    return name == '\0' || found == std::end(kOptions) ? nullptr : found;
}

// "--name": appended, as GCC 12 with the package's flags warns, falsely, of "--" + string.
std::string Dashed(std::string_view name) {
    std::string text = "--";
    text += name;
    return text;
}

// An argument that is an option rather than a value: "-" alone is standard input or a file.
bool LooksLikeOption(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

// The edits (a letter left out, added or changed, two neighbours swapped) that make a into b.
std::size_t TypingDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the number of edits between the first i characters of a and the first j of b; row
    // 0 and column 0 are pure insertions and deletions. Each cell needs only cells above and to
    // the left, so filling row by row is enough.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
            // Two swapped neighbours count as one edit, not two changes: for "jsno" and "json",
            // d[4][4] becomes d[2][2] + 1 = 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// An unknown option that names a file; or that has an extension or a folder part ("-x.jws",
// "-in/a.jws"), when no option is near it. Only for those is "--" the way out worth telling.
bool MeantAsFile(const std::string& argument, bool optionNear) {
    // With the error_code overload a path that cannot be looked up counts as absent instead of
    // throwing out of the parser.
    std::error_code error;
    if (std::filesystem::exists(platform::StoredTextToPath(argument), error)) return true;
    // The search for a dot or slash begins after the leading dashes. An argument made of dashes
    // alone has no such place and is not taken for a file.
    const std::size_t name = argument.find_first_not_of('-');
    return !optionNear && name != std::string::npos && argument.find_first_of("./\\", name) != std::string::npos;
}

// An unknown option: a file name that wants "--" before it, a slip of the nearest option, or
// neither.
Phrase UnknownOption(const std::string& argument, std::string_view name) {
    // Found first because MeantAsFile needs to know whether an option is near: a near option
    // outweighs a mere dot or slash, but not a file that exists.
    const std::string_view nearest = NearestLongOption(name);
    if (MeantAsFile(argument, !nearest.empty())) return Phrase(MessageId::CliUnknownOptionLikeFile, {argument});
    if (nearest.empty()) return Phrase(MessageId::CliUnknownOption, {argument});
    return Phrase(MessageId::CliUnknownOptionNear, {argument, Dashed(nearest)});
}

// Lives for one call of ReadCliArguments and holds references to both the input and the result.
// Its position at_ is shared: Take moves it on when an option uses up the next argument, and the
// loop in Read then skips that argument.
class Reader {
public:
    Reader(const std::vector<std::string>& given, CliArguments& arguments) : given_(given), arguments_(arguments) {}

    // Help and version are tested before error_, and ChooseMode runs only on arguments that were
    // read without error, so its messages never rest on half-read options.
    Phrase Read() {
        bool optionsEnded = false;
        for (at_ = 0; at_ < given_.size(); ++at_) {
            const std::string& argument = given_[at_];
            if (optionsEnded || !LooksLikeOption(argument)) {
                arguments_.operands.push_back(argument);
            } else if (argument == "--") {
                optionsEnded = true;
            } else if (argument.starts_with("--")) {
                ReadLong(argument);
            } else {
                ReadShort(argument);
            }
        }
        if (arguments_.Has(Option::Help)) {
            arguments_.mode = CliMode::Help;
            return {};
        }
        if (arguments_.Has(Option::Version)) {
            arguments_.mode = CliMode::Version;
            return {};
        }
        if (!error_.Empty()) return error_;
        return ChooseMode();
    }

private:
    // Later errors are dropped, so the user is told of the leftmost one, which may well have
    // caused the others.
    void Fail(Phrase why) {
        if (error_.Empty()) error_ = std::move(why);
    }

    // "--name", "--name=VALUE", "--name VALUE".
    void ReadLong(const std::string& argument) {
        const std::string_view body = std::string_view(argument).substr(2);
        const std::size_t equals = body.find('=');
        // Only the first '=' splits, so "--dir=a=b" gives the value "a=b". Without one, equals is
        // npos and substr takes the whole body as the name.
        const std::string_view name = body.substr(0, equals);
        const OptionRow* row = FindLong(name);
        if (row == nullptr) return Fail(UnknownOption(argument, name));
        std::optional<std::string> value;
        // No value and an empty value stay distinct: "--quiet=" is refused as a flag with a value,
        // while "--dir=" is reported as needing one and does not take the next argument.
        if (equals != std::string_view::npos) value = std::string(body.substr(equals + 1));
        Take(*row, Dashed(name), argument, value);
    }

    // "-x", "-xVALUE", "-x VALUE", and flags together ("-rn", "-rj4").
    void ReadShort(const std::string& argument) {
        // Cutting at '=' lets "-jobs=4" be recognised as --jobs too. This test has to come before
        // the letters are read, or "-dir" would be accepted as -d with the value "ir".
        const std::string_view body = std::string_view(argument).substr(1);
        // "-recursive", "-dry-run": a long option with one dash, never "-d ry-run".
        if (body.size() > 1 && FindLong(body.substr(0, body.find('='))) != nullptr) {
            return Fail(Phrase(MessageId::CliUnknownOptionNear, {argument, Dashed(body.substr(0, body.find('=')))}));
        }
        for (std::size_t k = 0; k < body.size(); ++k) {
            const OptionRow* row = FindShort(body[k]);
            // A body of one or two letters is passed on as an empty name, which is near no option,
            // so "-x" gets no far-fetched hint. A longer one is matched whole: "-recursiv" passes
            // its r as a flag, stops at e, and the hint is --recursive.
            if (row == nullptr) return Fail(UnknownOption(argument, body.size() > 2 ? body : std::string_view()));
            std::optional<std::string> value;
            // In "-rj4" the r is a flag and the j takes the remaining "4". In "-rj 4" nothing
            // remains, so value stays empty and Take looks at the next argument.
            if (!row->valueName.empty() && k + 1 < body.size()) value = std::string(body.substr(k + 1));
            std::string spelled = "-";
            spelled += body[k];
            Take(*row, spelled, argument, value);
            // What followed this letter was its value, so it must not be read as more flags.
            if (!row->valueName.empty()) return;
        }
    }

    // The option with the value attached to it, else (for an option that takes one) the next
    // argument when that is no option itself.
    void Take(const OptionRow& row, const std::string& spelled, const std::string& argument,
              std::optional<std::string> value) {
        // An option is stored only when it passes every test here; one that fails leaves its slot
        // as it was. That is why "--help=x" is an error and does not ask for help.
        const std::size_t index = CliArguments::Index(row.option);
        if (row.valueName.empty()) {
            if (value) return Fail(Phrase(MessageId::CliTakesNoValue, {spelled, argument}));
            // An empty string, not nullopt, marks a flag as given, since Has only asks whether
            // there is a value.
            value = std::string();
        } else {
            // A following argument that begins with a dash is not taken, so "--dir -out" lacks a
            // value while "--dir=-out" works. A lone "-" is taken, as in "--files-from -".
            if (!value && at_ + 1 < given_.size() && !LooksLikeOption(given_[at_ + 1])) value = given_[++at_];
            if (!value || value->empty()) {
                return Fail(Phrase(MessageId::CliNeedsValue, {spelled, std::string(row.valueName)}));
            }
            // Tested after the value has been taken, so in "-d a --dir b" the "b" does not turn up
            // as an operand as well. Flags are not tested: repeating one changes nothing.
            if (arguments_.values[index]) return Fail(Phrase(MessageId::CliGivenTwice, {spelled}));
        }
        // A repeated flag keeps its first spelling: "-r --recursive" is named as -r in later
        // messages.
        if (!arguments_.values[index]) arguments_.spellings[index] = spelled;
        arguments_.values[index] = std::move(value);
    }

    // The mode the options ask for, and no option given that it does not take.
    Phrase ChooseMode() {
        // The default has no selector, so a null selector in chosen means that no mode has been
        // asked for yet.
        const ModeSpec* chosen = &kModes[0];
        for (const ModeSpec& mode : kModes) {
            if (!mode.selector || !arguments_.Has(*mode.selector)) continue;
            if (chosen->selector) {
                return Phrase(MessageId::CliExcludes,
                              {arguments_.Spelling(*chosen->selector), arguments_.Spelling(*mode.selector)});
            }
            chosen = &mode;
        }
        arguments_.mode = chosen->mode;
        // These come before the mode's own options, so "--preview a.png --dry-run --check" is told
        // about the last two first.
        for (const ExclusiveGroup& group : kExclusiveGroups) {
            std::vector<Option> given;
            std::copy_if(group.options.begin(), group.options.end(), std::back_inserter(given),
                         [this](Option option) { return arguments_.Has(option); });
            if (given.size() < 2) continue;
            if (group.message) return *group.message;
            return Phrase(MessageId::CliExcludes, {arguments_.Spelling(given[0]), arguments_.Spelling(given[1])});
        }
        for (const OptionRow& row : kOptions) {
            const Option option = row.option;
            const auto takes = [option](const ModeSpec& mode) {
                return std::find(mode.takes.begin(), mode.takes.end(), option) != mode.takes.end();
            };
            // Options are tried in table order, so when several are out of place the first row
            // decides which one is named.
            if (!arguments_.Has(option) || takes(*chosen)) continue;
            if (chosen->selector) {
                return Phrase(MessageId::CliExcludes,
                              {arguments_.Spelling(*chosen->selector), arguments_.Spelling(option)});
            }
            // An option of a mode not asked for: the option that asks for it, with its value's name.
            const auto other = std::find_if(std::begin(kModes), std::end(kModes), [&takes](const ModeSpec& mode) {
                return mode.selector.has_value() && takes(mode);
            });
            // With "--size 64" and no --preview, the Preview row takes Size, and the message says
            // that --size works only with "--preview OUT.png".
            if (other != std::end(kModes)) return OnlyWith(option, *other->selector);
        }
        for (const Requirement& requirement : kRequirements) {
            if (arguments_.Has(requirement.option) && !arguments_.Has(requirement.needs)) {
                return OnlyWith(requirement.option, requirement.needs);
            }
        }
        return {};
    }

    // "-0 works only with --files-from LIST".
    Phrase OnlyWith(Option option, Option needed) const {
        // The needed option was not typed, so its name and value name come from the table, while
        // the given one is shown as typed.
        const OptionRow& row = RowOf(needed);
        std::string asked = Dashed(row.longName);
        if (!row.valueName.empty()) asked.append(" ").append(row.valueName);
        return Phrase(MessageId::CliOnlyWith, {arguments_.Spelling(option), asked});
    }

    const std::vector<std::string>& given_;
    CliArguments& arguments_;
    std::size_t at_ = 0;
    Phrase error_;
};

}  // namespace

// Returning a reference needs a string that outlives the call, hence the static one. A flag also
// gives an empty string, so use Has to tell whether an option was given.
const std::string& CliArguments::Value(CliOption option) const {
    static const std::string kNone;
    const auto& value = values[Index(option)];
    return value ? *value : kNone;
}

std::string CliArguments::Spelling(CliOption option) const {
    const std::string& typed = spellings[Index(option)];
    return typed.empty() ? Dashed(RowOf(option).longName) : typed;
}

Phrase ReadCliArguments(const std::vector<std::string>& given, CliArguments& arguments) {
    // Clears what an earlier call left; otherwise its options would count as given twice. After an
    // error the result is only partly filled.
    arguments = CliArguments();
    return Reader(given, arguments).Read();
}

// The view returned points into the option table, so it stays valid for the whole run. A beginning
// shared by several names settles nothing: "ver" fits verbose and version, goes on to the count of
// slips, and ends with none, as even "dir" is two away.
std::string_view NearestLongOption(std::string_view name) {
    if (name.size() >= 2) {
        const OptionRow* begun = nullptr;
        std::size_t count = 0;
        for (const OptionRow& row : kOptions) {
            if (row.longName.starts_with(name)) {
                begun = &row;
                ++count;
            }
        }
        if (count == 1) return begun->longName;
    }
    // Short names bear one slip, longer ones two.
    const std::size_t most = name.size() <= 4 ? 1 : 2;
    std::string_view nearest;
    // Starting one above the limit lets a single comparison do both jobs: names too far away never
    // qualify, and of equally near ones the earlier row stays. "dryrun" may have two slips and is
    // one from "dry-run".
    std::size_t best = most + 1;
    for (const OptionRow& row : kOptions) {
        const std::size_t distance = TypingDistance(name, row.longName);
        if (distance < best) {
            best = distance;
            nearest = row.longName;
        }
    }
    return nearest;
}

}  // namespace morvane
