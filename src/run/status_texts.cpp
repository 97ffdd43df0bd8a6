/*
 * Turns paths, progress and run results into text for the user. PathDisplayText gives a path as
 * UTF-8 with nothing escaped; TerminalText is a separate step that keeps printable text and spells
 * out control and malformed bytes, so a newline in a file name shows as \n. The progress texts
 * share one layout, and the final text adds counts and a note to a fixed Japanese opening, the
 * additions in the language passed in.
 */
#include "run/status_texts.h"

#include "run/messages.h"

namespace morvane {

std::string PathDisplayText(const std::filesystem::path& path) {
    const auto utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

namespace {

// The length of the UTF-8 sequence at text[i] when it is a well-formed one (no overlong forms,
// no surrogates, nothing above U+10FFFF), else 0.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // Bounds for the second byte only; later bytes take the full 80..BF. The narrowed cases below
    // refuse what the lead byte alone cannot: E0 80 would be overlong, ED A0 a surrogate, F4 90
    // above U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed; this must come before the
    // reads of the following bytes.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

void AppendEscape(std::string& out, unsigned char byte) {
    constexpr char kHex[] = "0123456789ABCDEF";
    switch (byte) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    // Always two digits, high half first: 1B becomes \x1B.
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

std::string Progress(const char* what, std::size_t i, std::size_t n, const std::filesystem::path& path) {
    return std::string(what) + "(" + std::to_string(i) + "/" + std::to_string(n) + ") " + PathDisplayText(path);
}

}  // namespace

std::string TerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += text[i++];
            continue;
        }
        const std::size_t length = byte < 0x80 ? 0 : Utf8SequenceAt(text, i);
        // U+0080..U+009F are control characters too (C2 80 .. C2 9F).
        if (length == 0 || (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)) {
            // A malformed sequence gives up one byte, and the scan resumes at the next, so E3 81
            // 41 becomes \xE3\x81A and the good letter survives. A C2 control character is well
            // formed and is escaped whole, as in \xC2\x85.
            const std::size_t bytes = length == 0 ? 1 : 2;
            for (std::size_t k = 0; k < bytes; ++k) AppendEscape(out, static_cast<unsigned char>(text[i + k]));
            i += bytes;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

std::string BackupStatusText(std::size_t i, std::size_t n, const std::filesystem::path& target) {
    return Progress("バックアップ中", i, n, target);
}

std::string ConvertStatusText(std::size_t i, std::size_t n, const std::filesystem::path& entry) {
    return Progress("変換中", i, n, entry);
}

std::string FinalStatusText(const RunSummary& summary, Language language) {
    std::string text;
    // An aborted run shows no counts, though the note about the fallback destination below can
    // still follow.
    if (summary.aborted) {
        text = "変換を中断しました(ESC)";
    } else {
        // What was done, not the list's length: a list of 500 with 5 failures reads
        // "変換完了(495) 失敗(5)".
        text = "変換完了(" + std::to_string(summary.Count(FileOutcome::Converted)) + ")";
        const std::pair<std::size_t, MessageId> counts[] = {
            {summary.Count(FileOutcome::Unchanged), MessageId::StatusUnchangedCount},
            {summary.Count(OutcomeGroup::Failed), MessageId::StatusFailedCount},
            {summary.Count(OutcomeGroup::Skipped), MessageId::SkippedCount},
        };
        for (const auto& [count, id] : counts) {
            if (count > 0) text.append(" ").append(Message(language, id, {std::to_string(count)}));
        }
    }
    // The note needs at least one file in the Done group; without one, nothing was saved beside
    // the sources.
    if (summary.destination.FellBack() && summary.Count(OutcomeGroup::Done) > 0)
        text.append(" ").append(Message(language, MessageId::SavedBesideSources));
    return text;
}

}  // namespace morvane
