#pragma once
// The status line texts of a run (UTF-8). i is the 1-based list position, n the list's length
// when the text is built.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/messages.h"
#include "run/run_outcome.h"

namespace morvane {

// A path as UTF-8 text for the status line and reports (native bytes where they are UTF-8 already).
std::string PathDisplayText(const std::filesystem::path& path);

// Text made safe for one line of a terminal: control characters (C0, DEL, C1) and bytes that are
// not UTF-8 are written as escapes ("\n", "\r", "\t", else "\x1B", "\xFF"), so a file name
// can neither break the line nor steer the terminal. Valid UTF-8 (Japanese) stays as it is, and
// so does "\" (the Windows path separator).
std::string TerminalText(std::string_view text);

std::string BackupStatusText(std::size_t i, std::size_t n,
                             const std::filesystem::path& target);  // "バックアップ中(i/n) target"
std::string ConvertStatusText(std::size_t i, std::size_t n, const std::filesystem::path& entry);  // "変換中(i/n) entry"
// "変換を中断しました(ESC)" for a stopped run; else "変換完了(n)" for the n targets written, with
// " 変更なし(u)" appended when u targets already held their results, " 失敗(k)" when k figure files
// produced no output and " 対象外(s)" when s entries were passed over (not a figure file by name,
// or a file listed twice). When the chosen folder could not be used, the text goes on to say
// where the results went instead (" 保存先：元ファイルのフォルダ"). The texts in parentheses here
// are the window's fixed ones; what follows "変換完了(n)" is said in the language.
std::string FinalStatusText(const RunSummary& summary, Language language);

}  // namespace morvane
