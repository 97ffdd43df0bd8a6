#include "run/settings_file.h"

#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "common/text_numbers.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace morvane {

namespace {

constexpr std::size_t kLineCount = 13;

// The file's lines; CR LF, LF and a lone CR each end a line, and a last line needs no ending.
std::vector<std::string> SplitLines(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The whole file, when it is a plain file of a sensible size (a named pipe would never end).
bool ReadSettingsBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes) {
    constexpr std::uint64_t kMostBytes = std::uint64_t{1024} * 1024;
    platform::InputFile in;
    if (!in.Open(file) || in.Facts().size > kMostBytes) return false;
    bytes.resize(static_cast<std::size_t>(in.Facts().size));
    std::size_t got = 0;
    if (!in.ReadAt(0, bytes.data(), bytes.size(), got)) return false;
    bytes.resize(got);
    return true;
}

// One choice line applied to the group: checking a choice unchecks the others; unchecking one
// touches nothing else.
void ApplyChoiceLine(std::optional<Destination>& checked, Destination choice, bool value) {
    if (value) {
        checked = choice;
    } else if (checked == choice) {
        checked.reset();
    }
}

}  // namespace

bool LoadSettings(const std::filesystem::path& file, const std::filesystem::path& exeFolder, Settings& settings) {
    settings.destination = Destination::Desktop;
    settings.typedFolder.clear();
    settings.addDialogFolder = exeFolder;

    std::vector<std::uint8_t> bytes;
    if (!ReadSettingsBytes(file, bytes)) return false;
    std::vector<std::string> lines = SplitLines(bytes);
    lines.resize(kLineCount);  // missing lines read as the empty text

    settings.mainWindow.left = TextToInt(lines[0]);
    settings.mainWindow.top = TextToInt(lines[1]);
    settings.progressWindow.left = TextToInt(lines[2]);
    settings.progressWindow.top = TextToInt(lines[3]);
    settings.progressWindow.width = TextToInt(lines[4]);
    settings.progressWindow.height = TextToInt(lines[5]);
    for (std::size_t i = 0; i < std::size(kDestinations); ++i) {
        ApplyChoiceLine(settings.destination, kDestinations[i], TextToBool(lines[6 + i]));
    }
    settings.typedFolder = platform::StoredTextToPath(lines[10]);
    settings.addDialogFolder = platform::StoredTextToPath(lines[11]);
    settings.addDialogFilter = TextToInt(lines[12]);
    return true;
}

bool SaveSettings(const std::filesystem::path& file, const Settings& settings) {
    std::string text;
    auto line = [&text](const std::string& value) { text += value + "\r\n"; };
    line(std::to_string(settings.mainWindow.left));
    line(std::to_string(settings.mainWindow.top));
    line(std::to_string(settings.progressWindow.left));
    line(std::to_string(settings.progressWindow.top));
    line(std::to_string(settings.progressWindow.width));
    line(std::to_string(settings.progressWindow.height));
    for (const Destination choice : kDestinations) line(BoolToText(settings.destination == choice));
    line(platform::PathToStoredText(settings.typedFolder));
    line(platform::PathToStoredText(settings.addDialogFolder));
    line(std::to_string(settings.addDialogFilter));

    // A settings file kept elsewhere through a link of the user's (dotfiles) is saved where the
    // link leads. A read-only file is kept as it is, whoever runs the program, and anything but a
    // plain file is left alone.
    std::error_code ec;
    platform::FileFacts old;
    std::filesystem::path place = file;
    if (!platform::InspectName(place, old)) return false;
    if (old.kind == platform::FileKind::Link) {
        place = std::filesystem::canonical(file, ec);
        if (ec || !platform::InspectName(place, old)) return false;
    }
    if (old.readOnly || (old.kind != platform::FileKind::Missing && old.kind != platform::FileKind::Regular)) {
        return false;
    }
    if (place.has_parent_path()) std::filesystem::create_directories(place.parent_path(), ec);
    platform::TemporaryFile temporary;
    if (!temporary.Create(place) || !temporary.Write(text.data(), text.size())) return false;
    if (old.kind == platform::FileKind::Regular && !temporary.TakeOver(old, false)) return false;
    return temporary.MakeDurable() && platform::Replace(temporary, place);
}

}  // namespace morvane
