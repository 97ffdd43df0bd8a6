#pragma once
// The help text of morvane-cli: the usage line spelled out with its one-of destination choice,
// and each option with just its value name (no validator or exclusion notes).
#include <CLI/CLI.hpp>

#include <string>

namespace morvane {

class HelpFormatter final : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App*, std::string) const override {
        return "Usage: morvane-cli [-d DIR | --beside | --desktop | --documents] [--settings FILE] [-q] FILE...\n";
    }
    std::string make_option_opts(const CLI::Option* option) const override {
        if (option->get_type_size() == 0 || option->get_positional()) return {};
        const std::string name = option->get_type_name();  // "DIR:DIR" once a check is added
        return " " + name.substr(0, name.find(':'));
    }
};

}  // namespace morvane
