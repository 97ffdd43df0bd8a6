#pragma once
// What a drop from the shell or the command line may add to the file list.
#include <string>

namespace morvane {

// A non-empty name with the extension ".jwk" or ".jws" (any case) that names an existing file,
// not a folder.
bool IsAcceptedFigureFile(const std::string& name);

}  // namespace morvane
