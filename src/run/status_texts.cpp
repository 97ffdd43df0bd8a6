#include "run/status_texts.h"

#include "run/messages.h"

namespace morvane {

std::string PathDisplayText(const std::filesystem::path& path) {
    const auto utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

namespace {

std::string Progress(const char* what, std::size_t i, std::size_t n, const std::filesystem::path& path) {
    return std::string(what) + "(" + std::to_string(i) + "/" + std::to_string(n) + ") " + PathDisplayText(path);
}

}  // namespace

std::string BackupStatusText(std::size_t i, std::size_t n, const std::filesystem::path& target) {
    return Progress("バックアップ中", i, n, target);
}

std::string ConvertStatusText(std::size_t i, std::size_t n, const std::filesystem::path& entry) {
    return Progress("変換中", i, n, entry);
}

std::string FinalStatusText(const RunSummary& summary) {
    std::string text;
    if (summary.aborted) {
        text = "変換を中断しました(ESC)";
    } else {
        // What was done, not the list's length: a list of 500 with 5 failures reads
        // "変換完了(495) 失敗(5)".
        text = "変換完了(" + std::to_string(summary.Count(OutcomeGroup::Done)) + ")";
        if (const auto failed = summary.Count(OutcomeGroup::Failed); failed > 0)
            text += " 失敗(" + std::to_string(failed) + ")";
        if (const auto skipped = summary.Count(OutcomeGroup::Skipped); skipped > 0)
            text += " " + Message(Language::Japanese, MessageId::SkippedCount, {std::to_string(skipped)});
    }
    if (summary.destination.FellBack() && summary.Count(OutcomeGroup::Done) > 0)
        text += " " + Message(Language::Japanese, MessageId::SavedBesideSources);
    return text;
}

}  // namespace morvane
