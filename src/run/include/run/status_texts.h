#pragma once
// The status line texts of a run (UTF-8). i is the 1-based list position, n the list's length
// when the text is built.
#include <cstddef>
#include <filesystem>
#include <string>

#include "run/run_outcome.h"

namespace morvane {

// A path as UTF-8 text for the status line and reports (native bytes where they are UTF-8 already).
std::string PathDisplayText(const std::filesystem::path& path);

std::string BackupStatusText(std::size_t i, std::size_t n,
                             const std::filesystem::path& target);  // "バックアップ中(i/n) target"
std::string ConvertStatusText(std::size_t i, std::size_t n, const std::filesystem::path& entry);  // "変換中(i/n) entry"
// "変換を中断しました(ESC)" for a stopped run; else "変換完了(n)" for the n entries done, with
// " 失敗(k)" appended when k figure files produced no output and " 対象外(s)" when s entries were
// passed over by their names. When the chosen folder could not be used, the text goes on to say
// where the results went instead (" 保存先: 元ファイルのフォルダ").
std::string FinalStatusText(const RunSummary& summary);

}  // namespace morvane
