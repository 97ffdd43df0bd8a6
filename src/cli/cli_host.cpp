#include "cli_host.h"

#include <string>
#include <vector>

#include "cli_report.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "run/status_texts.h"

namespace morvane {

namespace {

constexpr std::size_t kBarWidth = 24;

// The code point of the UTF-8 sequence at text[i] (valid UTF-8, as TerminalText gives), and its
// length.
char32_t CodePointAt(const std::string& text, std::size_t i, std::size_t& length) {
    const auto byte = [&text](std::size_t at) { return static_cast<char32_t>(static_cast<unsigned char>(text[at])); };
    const char32_t lead = byte(i);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length == 1 || i + length > text.size()) {
        length = 1;
        return lead;
    }
    char32_t point = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) point = (point << 6) | (byte(i + k) & 0x3F);
    return point;
}

// The columns a character takes on a terminal: two for the wide characters of East Asian
// scripts (kana, kanji, full-width forms), one for the rest.
std::size_t Columns(char32_t c) {
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
                      (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

// The end of UTF-8 text that fits in n columns (never cutting a character), with "…" in front
// when cut.
std::string TailOfText(const std::string& text, std::size_t n) {
    std::vector<std::size_t> starts;
    std::vector<std::size_t> widths;
    std::size_t total = 0;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        starts.push_back(i);
        widths.push_back(Columns(CodePointAt(text, i, length)));
        total += widths.back();
    }
    if (total <= n) return text;
    // Characters from the end while they and the "…" fit.
    std::size_t used = 1;
    std::size_t first = starts.size();
    while (first > 0 && used + widths[first - 1] <= n) used += widths[--first];
    return "…" + text.substr(first < starts.size() ? starts[first] : text.size());
}

}  // namespace

CliHost::CliHost(std::vector<CliEntry> entries, Style style, std::FILE* out, std::FILE* err)
    : entries_(std::move(entries)), style_(style), out_(out), err_(err) {}

void CliHost::InstallInterruptHandler() { platform::InstallStopHandlers(platform::FirstInterrupt::RequestsStop); }

bool CliHost::AbortKeyDown() { return platform::StopRequested(); }

void CliHost::HideProgress() { EraseBar(); }

// The bar counts the files finished, whatever order the files are started in.
void CliHost::FileStarting(std::size_t, std::size_t count, const std::filesystem::path& entry) {
    if (style_.report == Report::ProgressBar) DrawBar(done_, count, entry);
}

void CliHost::FileFinished(const FileResult& result) {
    ++done_;
    if (style_.report == Report::Silent) return;
    if (IsProblem(result)) {
        WriteLine(err_, ProblemLine(result, style_.mode, style_.language));
    } else {
        // A check lists what is not stamped (the stamped figures only with -v); the rest of a run
        // is progress, under the bar only with -v.
        const bool listed = result.outcome == FileOutcome::Stamped ? style_.verbose
                                                                   : style_.report == Report::Lines || style_.verbose ||
                                                                         result.outcome == FileOutcome::NotStamped;
        if (style_.report != Report::Quiet && listed) {
            WriteLine(out_, FileLine(result, entries_.size(), style_.mode, style_.language));
        }
    }
    if (style_.report == Report::ProgressBar) DrawBar(done_, entries_.size(), result.entry);
}

// A line above the bar, which is drawn again after it.
void CliHost::WriteLine(std::FILE* stream, const std::string& line) {
    EraseBar();
    std::fflush(out_);
    platform::WriteText(stream, line + "\n");
    std::fflush(stream);
}

void CliHost::DrawBar(std::size_t done, std::size_t count, const std::filesystem::path& entry) {
    const std::size_t filled = count == 0 ? kBarWidth : done * kBarWidth / count;
    std::string line = "[";
    line.append(filled, '#').append(kBarWidth - filled, '.').append("] ");
    line.append(std::to_string(done)).append("/").append(std::to_string(count)).append(" ");
    // One column short of the width, so the cursor never wraps onto the next line.
    const std::size_t width = style_.columns > 1 ? static_cast<std::size_t>(style_.columns - 1) : 1;
    line += TailOfText(TerminalText(PathDisplayText(entry.filename())), width > line.size() ? width - line.size() : 1);
    platform::WriteText(out_, "\r\033[K" + line);
    std::fflush(out_);
    barShown_ = true;
}

void CliHost::EraseBar() {
    if (!barShown_) return;
    platform::WriteText(out_, "\r\033[K");
    std::fflush(out_);
    barShown_ = false;
}

}  // namespace morvane
