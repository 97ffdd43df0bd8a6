#pragma once
// Loading the program's own modules, code kept out of the program so that it is loaded only when
// needed (morvane-cli's picture module on Linux). Only fixed places derived from the program's own
// file are used: no search path, no variable of the environment, no current folder and no path a
// user gives choose what code runs. POSIX only: the Windows programs link their painter.
#include <filesystem>
#include <string>
#include <string_view>

namespace morvane::platform {

// The file of the module `name` (the system's suffix added: name.so) in the first of these folders
// that holds it: the executable's own (the build tree, or a program unpacked anywhere with its
// module), then the package's private library folder as installed relative to the executable's
// folder (../lib/morvane for a program in /usr/bin). When neither holds it, the installed place,
// for the message that says it is missing. Empty when the executable's path is unknown.
std::filesystem::path ProgramModulePath(std::string_view name);

// The address of what the module at path (absolute) exports as symbol: the module loaded with
// every symbol resolved at once and its own symbols kept to itself, and never unloaded. Null on
// failure, with the system's words in failure.
struct ModuleSymbol {
    void* address = nullptr;
    std::string failure;
};
ModuleSymbol LoadModuleSymbol(const std::filesystem::path& module, const char* symbol);

}  // namespace morvane::platform
