#include "cli_host.h"

#include <string>

#include "cli_report.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "run/status_texts.h"

namespace morvane {

namespace {

constexpr std::size_t kBarWidth = 24;
constexpr std::size_t kLineWidth = 79;

// The last n characters of UTF-8 text (never cutting a character), with "…" in front when cut.
std::string TailOfText(const std::string& text, std::size_t n) {
    std::size_t characters = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    }
    if (characters <= n) return text;
    std::size_t skip = characters - (n - 1);
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (skip == 0) break;
            --skip;
        }
    }
    return "…" + text.substr(i);
}

}  // namespace

CliHost::CliHost(std::vector<std::filesystem::path> entries, Report report, std::FILE* out)
    : entries_(std::move(entries)), report_(report), out_(out) {}

void CliHost::InstallInterruptHandler() { platform::InstallStopHandlers(platform::FirstInterrupt::RequestsStop); }

bool CliHost::AbortKeyDown() { return platform::StopRequested(); }

void CliHost::HideProgress() { EraseBar(); }

void CliHost::FileStarting(std::size_t position, std::size_t count, const std::filesystem::path& entry) {
    if (report_ == Report::ProgressBar) DrawBar(position - 1, count, entry);
}

void CliHost::FileFinished(const FileResult& result) {
    if (report_ == Report::ProgressBar) {
        DrawBar(result.position, entries_.size(), result.entry);
    } else if (report_ == Report::Lines) {
        platform::WriteText(out_, FileLine(result, entries_.size()) + "\n");
        std::fflush(out_);
    }
}

void CliHost::DrawBar(std::size_t done, std::size_t count, const std::filesystem::path& entry) {
    const std::size_t filled = count == 0 ? kBarWidth : done * kBarWidth / count;
    std::string line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " +
                       std::to_string(done) + "/" + std::to_string(count) + " ";
    line += TailOfText(TerminalText(PathDisplayText(entry.filename())),
                       kLineWidth > line.size() ? kLineWidth - line.size() : 1);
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
