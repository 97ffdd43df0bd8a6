/*
 * Gives RunHost's own behaviour: the two folder queries go to the platform layer, both file
 * notices do nothing, status texts are Japanese and the entry subfolder is empty.
 */
#include "run/run_host.h"

#include "platform/platform.h"

namespace morvane {

std::filesystem::path RunHost::EntrySubfolder(std::size_t) const { return {}; }

Language RunHost::StatusLanguage() const { return Language::Japanese; }

std::filesystem::path RunHost::DesktopFolder() { return platform::DesktopFolder(); }

std::filesystem::path RunHost::DocumentsFolder() { return platform::DocumentsFolder(); }

void RunHost::FileStarting(std::size_t, std::size_t, const std::filesystem::path&) {}

void RunHost::FileFinished(const FileResult&) {}

}  // namespace morvane
