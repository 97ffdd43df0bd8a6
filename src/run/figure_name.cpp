#include "run/figure_name.h"

#include <algorithm>
#include <system_error>

namespace morvane {

namespace {

using NameString = std::filesystem::path::string_type;

// The last component's text up to (not including) its last ".", and from it on. The extension is
// taken from the last "." even when the name begins with it (".jws" is a name with extension).
void SplitName(const std::filesystem::path& path, NameString& base, NameString& extension) {
    const NameString name = path.filename().native();
    const auto dot = name.rfind('.');
    if (dot == NameString::npos) {
        base = name;
        extension.clear();
    } else {
        base = name.substr(0, dot);
        extension = name.substr(dot);
    }
}

bool EqualsAsciiNoCase(const NameString& text, const char* lowerAscii) {
    std::size_t i = 0;
    for (; lowerAscii[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        auto c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<NameString::value_type>(c - 'A' + 'a');
        if (c != static_cast<NameString::value_type>(lowerAscii[i])) return false;
    }
    return i == text.size();
}

std::filesystem::path WithExtension(const std::filesystem::path& path, const char* extension) {
    NameString base, oldExtension;
    SplitName(path, base, oldExtension);
    std::filesystem::path name(base);
    name += extension;
    return path.parent_path() / name;
}

}  // namespace

FigureKind FigureKindOf(const std::filesystem::path& path) {
    NameString base, extension;
    SplitName(path, base, extension);
    if (EqualsAsciiNoCase(extension, ".jws")) return FigureKind::Jws;
    if (EqualsAsciiNoCase(extension, ".jwk")) return FigureKind::Jwk;
    return FigureKind::None;
}

std::filesystem::path TargetPathFor(const std::filesystem::path& destinationFolder,
                                    const std::filesystem::path& source) {
    auto target = destinationFolder / source.filename();
    if (FigureKindOf(source) == FigureKind::Jwk) return WithExtension(target, ".JWS");
    return target;
}

std::filesystem::path BackupPathFor(const std::filesystem::path& target) { return WithExtension(target, "._JWS"); }

std::vector<std::filesystem::path> FigureFilesIn(const std::filesystem::path& folder, FolderDepth depth) {
    namespace fs = std::filesystem;
    std::vector<fs::path> figures;
    std::error_code ec;
    const auto options = fs::directory_options::skip_permission_denied;
    const auto take = [&figures](const fs::directory_entry& entry) {
        std::error_code error;
        // A regular file, links to files followed: nothing that could block when opened.
        if (FigureKindOf(entry.path()) != FigureKind::None && entry.is_regular_file(error)) {
            figures.push_back(entry.path());
        }
    };
    if (depth == FolderDepth::WithSubfolders) {
        for (fs::recursive_directory_iterator it(folder, options, ec), end; !ec && it != end; it.increment(ec))
            take(*it);
    } else {
        for (fs::directory_iterator it(folder, options, ec), end; !ec && it != end; it.increment(ec)) take(*it);
    }
    // Name by name, each compared as UTF-8, so Windows' UTF-16 names sort as Linux names do.
    std::sort(figures.begin(), figures.end(), [](const fs::path& a, const fs::path& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](const fs::path& x, const fs::path& y) { return x.u8string() < y.u8string(); });
    });
    return figures;
}

}  // namespace morvane
