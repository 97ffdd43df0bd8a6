#pragma once
// morvane-cli's command line: one table of its options, one of its modes (what it does: convert,
// draw a picture, ...) with the options each takes, and the reading of the arguments against them.
// Every usage error is a phrase in the program's own words that names the option as the user
// typed it. A new mode is a row of the modes' table and the list of the options it takes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/messages.h"

namespace morvane {

enum class CliOption : std::uint8_t {
    Dir,
    Beside,
    Desktop,
    Documents,
    Settings,
    Recursive,
    FilesFrom,
    Null,
    DryRun,
    Check,
    Jobs,
    Json,
    Quiet,
    Verbose,
    Utf8,
    Preview,
    Size,
    Help,
    Version,
    Count,  // not an option: the number of them
};

enum class CliMode : std::uint8_t {
    Convert,  // the figure files converted, in a dry run or a check only looked at
    Preview,  // --preview: the picture of one figure file
    Help,     // -h, --help, whatever else is given
    Version,  // --version, whatever else is given but --help
};

struct CliArguments {
    CliMode mode = CliMode::Convert;
    // For each option given: its value (empty for a flag) and its name as typed ("-d", "--dir").
    std::array<std::optional<std::string>, static_cast<std::size_t>(CliOption::Count)> values;
    std::array<std::string, static_cast<std::size_t>(CliOption::Count)> spellings;
    std::vector<std::string> operands;  // the FILE and FOLDER arguments in order, those after "--" too

    bool Has(CliOption option) const { return values[Index(option)].has_value(); }
    // The option's value; empty when it is not given.
    const std::string& Value(CliOption option) const;
    // The option's name as the user typed it, else its long name.
    std::string Spelling(CliOption option) const;

    static std::size_t Index(CliOption option) { return static_cast<std::size_t>(option); }
};

// Reads the arguments (the program's name left out) into arguments: "--name", "--name=VALUE",
// "--name VALUE", "-x", "-xVALUE", "-x VALUE" and flags together ("-rn"); "--" ends the options
// and "-" is an operand. An empty phrase when they make sense; otherwise the first usage error:
// an unknown option (with the nearest long option when one is near), a value missing or given to
// a flag, an option given twice, options that exclude each other, an option of another mode.
// -h and --help (then --version) win over every error, so help is always at hand.
Phrase ReadCliArguments(const std::vector<std::string>& given, CliArguments& arguments);

// The long option nearest to a misspelled one ("recursiv", "dryrun"): one it begins, or one a
// few typing slips away (letters left out, added, changed or swapped); empty when none is near.
std::string_view NearestLongOption(std::string_view name);

}  // namespace morvane
