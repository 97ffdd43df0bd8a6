#pragma once
// Replacing a file without ever losing it: the new content goes to a temporary file in the
// target's folder, which takes the old target's permission bits and is renamed over the target
// only when every byte was written and the file closed. On any failure the temporary file is
// deleted and the old target stays exactly as it was.
#include <filesystem>
#include <functional>

#include "common/byte_writer.h"
#include "common/io_status.h"

namespace morvane {

// True for an existing file whose write permission bits are all clear: the counterpart of the
// Windows read-only attribute, decided by the mode bits whoever runs the program (root included).
bool IsReadOnlyFile(const std::filesystem::path& path);

// Writes target through produce. produce returns false (or a ByteSink write fails) to abandon the
// write; the status it leaves in `status` (if any) is passed on. A read-only target is refused
// before anything is created.
IoStatus WriteFileAtomically(const std::filesystem::path& target,
                             const std::function<bool(ByteSink& sink, IoStatus& status)>& produce);

}  // namespace morvane
