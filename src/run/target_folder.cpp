#include "run/target_folder.h"

#include "platform/files.h"
#include "run/status_texts.h"

namespace morvane {

namespace {

// Why the name cannot be a folder on the way; empty when it is a folder or missing (missing set).
Phrase FolderNameRefusal(const std::filesystem::path& folder, bool& missing) {
    platform::FileFacts facts;
    const std::string shown = PathDisplayText(folder);
    if (const IoStatus seen = platform::InspectName(folder, facts); !seen) {
        return Phrase(MessageId::FolderNameUnseen, {shown, seen.why});
    }
    if (facts.kind == platform::FileKind::Missing) {
        missing = true;
        return {};
    }
    if (facts.kind != platform::FileKind::Folder) {
        return Phrase(MessageId::FolderNameIsKind, {shown, platform::KindPhrase(facts)});
    }
    return {};
}

}  // namespace

Phrase SubfolderRefusal(const std::filesystem::path& base, const std::filesystem::path& relative, bool& missing) {
    missing = false;
    std::filesystem::path folder = base;
    for (const std::filesystem::path& name : relative) {
        folder /= name;
        if (Phrase refused = FolderNameRefusal(folder, missing); !refused.Empty()) return refused;
        if (missing) return {};
    }
    return {};
}

IoStatus MakeSubfolders(const std::filesystem::path& base, const std::filesystem::path& relative) {
    std::filesystem::path folder = base;
    for (const std::filesystem::path& name : relative) {
        folder /= name;
        bool missing = false;
        Phrase refused = FolderNameRefusal(folder, missing);
        if (missing) {
            const IoStatus made = platform::MakeFolder(folder);
            missing = false;
            refused = FolderNameRefusal(folder, missing);  // what stands there now, made by us or not
            // A folder there after all was made meanwhile, by a file converted at the same time.
            if (!made && (missing || !refused.Empty())) {
                return IoStatus::Failure(IoError::CannotOpen, PathDisplayText(folder), 0,
                                         Phrase(MessageId::CannotMakeFolder, {PathDisplayText(folder), made.why}));
            }
            if (missing)
                refused = Phrase(MessageId::FolderNameIsKind, {PathDisplayText(folder), MessageId::KindMissing});
        }
        if (!refused.Empty()) return IoStatus::Failure(IoError::CannotOpen, PathDisplayText(folder), 0, refused);
    }
    return IoStatus::Success(PathDisplayText(folder));
}

}  // namespace morvane
