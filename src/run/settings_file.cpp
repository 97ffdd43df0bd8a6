#include "run/settings_file.h"

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "common/atomic_file_output.h"
#include "common/file_bytes.h"
#include "common/text_numbers.h"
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

// Radio-group behaviour of the four destination buttons.
void SetCheck(std::array<bool, 4>& checks, std::size_t button, bool checked) {
    if (checked) checks.fill(false);
    checks[button] = checked;
}

}  // namespace

void LoadSettings(const std::filesystem::path& file, const std::filesystem::path& exeFolder, Settings& settings) {
    settings.destinationChecks = {true, false, false, false};
    settings.typedFolder.clear();
    settings.addDialogFolder = exeFolder;

    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(file, bytes)) return;
    std::vector<std::string> lines = SplitLines(bytes);
    lines.resize(kLineCount);  // missing lines read as the empty text

    settings.mainLeft = TextToInt(lines[0]);
    settings.mainTop = TextToInt(lines[1]);
    settings.progressLeft = TextToInt(lines[2]);
    settings.progressTop = TextToInt(lines[3]);
    settings.progressWidth = TextToInt(lines[4]);
    settings.progressHeight = TextToInt(lines[5]);
    for (std::size_t button = 0; button < 4; ++button) {
        SetCheck(settings.destinationChecks, button, TextToBool(lines[6 + button]));
    }
    settings.typedFolder = platform::StoredTextToPath(lines[10]);
    settings.addDialogFolder = platform::StoredTextToPath(lines[11]);
    settings.addDialogFilter = TextToInt(lines[12]);
}

bool SaveSettings(const std::filesystem::path& file, const Settings& settings) {
    std::string text;
    auto line = [&text](const std::string& value) { text += value + "\r\n"; };
    line(std::to_string(settings.mainLeft));
    line(std::to_string(settings.mainTop));
    line(std::to_string(settings.progressLeft));
    line(std::to_string(settings.progressTop));
    line(std::to_string(settings.progressWidth));
    line(std::to_string(settings.progressHeight));
    for (const bool checked : settings.destinationChecks) line(BoolToText(checked));
    line(platform::PathToStoredText(settings.typedFolder));
    line(platform::PathToStoredText(settings.addDialogFolder));
    line(std::to_string(settings.addDialogFilter));

    // A read-only settings file is kept as it is, whoever runs the program.
    if (IsReadOnlyFile(file)) return false;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temporary = file;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (out.fail()) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace morvane
