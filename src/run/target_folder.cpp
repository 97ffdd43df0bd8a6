/*
 * Reaches a target folder by opening the base and then stepping down one name at a time, each
 * child opened through the folder before it. Both public functions share Walk: OpenTargetFolder
 * only looks and reports a missing folder through a flag, while MakeTargetFolder creates what is
 * absent.
 */
#include "run/target_folder.h"

#include <utility>

#include "run/status_texts.h"

namespace morvane {

namespace {

// The walk from base down the names of relative; make: folders that are missing are made.
// Fills folder with the last folder reached; missing as for OpenTargetFolder.
IoStatus Walk(const std::filesystem::path& base, const std::filesystem::path& relative, bool make,
              platform::Folder& folder, bool& missing) {
    missing = false;
    if (IoStatus opened = folder.Open(base); !opened) {
        return IoStatus::Failure(IoError::CannotOpen, PathDisplayText(base), 0,
                                 Phrase(MessageId::FolderNameUnseen, {PathDisplayText(base), opened.why}));
    }
    // Kept for messages only; the steps themselves use the open folder and a single name. With an
    // empty relative path the loop does not run and folder stays at base.
    std::filesystem::path shown = base;
    for (const std::filesystem::path& name : relative) {
        shown /= name;
        const std::string shownText = PathDisplayText(shown);
        platform::Folder below;
        platform::FileFacts facts;
        if (const IoStatus seen = make ? below.MakeChild(folder, name, facts) : below.OpenChild(folder, name, facts);
            !seen) {
            const MessageId why = make ? MessageId::CannotMakeFolder : MessageId::FolderNameUnseen;
            return IoStatus::Failure(IoError::CannotOpen, shownText, 0, Phrase(why, {shownText, seen.why}));
        }
        // Missing is no error when only looking. For a/b/c with b absent, folder stays open at a
        // and the status names a/b.
        if (facts.kind == platform::FileKind::Missing && !make) {
            missing = true;
            return IoStatus::Success(shownText);
        }
        // The name exists but did not open as a folder, so its kind goes into the message.
        if (!below.IsOpen()) {
            return IoStatus::Failure(IoError::CannotOpen, shownText, 0,
                                     Phrase(MessageId::FolderNameIsKind, {shownText, platform::KindPhrase(facts)}));
        }
        // Moved only once the child is open, so an early return leaves folder at the last level
        // reached.
        folder = std::move(below);
    }
    return IoStatus::Success(PathDisplayText(shown));
}

}  // namespace

// An empty Phrase means no error, not that the whole path exists: check missing as well.
Phrase OpenTargetFolder(const std::filesystem::path& base, const std::filesystem::path& relative,
                        platform::Folder& folder, bool& missing) {
    const IoStatus walked = Walk(base, relative, false, folder, missing);
    return walked ? Phrase() : walked.why;
}

IoStatus MakeTargetFolder(const std::filesystem::path& base, const std::filesystem::path& relative,
                          platform::Folder& folder) {
    bool missing = false;
    return Walk(base, relative, true, folder, missing);
}

}  // namespace morvane
