#include "run/messages.h"

#include <array>
#include <cstddef>

#include "platform/platform.h"

namespace morvane {

namespace {

struct Entry {
    MessageId id;
    std::string_view english;
    std::string_view japanese;
};

// In the order of MessageId: checked below, so a message can be neither missing nor misplaced.
constexpr std::array<Entry, static_cast<std::size_t>(MessageId::Count)> kMessages = {{
    {MessageId::FolderMissingResultsBesideSources,
     "{1} does not exist. The results will be saved beside their sources.",
     "{1} がありません。元ファイルのフォルダに保存します。"},
    {MessageId::NoFolderTypedResultsBesideSources,
     "No destination folder is given. The results will be saved beside their sources.",
     "保存先フォルダが指定されていません。元ファイルのフォルダに保存します。"},
    {MessageId::DesktopUnknownResultsBesideSources,
     "This system has no desktop folder. The results will be saved beside their sources.",
     "デスクトップのフォルダがありません。元ファイルのフォルダに保存します。"},
    {MessageId::DocumentsUnknownResultsBesideSources,
     "This system has no documents folder. The results will be saved beside their sources.",
     "マイドキュメントのフォルダがありません。元ファイルのフォルダに保存します。"},
    {MessageId::SavedBesideSources, "saved beside the sources", "保存先: 元ファイルのフォルダ"},
    {MessageId::DesktopFolderMissing, "the desktop folder {1} does not exist",
     "デスクトップのフォルダ {1} がありません"},
    {MessageId::DocumentsFolderMissing, "the documents folder {1} does not exist",
     "ドキュメントのフォルダ {1} がありません"},
    {MessageId::DesktopFolderUnknown, "this system names no desktop folder",
     "このシステムにはデスクトップのフォルダがありません"},
    {MessageId::DocumentsFolderUnknown, "this system names no documents folder",
     "このシステムにはドキュメントのフォルダがありません"},
    {MessageId::SavedDesktopFolderMissing, "the saved destination, the desktop folder {1}, does not exist",
     "保存されていた保存先のデスクトップのフォルダ {1} がありません"},
    {MessageId::SavedDocumentsFolderMissing, "the saved destination, the documents folder {1}, does not exist",
     "保存されていた保存先のドキュメントのフォルダ {1} がありません"},
    {MessageId::SavedDesktopFolderUnknown,
     "the saved destination is the desktop folder, which this system does not name",
     "保存されていた保存先はデスクトップですが、このシステムにはデスクトップのフォルダがありません"},
    {MessageId::SavedDocumentsFolderUnknown,
     "the saved destination is the documents folder, which this system does not name",
     "保存されていた保存先はドキュメントですが、このシステムにはドキュメントのフォルダがありません"},
    {MessageId::SavedFolderMissing, "the saved destination folder {1} does not exist",
     "保存されていた保存先のフォルダ {1} がありません"},
    {MessageId::NoSavedFolder, "no destination folder is saved; choose one with -d DIR, or --beside",
     "保存先のフォルダが保存されていません。-d DIR か --beside で指定してください"},
    {MessageId::EmptyListHint, "Drop figure files or folders here", "ここに図形ファイルやフォルダをドロップ"},
    {MessageId::ConfirmRunIntoFolder, "Convert {1} files into {2}?",
     "{1} 個のファイルを {2} に変換します。よろしいですか？"},
    {MessageId::ConfirmRunBesideSources, "Convert {1} files, each into its own folder?",
     "{1} 個のファイルを元ファイルのフォルダに変換します。よろしいですか？"},
    {MessageId::SkippedCount, "skipped({1})", "対象外({1})"},
    {MessageId::ListMarkConverted, "+", "○"},
    {MessageId::ListMarkUnchanged, "=", "＝"},
    {MessageId::ListMarkFailed, "x", "×"},
    {MessageId::ListMarkSkipped, "-", "－"},
    {MessageId::OutcomeConverted, "converted: {1}", "変換しました：{1}"},
    {MessageId::OutcomeConvertedKeptBackup, "converted: {1} (previous file kept as {2})",
     "変換しました：{1}（前のファイルは {2} に残しました）"},
    {MessageId::OutcomeUnchanged, "unchanged: the result equals the file already there, which is left as it was",
     "変更なし：結果が前のファイルと同じなので、書き換えていません"},
    {MessageId::OutcomeNotAFigureName, "skipped: the extension is neither .jws nor .jwk",
     "対象外：拡張子が .jws でも .jwk でもありません"},
    {MessageId::OutcomeNotAFigureFile, "not a figure file ({1})", "図形ファイルではありません（{1}）"},
    {MessageId::OutcomeFailed, "failed: {1}", "失敗：{1}"},
    {MessageId::FailureBoxCaption, "Conversion result", "変換結果"},
    {MessageId::FailureBoxHeading, "{1} files could not be converted.", "{1} 個のファイルを変換できませんでした。"},
    {MessageId::FailureBoxLine, "{1}: {2}", "{1}：{2}"},
    {MessageId::FailureBoxMore, "and {1} more", "ほか {1} 件"},
    {MessageId::PreviewNothingSelected, "Select a file to see its figure here",
     "ファイルを選ぶと、ここに図形を表示します"},
    {MessageId::PreviewLoading, "Reading...", "読み込み中…"},
    {MessageId::PreviewPartial, "a large figure: only its beginning is shown", "大きな図形：初めの部分だけを表示"},
    {MessageId::PreviewEmptyFigure, "The figure has nothing to draw", "描く要素のない図形です"},
    {MessageId::PreviewNotAFigureFile, "Not a figure file", "図形ファイルではありません"},
    {MessageId::PreviewCannotRead, "The file cannot be read", "ファイルを読めません"},
    {MessageId::PreviewTooLarge, "The figure is too large to show", "図形が大きすぎて表示できません"},
    {MessageId::PreviewCannotTranslate, "The DOS figure cannot be translated", "DOS 図形を変換できません"},
    {MessageId::PreviewDamaged, "The figure file is damaged or cut short",
     "図形ファイルが壊れているか、途中で切れています"},
}};

constexpr bool InIdOrder() {
    for (std::size_t i = 0; i < kMessages.size(); ++i) {
        if (static_cast<std::size_t>(kMessages[i].id) != i) return false;
    }
    return true;
}
static_assert(InIdOrder(), "kMessages must list every MessageId once, in the order of the enum");

}  // namespace

Language UserLanguage() { return platform::UserInterfaceIsJapanese() ? Language::Japanese : Language::English; }

std::string Message(Language language, MessageId id, std::initializer_list<std::string_view> arguments) {
    const Entry& entry = kMessages[static_cast<std::size_t>(id)];
    const std::string_view text = language == Language::Japanese ? entry.japanese : entry.english;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "{n}" with a single digit n from 1 to the number of arguments.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < arguments.size()) {
                out += *(arguments.begin() + static_cast<std::ptrdiff_t>(n));
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace morvane
