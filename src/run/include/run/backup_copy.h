#pragma once
// The copy kept of a file before the run replaces it.
#include <filesystem>

#include "common/io_status.h"

namespace morvane {

// Copies source to destination byte for byte through a 2048-byte buffer (an existing destination
// is replaced completely), then gives the destination the archive-only attributes (a read-only
// file gets its owner's write permission back) and the source's last-write time at the 2-second
// resolution of a DOS date. A destination that cannot be created keeps its content but still
// takes those attributes and that date, so a later attempt can replace it. Failure only when no
// complete copy was made: the source cannot be opened, the destination cannot be created, or a
// read or write fails or stores fewer bytes than read (the partial copy is then deleted).
// Failures of the attribute and date steps are not reported.
IoStatus CopyFileKeepDate(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace morvane
