/*
 * Turns an errno value into a phrase that Text() words later in the reader's language, with the C
 * library's own text as the fallback.
 */
#include "common/io_status.h"

#include <cerrno>
#include <cstring>

namespace morvane {

Phrase ErrnoPhrase(int error) {
    switch (error) {
        // Zero means that no reason was recorded; strerror(0) would read like a success.
        case 0: return MessageId::SystemUnknownError;
        case ENOENT: return MessageId::SystemNoSuchFile;
        case EACCES: return MessageId::SystemPermissionDenied;
        case EPERM: return MessageId::SystemNotPermitted;
        case ENOSPC: return MessageId::SystemNoSpace;
#ifdef EDQUOT
        case EDQUOT: return MessageId::SystemQuotaExceeded;
#endif
        case EEXIST: return MessageId::SystemFileExists;
        case EROFS: return MessageId::SystemReadOnlyFileSystem;
        case ENAMETOOLONG: return MessageId::SystemNameTooLong;
        case EXDEV: return MessageId::SystemCrossDevice;
        case EMLINK: return MessageId::SystemTooManyLinks;
        case ENOTDIR: return MessageId::SystemNotAFolder;
        case EISDIR: return MessageId::SystemIsAFolder;
        case EIO: return MessageId::SystemIoError;
        case EBUSY: return MessageId::SystemBusy;
        default: break;
    }
    // Copied at once, as a later strerror call may overwrite the buffer; Text() returns such plain
    // text unchanged.
    return std::string(std::strerror(error));
}

}  // namespace morvane
