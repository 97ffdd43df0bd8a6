/*
 * Words the program's messages in English or Japanese from one constant table and fills their
 * numbered places with arguments. Message() takes finished texts as arguments, while Text() takes
 * a phrase whose arguments are phrases too and words the innermost ones first. Both pass their
 * arguments to Fill(), which walks the wording once from left to right, chooses singular or plural
 * forms and, in Japanese, fits the spaces where a phrase meets the text round it. That fitting
 * decodes the UTF-8 characters on both sides of the seam and compares their script classes. The
 * table is found by index, so its rows must follow the enum; nothing here changes after
 * compilation, and calls share no other state.
 */
#include "common/messages.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include <span>
#include <vector>

namespace morvane {

namespace {

// One row of the table. Both wordings are views of string literals, so a row owns no memory and
// Wording() can hand out views that last as long as the program. The two wordings may use their
// places in a different order, because Fill() looks an argument up by its number: with 3, 10, 2
// and 5, PlaceEntityOfDefinition gives "entity 3 of 10 of block definition 2 of 5" in English and
// "ブロック定義 2/5 の要素 3/10" in Japanese.
struct Entry {
    // Must equal the row's index, since Wording() goes by the index alone; only InIdOrder() reads
    // this field.
    MessageId id;
    // Where a noun depends on a count, a "{n:one|many}" form stands beside the number. Only the
    // text "1" takes the first form, so a count of 0 gives "0 files".
    std::string_view english;
    // Must reach the program as UTF-8, because CodePointAt() decodes it as such. The space written
    // beside a place is the one a plain text such as a path gets; when a phrase is filled in
    // there, Fill() may drop that space or add a missing one.
    std::string_view japanese;
};

// In the order of MessageId: checked below, so a message can be neither missing nor misplaced.
constexpr std::array<Entry, static_cast<std::size_t>(MessageId::Count)> kMessages = {{
    {MessageId::FolderMissingResultsBesideSources, "{1} does not exist.", "{1} がありません。"},
    {MessageId::NoFolderTypedResultsBesideSources, "No folder is typed in for the destination.",
     "保存先のフォルダが入力されていません。"},
    {MessageId::DesktopUnknownResultsBesideSources, "This system has no desktop folder.",
     "このシステムにはデスクトップのフォルダがありません。"},
    {MessageId::DocumentsUnknownResultsBesideSources, "This system has no documents folder.",
     "このシステムにはドキュメントのフォルダがありません。"},
    {MessageId::SavedBesideSources, "saved beside the sources", "保存先：元ファイルのフォルダ"},
    {MessageId::DesktopFolderMissing, "the desktop folder {1} does not exist",
     "デスクトップのフォルダ {1} がありません"},
    {MessageId::DocumentsFolderMissing, "the documents folder {1} does not exist",
     "ドキュメントのフォルダ {1} がありません"},
    {MessageId::DesktopFolderUnknown, "this system has no desktop folder",
     "このシステムにはデスクトップのフォルダがありません"},
    {MessageId::DocumentsFolderUnknown, "this system has no documents folder",
     "このシステムにはドキュメントのフォルダがありません"},
    {MessageId::SavedDesktopFolderMissing,
     "the destination last chosen in the window, the desktop folder {1}, does not exist; choose one with -d DIR or "
     "--beside",
     "ウィンドウで最後に選んだ保存先「デスクトップ」のフォルダ {1} がありません。-d DIR か --beside "
     "で保存先を指定してください"},
    {MessageId::SavedDocumentsFolderMissing,
     "the destination last chosen in the window, the documents folder {1}, does not exist; choose one with -d DIR or "
     "--beside",
     "ウィンドウで最後に選んだ保存先「マイドキュメント」のフォルダ {1} がありません。-d DIR か --beside "
     "で保存先を指定してください"},
    {MessageId::SavedDesktopFolderUnknown,
     "the destination last chosen in the window is the desktop folder, which this system does not have; choose one "
     "with -d DIR or --beside",
     "ウィンドウで最後に選んだ保存先は「デスクトップ」ですが、このシステムにはデスクトップのフォルダがありません。-d "
     "DIR か --beside で保存先を指定してください"},
    {MessageId::SavedDocumentsFolderUnknown,
     "the destination last chosen in the window is the documents folder, which this system does not have; choose one "
     "with -d DIR or --beside",
     "ウィンドウで最後に選んだ保存先は「マイドキュメント」ですが、このシステムにはドキュメントのフォルダがありません。-"
     "d DIR か --beside で保存先を指定してください"},
    {MessageId::SavedFolderMissing,
     "the destination folder last chosen in the window, {1}, does not exist; choose one with -d DIR or --beside",
     "ウィンドウで最後に選んだ保存先のフォルダ {1} がありません。-d DIR か --beside で保存先を指定してください"},
    {MessageId::NoSavedFolder,
     "no folder is typed in for the destination last chosen in the window; choose one with -d DIR or --beside",
     "ウィンドウの「指定フォルダ」にフォルダが入力されていません。-d DIR か --beside で保存先を指定してください"},
    {MessageId::EmptyListHint, "Drop figure files or folders here", "ここに図形ファイルやフォルダをドロップ"},
    {MessageId::ConfirmRunIntoFolder, "Convert {1} {1:file|files} and save {1:the result|the results} in {2}?",
     "{1} 個のファイルを変換して、{2} に保存します。よろしいですか？"},
    {MessageId::ConfirmRunBesideSources, "Convert {1} {1:file|files} and save each result in the folder of its source?",
     "{1} 個のファイルを変換して、それぞれ元ファイルのフォルダに保存します。よろしいですか？"},
    {MessageId::StatusUnchangedCount, "unchanged({1})", "変更なし({1})"},
    {MessageId::StatusFailedCount, "failed({1})", "失敗({1})"},
    {MessageId::SkippedCount, "skipped({1})", "対象外({1})"},
    {MessageId::PreviewCaption, "Preview", "プレビュー"},
    {MessageId::ProgressStopCaption, "Stop", "中止"},
    {MessageId::ListMarkConverted, "+", "○"},
    {MessageId::ListMarkUnchanged, "=", "＝"},
    {MessageId::ListMarkFailed, "x", "×"},
    {MessageId::ListMarkSkipped, "-", "－"},
    {MessageId::OutcomeConverted, "converted: {1}", "変換しました：{1}"},
    {MessageId::OutcomeConvertedKeptBackup, "converted: {1} (the previous file kept as {2})",
     "変換しました：{1}（前のファイルは {2} として残しました）"},
    {MessageId::OutcomeUnchanged, "unchanged: the file there already holds the result, so it was not written again",
     "変更なし：保存先のファイルがすでに変換結果と同じなので、書き換えていません"},
    {MessageId::OutcomeNotAFigureName, "skipped: the extension is neither .jws nor .jwk",
     "対象外：拡張子が .jws でも .jwk でもありません"},
    {MessageId::OutcomeListedTwice, "skipped: {1}", "対象外：{1}"},
    {MessageId::OutcomeFailed, "failed: {1}", "失敗：{1}"},
    {MessageId::FailureBoxCaption, "Conversion result", "変換結果"},
    {MessageId::FailureBoxHeading, "{1} {1:file|files} could not be converted.",
     "{1} 個のファイルを変換できませんでした。"},
    {MessageId::FailureBoxLine, "{1}: {2}", "{1}：{2}"},
    {MessageId::FailureBoxMore, "and {1} more {1:file|files}", "ほか {1} 個のファイル"},
    {MessageId::ReasonAtOffset, "{1} at offset {2}", "{1}（先頭から {2} バイトの位置）"},
    {MessageId::CannotOpenBecause, "cannot open the file: {1}", "ファイルを開けません：{1}"},
    {MessageId::CannotReadBecause, "cannot read the file: {1}", "ファイルを読めません：{1}"},
    {MessageId::CannotOpenIsFolder, "cannot open: it is a folder", "フォルダなので開けません"},
    {MessageId::CannotOpenIsKind, "cannot open: it is {1}, not a file", "ファイルではなく{1}なので、開けません"},
    {MessageId::CannotOpenChanged, "cannot open: the file changed while it was being opened",
     "開いている間にファイルが変わったので、開けません"},
    {MessageId::CannotReadSizeUnknown, "cannot read: the file's size is unknown",
     "ファイルの大きさがわからないので、読めません"},
    {MessageId::FileDoesNotFitMemory, "cannot read: the file does not fit in memory",
     "ファイルがメモリに収まらないので、読めません"},
    {MessageId::FileEndsInside, "the file ends inside {1}", "{1} の途中でファイルが終わっています"},
    {MessageId::ReadErrorInside, "a read error inside {1}", "{1} の途中で読み取りエラーが起きました"},
    {MessageId::PlaceHeader, "the header", "ヘッダー"},
    {MessageId::PlaceEntityCount, "the entity count", "要素数"},
    {MessageId::PlaceBlockDefinitionCount, "the block definition count", "ブロック定義数"},
    {MessageId::PlaceClassTagOf, "the class tag of {1}", "{1} の種類を示す部分"},
    {MessageId::PlaceNameOf, "the name of {1}", "{1} の名前"},
    {MessageId::PlaceEntityCountOf, "the entity count of {1}", "{1} の要素数"},
    {MessageId::PlaceEntity, "entity {1} of {2}", "要素 {1}/{2}"},
    {MessageId::PlaceEntityOfDefinition, "entity {1} of {2} of block definition {3} of {4}",
     "ブロック定義 {3}/{4} の要素 {1}/{2}"},
    {MessageId::PlaceBlockDefinition, "block definition {1} of {2}", "ブロック定義 {1}/{2}"},
    {MessageId::CountWordEntity, "entity count", "要素数"},
    {MessageId::CountWordBlockDefinition, "block definition count", "ブロック定義数"},
    {MessageId::StatedCount, "{1} {2}", "{1}（{2}）"},
    {MessageId::StatedCountOf, "{1} {2} of {3}", "{3} の{1}（{2}）"},
    {MessageId::CountIsNegative, "{1} is negative", "{1}が負の数です"},
    {MessageId::CountCannotFit, "{1} cannot fit in the {2} {2:byte|bytes} left",
     "{1}は残りの {2} バイトに収まりません"},
    {MessageId::FigureTooLargeForMemory,
     "the figure would take {1} of memory, more than the {2} allowed for a file of {3} (its objects take far more room "
     "in memory than in the file)",
     "この図形を読むには {1} のメモリが要り、{3} のファイルに許す {2} "
     "を超えます（要素がファイルの中よりはるかに多くのメモリを使う図形です）"},
    {MessageId::JwkTextsTooLargeForMemory,
     "the figure would take {1} of memory, more than the {2} allowed for a file of {3}: each of its {4} texts gets "
     "its own copy of the pooled text it names, {5} in all",
     "この図形を読むには {1} のメモリが要り、{3} のファイルに許す {2} を超えます（{4} "
     "個の文字のそれぞれが、指している文字領域の文字列の写しを持ち、合わせて {5} になります）"},
    {MessageId::JwkEndsInsideHeaderBlock, "the file ends inside block {1} of the header",
     "ヘッダーの {1} 番目のブロックの途中でファイルが終わっています"},
    {MessageId::JwkScaleOutOfRange, "the scale is beyond the range of a single-precision number",
     "縮尺の値が単精度浮動小数点数の範囲を超えています"},
    {MessageId::JwkEndsInsideRecord, "the file ends inside a record", "レコードの途中でファイルが終わっています"},
    {MessageId::JwkRecordLine, "line", "線"},
    {MessageId::JwkRecordArc, "arc", "円弧"},
    {MessageId::JwkRecordPoint, "point", "点"},
    {MessageId::JwkRecordText, "text", "文字"},
    {MessageId::JwkCountNegative, "the {1} count {2} is negative", "{1}の数（{2}）が負の数です"},
    {MessageId::JwkRecordsNeedMore,
     "{1} {2} {1:record needs|records need} {3} {3:byte|bytes}, but only {4} {4:byte is|bytes are} left in the file",
     "{1} 個の{2}のレコードに {3} バイト要りますが、ファイルには残り {4} バイトしかありません"},
    {MessageId::JwkTextPoolTooLarge,
     "the text pool takes {1} {1:byte|bytes}, but only {2} {2:byte is|bytes are} left in the file",
     "文字の領域に {1} バイト要りますが、ファイルには残り {2} バイトしかありません"},
    {MessageId::NoMemoryForFigure, "not enough memory for the figure", "図形を読むためのメモリが足りません"},
    {MessageId::NoMemoryForTranslation, "not enough memory for the translated figure",
     "変換した図形のためのメモリが足りません"},
    {MessageId::CoordinateBeyondSingle,
     "a coordinate divided by the scale is beyond the range of a single-precision number",
     "縮尺で割った座標が単精度浮動小数点数の範囲を超えています"},
    {MessageId::TextNumberBeyondDouble, "text {1} holds a number beyond the range of a double-precision number",
     "文字 {1} に、倍精度浮動小数点数の範囲を超える数があります"},
    {MessageId::PlaceTheFigure, "the figure", "図形"},
    {MessageId::PlaceDefinitionNumber, "block definition {1}", "ブロック定義 {1}"},
    {MessageId::OrderEntryNamesNothing, "entry {1} of the order of {2} names no entity",
     "{2} の順序の {1} 番目が、どの要素も指していません"},
    {MessageId::OrderCountDisagrees, "the order of {1} names {2} {2:entity|entities}, but its lists hold {3}",
     "{1} の順序は {2} 個の要素を指していますが、一覧には {3} 個あります"},
    {MessageId::TooManyEntitiesForCount, "{1} holds more entities than a count of the format can say",
     "{1} の要素が、ファイルの数の欄に書ける数を超えています"},
    {MessageId::TooFewLayerGroups, "the figure has {1} {1:layer group|layer groups}; 16 are needed",
     "レイヤグループが {1} 個しかありません（16 個要ります）"},
    {MessageId::TooManyBlockDefinitions, "the figure uses more block definitions than a count of the format can say",
     "ブロック定義が、ファイルの数の欄に書ける数を超えています"},
    {MessageId::TextTooLongForFormat, "a text is longer than 4294967295 bytes",
     "4294967295 バイトより長い文字があります"},
    {MessageId::OutputTookFewerBytes, "fewer bytes were written than given",
     "渡したバイトの一部しか書き込めませんでした"},
    {MessageId::SourceReadFailed, "the source file could not be read", "元ファイルを読めませんでした"},
    {MessageId::CopyRefusalNone, "none", "なし"},
    {MessageId::CopyRefusalUnreadable, "the file cannot be read to its end", "ファイルを最後まで読めません"},
    {MessageId::CopyRefusalVersion, "a version whose entity headers the writer lengthens",
     "書き込むと要素のヘッダーが長くなるバージョンです"},
    {MessageId::CopyRefusalUnknownClass, "a class tag the reader skips", "読み込みで読み飛ばすクラスのタグがあります"},
    {MessageId::CopyRefusalLengthForm, "a count or text length written in a longer form than needed",
     "数か文字の長さが、必要より長い形で書かれています"},
    {MessageId::CopyRefusalTextCleaned, "a text that the cleaning changes", "整えると変わる文字があります"},
    {MessageId::CopyRefusalImageReference, "a \"^@BM%temp%\" image reference that the writer shortens",
     "書き込むと短くなる「^@BM%temp%」の画像の参照があります"},
    {MessageId::CopyRefusalOptionalPart, "an optional part that the writer adds or leaves out",
     "書き込むと加わるか省かれる追加の部分があります"},
    {MessageId::CopyRefusalLongStamp, "a block definition stamp in the 64-bit form",
     "64 ビットの形のブロック定義の印があります"},
    {MessageId::CopyRefusalLargeText, "a text longer than the copy reads at once",
     "一度に読む量より長い文字があります"},
    {MessageId::CopyRefusalManyBlocks, "more block definitions or insertion numbers than the copy keeps track of",
     "追える数より多いブロック定義か挿入の番号があります"},
    {MessageId::FileChangedWhileConverted, "the file changed while it was converted",
     "変換している間にファイルが変わりました"},
    {MessageId::NoFileToPutInPlace, "no file to put in its place", "置き換えるファイルがありません"},
    {MessageId::NameTakenMeanwhile, "a file took the name while the figure was converted; it was left as it is",
     "変換している間に同じ名前のファイルができたので、そのファイルはそのままにしました"},
    {MessageId::NameTooLong, "the name is too long", "名前が長すぎます"},
    {MessageId::NoFreeTemporaryName, "no free name for a temporary file", "一時ファイルに使える名前がありません"},
    {MessageId::CannotKeepPermissions, "cannot keep the file's permissions: {1}",
     "ファイルのアクセス許可を引き継げません：{1}"},
    {MessageId::CannotKeepDate, "cannot keep the file's date: {1}", "ファイルの日付を引き継げません：{1}"},
    {MessageId::CannotKeepAttributes, "cannot keep the file's attributes: {1}", "ファイルの属性を引き継げません：{1}"},
    {MessageId::CannotKeepExtendedAttribute, "cannot keep the file's extended attribute {1}: {2}",
     "ファイルの拡張属性 {1} を引き継げません：{2}"},
    {MessageId::TemporaryNotRemoved, "{1}; the temporary file {2} cannot be removed: {3}",
     "{1}。一時ファイル {2} を削除できません：{3}"},
    {MessageId::KindMissing, "missing", "存在しないもの"},
    {MessageId::KindFile, "a file", "ファイル"},
    {MessageId::KindFolder, "a folder", "フォルダ"},
    {MessageId::KindLink, "a symbolic link", "シンボリックリンク"},
    {MessageId::KindNamedPipe, "a named pipe", "名前付きパイプ"},
    {MessageId::KindFifo, "a named pipe (FIFO)", "名前付きパイプ（FIFO）"},
    {MessageId::KindSocket, "a socket", "ソケット"},
    {MessageId::KindDevice, "a device", "デバイス"},
    {MessageId::SystemUnknownError, "unknown error", "不明なエラー"},
    {MessageId::SystemNoSuchFile, "no such file or folder", "ファイルまたはフォルダがありません"},
    {MessageId::SystemPermissionDenied, "permission denied", "アクセス許可がありません"},
    {MessageId::SystemNotPermitted, "operation not permitted", "その操作は許可されていません"},
    {MessageId::SystemNoSpace, "no space left on the disk", "ディスクに空きがありません"},
    {MessageId::SystemQuotaExceeded, "disk quota exceeded", "ディスクの割り当てを超えました"},
    {MessageId::SystemFileExists, "the file exists", "ファイルがすでにあります"},
    {MessageId::SystemReadOnlyFileSystem, "read-only file system", "読み取り専用のファイルシステムです"},
    {MessageId::SystemNameTooLong, "file name too long", "ファイル名が長すぎます"},
    {MessageId::SystemCrossDevice, "a link cannot reach another device", "別のデバイスにはリンクできません"},
    {MessageId::SystemTooManyLinks, "too many links", "リンクが多すぎます"},
    {MessageId::SystemNotAFolder, "not a folder", "フォルダではありません"},
    {MessageId::SystemIsAFolder, "is a folder", "フォルダです"},
    {MessageId::SystemIoError, "input/output error", "入出力エラーです"},
    {MessageId::SystemBusy, "device or resource busy", "デバイスまたはリソースが使用中です"},
    {MessageId::SystemInUse, "the file is in use by another program", "ほかのプログラムがファイルを使用中です"},
    {MessageId::SystemWindowsError, "Windows error {1}", "Windows のエラー {1}"},
    {MessageId::NotAFigureExtension, "not a figure file (its extension is neither .jws nor .jwk)",
     "図形ファイルではありません（拡張子が .jws でも .jwk でもありません）"},
    {MessageId::NotFound, "not found (no file or folder has this name)",
     "見つかりません（この名前のファイルもフォルダもありません）"},
    {MessageId::NoFileMatches, "no file or folder matches the wildcards",
     "ワイルドカードに合うファイルもフォルダもありません"},
    {MessageId::NotAJwsFigure, "not a Jww figure file (its first bytes are not those of one)",
     "Jww の図形ファイルではありません（ファイルの先頭のバイトが違います）"},
    {MessageId::NotAJwkFigure, "not a DOS Jw_cad figure file (its first bytes are not those of one)",
     "DOS 版 Jw_cad の図形ファイルではありません（ファイルの先頭のバイトが違います）"},
    {MessageId::NothingWritten, "{1}; nothing written", "{1}。何も書き込んでいません"},
    {MessageId::CannotTranslate, "cannot translate: {1}; nothing written",
     "変換できません：{1}。何も書き込んでいません"},
    {MessageId::UnexpectedErrorBecause, "unexpected error: {1}; nothing written",
     "予期しないエラーです：{1}。何も書き込んでいません"},
    {MessageId::UnexpectedError, "unexpected error; nothing written", "予期しないエラーです。何も書き込んでいません"},
    {MessageId::CannotWrite, "cannot write {1}: {2}; nothing written",
     "{1} に書き込めません：{2}。何も書き込んでいません"},
    {MessageId::CannotWritePreviousKept, "cannot write {1}: {2}; the previous file is kept",
     "{1} に書き込めません：{2}。前のファイルはそのままです"},
    {MessageId::IsKind, "it is {1}", "{1}です"},
    {MessageId::FileIsReadOnly, "the file is read-only", "ファイルが読み取り専用です"},
    {MessageId::RunEntry, "entry {1} ({2})", "{1} 番目のファイル（{2}）"},
    {MessageId::SameFileAs, "the same file as {1}; not converted twice",
     "{1}と同じファイルなので、もう一度は変換しません"},
    {MessageId::IsResultOf, "it is this run's result for {1}; not converted again",
     "この変換で先に{1}から作った結果なので、変換し直しません"},
    {MessageId::TargetHoldsResultOf, "{1} holds this run's result for {2}; not replaced",
     "{1} は、この変換で先に{2}から作った結果なので、置き換えません"},
    {MessageId::BackupNameUnseen, "cannot look at the backup name {1}: {2}; {3} not replaced",
     "バックアップの名前 {1} を調べられません：{2}。{3} は置き換えません"},
    {MessageId::BackupNameIsKind, "the backup name {1} is {2}; {3} not replaced",
     "バックアップの名前 {1} は{2}なので、{3} は置き換えません"},
    {MessageId::BackupNameHoldsBackupOf, "the backup name {1} holds the backup this run made for {2}; {3} not replaced",
     "バックアップの名前 {1} には、この変換で先に{2}のために残したバックアップがあるので、{3} は置き換えません"},
    {MessageId::BackupNameHoldsResultOf, "the backup name {1} holds this run's result for {2}; {3} not replaced",
     "バックアップの名前 {1} は、この変換で先に{2}から作った結果なので、{3} は置き換えません"},
    {MessageId::BackupReadOnly, "the backup {1} is read-only; {2} not replaced",
     "バックアップ {1} が読み取り専用なので、{2} は置き換えません"},
    {MessageId::CannotKeepBackup, "cannot keep a backup of {1} as {2}: {3}; {1} not replaced",
     "{1} のバックアップを {2} として残せません：{3}。{1} は置き換えません"},
    {MessageId::CannotReplaceLeftAsTheyWere, "cannot replace {1}: {2}; {1} and {3} are kept as they were",
     "{1} を置き換えられません：{2}。{1} も {3} もそのままです"},
    {MessageId::TargetChangedMeanwhile, "{1} changed while it was converted; it was left as it is",
     "変換している間に {1} が変わったので、そのままにしました"},
    {MessageId::FolderNameUnseen, "cannot look at the folder name {1}: {2}",
     "フォルダの名前 {1} を調べられません：{2}"},
    {MessageId::FolderNameIsKind, "the folder name {1} is {2}", "フォルダの名前 {1} は{2}です"},
    {MessageId::CannotMakeFolder, "cannot make the folder {1}: {2}", "フォルダ {1} を作れません：{2}"},
    {MessageId::UnstampedEntities, "{1} of {2} {2:entity|entities} without curve attribute 1",
     "{2} 個の要素のうち {1} 個が曲線属性 1 ではありません"},
    {MessageId::DosFigureNotJwwYet, "a DOS Jw_cad figure file, not yet a Jww figure file",
     "DOS 版 Jw_cad の図形ファイルで、まだ Jww の図形ファイルではありません"},
    {MessageId::CliConverted, "converted {1} -> {2}", "変換 {1} → {2}"},
    {MessageId::CliConvertedKeptBackup, "converted {1} -> {2} (the previous file kept as {3})",
     "変換 {1} → {2}（前のファイルは {3} として残しました）"},
    {MessageId::CliUnchanged, "unchanged {1} -> {2} (it already holds the result)",
     "変更なし {1} → {2}（すでに変換結果と同じです）"},
    {MessageId::CliSkipped, "skipped {1}: {2}", "対象外 {1}：{2}"},
    {MessageId::CliFailed, "failed {1}: {2}", "失敗 {1}：{2}"},
    {MessageId::CliWouldConvert, "would convert {1} -> {2}", "変換予定 {1} → {2}"},
    {MessageId::CliWouldConvertKeepBackup, "would convert {1} -> {2} (the old {2} would be kept as {3})",
     "変換予定 {1} → {2}（前の {2} は {3} として残します）"},
    {MessageId::CliWouldFail, "would fail {1}: {2}", "変換不可 {1}：{2}"},
    {MessageId::CliStamped, "stamped {1}", "曲線属性付き {1}"},
    {MessageId::CliNotStamped, "not stamped {1}: {2}", "未処理 {1}：{2}"},
    {MessageId::CliFiles, "{1} {1:file|files}", "{1} 個のファイル"},
    {MessageId::CliSummary, "{1}: {2} converted, {3} unchanged, {4} skipped, {5} failed",
     "{1}：変換 {2}、変更なし {3}、対象外 {4}、失敗 {5}"},
    {MessageId::CliDryRunSummary,
     "{1}: {2} would be converted, {3} unchanged, {4} skipped, {5} would fail; nothing written (dry run)",
     "{1}：変換予定 {2}、変更なし {3}、対象外 {4}、変換不可 {5}（試しただけで、何も書き込んでいません）"},
    {MessageId::CliCheckSummary, "{1}: {2} stamped, {3} not stamped, {4} skipped, {5} failed",
     "{1}：曲線属性付き {2}、未処理 {3}、対象外 {4}、失敗 {5}"},
    {MessageId::CliStopped, "{1}; stopped by Ctrl+C, {2} {2:file|files} not started",
     "{1}。Ctrl+C で中止しました（残りの {2} 個は始めていません）"},
    {MessageId::CliUsageHint, "Run 'morvane-cli --help' for the usage.",
     "使い方は「morvane-cli --help」で表示できます。"},
    {MessageId::CliUnknownOption, "unknown option {1}", "{1} というオプションはありません"},
    {MessageId::CliUnknownOptionLikeFile, "unknown option {1}; if it is a file name, put -- before it (-- {1})",
     "{1} というオプションはありません。ファイル名なら、その前に -- を置いてください（-- {1}）"},
    {MessageId::CliUnknownOptionNear, "unknown option {1}; did you mean {2}?",
     "{1} というオプションはありません。{2} のことですか？"},
    {MessageId::CliTakesNoValue, "{1} takes no value ({2})", "{1} には値を付けられません（{2}）"},
    {MessageId::CliGivenTwice, "{1} is given more than once; give it once",
     "{1} が 2 回以上指定されています。1 回だけ指定してください"},
    {MessageId::CliOnlyWith, "{1} works only with {2}; give {2} too", "{1} は {2} と一緒に指定してください"},
    {MessageId::CliFileRequired, "give at least one FILE or FOLDER",
     "図形ファイルかフォルダを 1 つ以上指定してください"},
    {MessageId::CliNeedsValue, "give {2} after {1}", "{1} のあとに {2} を指定してください"},
    {MessageId::CliExcludes, "{1} and {2} cannot be given together", "{1} と {2} は同時に指定できません"},
    {MessageId::CliFolderMissing, "{1}: the folder {2} does not exist", "{1}：フォルダ {2} がありません"},
    {MessageId::CliFileMissing, "{1}: the file {2} does not exist", "{1}：ファイル {2} がありません"},
    {MessageId::CliNotAFolder, "{1}: {2} is {3}, not a folder", "{1}：{2} は{3}で、フォルダではありません"},
    {MessageId::CliNotAFile, "{1}: {2} is {3}, not a file", "{1}：{2} は{3}で、ファイルではありません"},
    {MessageId::CliNoDestination,
     "no destination is given, and the window has saved none; give one with -d DIR, or --beside to save each "
     "result beside its source (--desktop and --documents also choose one)",
     "保存先が指定されていません（ウィンドウで保存した保存先もありません）。-d DIR で保存先のフォルダを、"
     "--beside で元ファイルのフォルダを指定してください（--desktop、--documents も使えます）"},
    {MessageId::CliFileListUnreadable, "cannot read the file list {1}: {2}", "ファイルの一覧 {1} を読めません：{2}"},
    {MessageId::CliFileListHasNul,
     "the file list {1} holds a NUL byte (line {2}); a list separated by NUL bytes, as find -print0 makes, needs -0",
     "ファイルの一覧 {1} に NUL バイトがあります（{2} 行目）。find -print0 が作るような NUL "
     "区切りの一覧には -0 を指定してください"},
    {MessageId::CliFileListTooLarge, "the file list {1} is larger than {2} MB",
     "ファイルの一覧 {1} が {2} MB を超えています"},
    {MessageId::CliJobsRange, "{1} takes a number from 1 to 32, not {2}",
     "{1} には 1 から 32 までの数を指定してください（{2} は使えません）"},
    {MessageId::CliCheckAndDryRun, "--check and -n cannot be given together; give one of them",
     "--check と -n はどちらか一方だけを指定してください"},
    {MessageId::CliPreviewOneFile, "--preview makes a picture of one FILE; give exactly one",
     "--preview で画像にできる図形ファイルは 1 つです。FILE を 1 つだけ指定してください"},
    {MessageId::CliPreviewSize, "--size takes a whole number of pixels from {2} to {3}, not {1}",
     "--size には {2} から {3} までのピクセル数を指定してください（{1} は使えません）"},
    {MessageId::CliPreviewUnavailable, "--preview is not available in this build of morvane-cli",
     "この morvane-cli では --preview を使えません"},
    {MessageId::CliPreviewNotWritten, "{1}: {2}; no picture written", "{1}：{2}。画像は書き込んでいません"},
    {MessageId::CliPicturesNotLoaded, "cannot make pictures: cannot load {1}: {2}",
     "画像を作れません：{1} を読み込めません：{2}"},
    {MessageId::CliPicturesOtherModule,
     "cannot make pictures: {1} belongs to another version of Morvane (interface {2}; this morvane-cli needs {3})",
     "画像を作れません：{1} は別のバージョンの Morvane のものです（インターフェイス {2}。この morvane-cli には {3} "
     "が要ります）"},
    {MessageId::ProgramFolderUnknown, "the program's own folder is unknown", "プログラムのあるフォルダがわかりません"},
    {MessageId::CliHelp,
     "Gives every entity of Jw_cad figure files (.jws, .jwk) curve attribute 1.\n"
     "The results are Jww figure files: a.jws keeps its name, b.jwk becomes b.JWS.\n"
     "A file that is replaced is kept as NAME._JWS; a file that already holds its\n"
     "result is left as it is.\n"
     "\n"
     "Usage: morvane-cli [-d DIR | --beside | --desktop | --documents] [-r]\n"
     "                   [-n | --check] [--json] [-q | -v] [-j N] [--settings FILE]\n"
     "                   [--files-from LIST [-0]] [--utf8] [--] FILE|FOLDER...\n"
     "       morvane-cli --preview OUT.png [--size N] [--] FILE\n"
     "\n"
     "Files and folders:\n"
     "  FILE               a figure file (.jws, .jwk, in any case)\n"
     "  FOLDER             the figure files directly inside it, in name order;\n"
     "                     NAME._JWS backups and other files are passed over\n"
     "  -r, --recursive    also those in its subfolders (links to folders are not\n"
     "                     followed); in a destination folder the results mirror\n"
     "                     the tree\n"
     "  --files-from LIST  also the paths in the file LIST, one a line (- reads\n"
     "                     standard input; a pipe such as <(find ...) is read too)\n"
     "  -0, --null         the paths in LIST end with a NUL byte (find -print0)\n"
     "  --                 what follows are paths, even those beginning with -\n"
     "\n"
     "Destination (without one, the one last chosen in the window, morvane; when\n"
     "the window has saved none, give one):\n"
     "  -d, --dir DIR      into DIR, a folder that exists\n"
     "  --beside           beside each source (a .jws source is replaced by its\n"
     "                     result, after its backup)\n"
     "  --desktop          into the desktop folder\n"
     "  --documents        into the documents folder\n"
     "  --settings FILE    read the destination from FILE, not from morvane.dat\n"
     "\n"
     "Only looking:\n"
     "  -n, --dry-run      read and check every figure and tell what a conversion\n"
     "                     would do; write nothing at all\n"
     "  --check            write nothing; list the figures that still have entities\n"
     "                     without curve attribute 1 (every .jwk) and those that\n"
     "                     cannot be read\n"
     "\n"
     "Work:\n"
     "  -j, --jobs N       convert N files at once (1 to 32; default: one per\n"
     "                     logical processor); the report and the files are those\n"
     "                     of -j 1\n"
     "\n"
     "A picture (converts nothing):\n"
     "  --preview OUT.png  write a picture of the one figure FILE as the PNG file\n"
     "                     OUT.png: the figure on white, as the file manager's\n"
     "                     thumbnails show it (a .jwk as it would be converted)\n"
     "  --size N           the picture's width and height, 1 to 4096 pixels\n"
     "                     (512 if not given)\n"
     "\n"
     "Report:\n"
     "  --json             one JSON document on standard output instead\n"
     "  -q, --quiet        print only the files skipped or failed\n"
     "  -v, --verbose      beside the progress bar, a line for each converted file\n"
     "  --utf8             write into files and pipes in UTF-8 (on Windows they get\n"
     "                     the console's code page without it, as cmd writes)\n"
     "  -h, --help         print this help and exit\n"
     "  --version          print the version and exit\n"
     "\n"
     "Files skipped or failed go to standard error, the progress and the summary to\n"
     "standard output.\n"
     "\n"
     "Exit status:\n"
     "  0         every file converted or unchanged (--check: every figure stamped)\n"
     "  1         some file skipped or failed (--check: some figure not stamped or\n"
     "            unreadable)\n"
     "  2         a usage error\n"
     "  130       stopped by Ctrl+C (the files under way are finished first; a\n"
     "            second Ctrl+C abandons them)\n"
     "  143, 129  ended by SIGTERM, SIGHUP (the files under way are abandoned, and\n"
     "            nothing of them is left behind)\n"
     "With --preview: 0 the picture written; 1 FILE unreadable or the picture not\n"
     "written (nothing is written then, and a previous OUT.png stays as it was); 2 a\n"
     "usage error.\n",
     "Jw_cad の図形ファイル（.jws、.jwk）のすべての要素に曲線属性 1 を付けます。\n"
     "結果は Jww の図形ファイルです。a.jws は名前のまま、b.jwk は b.JWS になります。\n"
     "置き換えるファイルは NAME._JWS として残し、すでに変換結果と同じファイルには\n"
     "手を付けません。\n"
     "\n"
     "使い方：morvane-cli [-d DIR | --beside | --desktop | --documents] [-r]\n"
     "                    [-n | --check] [--json] [-q | -v] [-j N] [--settings FILE]\n"
     "                    [--files-from LIST [-0]] [--utf8] [--] FILE|FOLDER...\n"
     "        morvane-cli --preview OUT.png [--size N] [--] FILE\n"
     "\n"
     "ファイルとフォルダ：\n"
     "  FILE               図形ファイル（.jws、.jwk。大文字と小文字は問いません）\n"
     "  FOLDER             そのすぐ中の図形ファイル（名前の順）。バックアップの\n"
     "                     NAME._JWS と、ほかのファイルは飛ばします\n"
     "  -r, --recursive    サブフォルダの中の図形ファイルも（フォルダへのリンクは\n"
     "                     たどりません）。保存先のフォルダには、元と同じ構成で\n"
     "                     保存します\n"
     "  --files-from LIST  ファイル LIST に 1 行に 1 つずつ書いたパスも（- なら\n"
     "                     標準入力から読みます。<(find ...) のようなパイプも）\n"
     "  -0, --null         LIST のパスは NUL 区切りです（find -print0 の出力）\n"
     "  --                 これより後はすべてパスです（- で始まっていても）\n"
     "\n"
     "保存先（指定しなければ、ウィンドウ morvane で最後に選んだ保存先。保存した\n"
     "保存先がなければ、どれかを指定してください）：\n"
     "  -d, --dir DIR      結果を DIR に保存します（DIR はすでにあるフォルダ）\n"
     "  --beside           結果をそれぞれ元ファイルのフォルダに保存します（.jws は\n"
     "                     バックアップを残してから、結果に置き換わります）\n"
     "  --desktop          結果をデスクトップのフォルダに保存します\n"
     "  --documents        結果をドキュメントのフォルダに保存します\n"
     "  --settings FILE    保存先を morvane.dat ではなく FILE から読みます\n"
     "\n"
     "見るだけ：\n"
     "  -n, --dry-run      すべての図形を読んで確かめ、変換したらどうなるかを\n"
     "                     表示します。何も書き込みません\n"
     "  --check            何も書き込まず、曲線属性 1 でない要素が残っている図形\n"
     "                     （.jwk はすべて）と、読めない図形を表示します\n"
     "\n"
     "処理：\n"
     "  -j, --jobs N       N 個のファイルを同時に変換します（1 から 32。\n"
     "                     指定しなければ論理プロセッサの数）。表示も結果も\n"
     "                     -j 1 と同じです\n"
     "\n"
     "画像（何も変換しません）：\n"
     "  --preview OUT.png  図形ファイル FILE 1 つの画像を、PNG ファイル OUT.png に\n"
     "                     書き込みます。ファイルマネージャーのサムネイルと同じく、\n"
     "                     白地に図形を描きます（.jwk は変換したときの図形）\n"
     "  --size N           画像の幅と高さ。1 から 4096 ピクセル\n"
     "                     （指定しなければ 512）\n"
     "\n"
     "表示：\n"
     "  --json             表示の代わりに、JSON の文書 1 つを標準出力に書きます\n"
     "  -q, --quiet        対象外と失敗のファイルだけを表示します\n"
     "  -v, --verbose      進み具合の棒に加えて、変換したファイルも\n"
     "                     1 行ずつ表示します\n"
     "  --utf8             ファイルやパイプへの出力を UTF-8 にします（Windows では、\n"
     "                     指定しなければ cmd と同じくコンソールのコードページ）\n"
     "  -h, --help         この使い方を表示して終了します\n"
     "  --version          バージョンを表示して終了します\n"
     "\n"
     "対象外と失敗のファイルは標準エラー出力に、進み具合とまとめは標準出力に\n"
     "表示します。\n"
     "\n"
     "終了コード：\n"
     "  0         すべてのファイルを変換したか、変更なし（--check では、すべての\n"
     "            図形が曲線属性付き）\n"
     "  1         対象外か失敗のファイルがある（--check では、未処理の図形か、\n"
     "            読めない図形がある）\n"
     "  2         使い方の誤り\n"
     "  130       Ctrl+C で中止（処理中のファイルは仕上げます。もう一度\n"
     "            Ctrl+C を押すと、処理中のファイルもやめます）\n"
     "  143、129  SIGTERM、SIGHUP で終了（処理中のファイルはやめ、何も残しません）\n"
     "--preview では、0 画像を書き込んだ、1 FILE を読めないか画像を書き込めない\n"
     "（そのときは何も書き込まず、前の OUT.png はそのまま）、2 使い方の誤り。\n"},
    {MessageId::PreviewNothingSelected, "Select a file to see its figure here",
     "ファイルを選ぶと、ここに図形を表示します"},
    {MessageId::PreviewLoading, "Reading...", "読み込み中…"},
    {MessageId::PreviewPartial, "A large figure: only its beginning is shown",
     "大きな図形なので、初めの部分だけを表示しています"},
    {MessageId::PreviewEmptyFigure, "The figure has nothing to draw", "描く要素のない図形です"},
    {MessageId::PreviewNotAFigureFile, "Not a figure file", "図形ファイルではありません"},
    {MessageId::PreviewCannotRead, "The file cannot be read", "ファイルを読めません"},
    {MessageId::PreviewTooLarge, "The figure is too large to show", "図形が大きすぎて表示できません"},
    {MessageId::PreviewCannotTranslate, "The DOS Jw_cad figure cannot be translated",
     "DOS 版 Jw_cad の図形を変換できません"},
    {MessageId::PreviewDamaged, "The figure file is damaged or cut short",
     "図形ファイルが壊れているか、途中で切れています"},
    {MessageId::PreviewCannotDraw, "cannot draw the figure: {1}", "図形を描けません：{1}"},
    {MessageId::PictureNotEncoded, "the picture could not be made into a PNG file", "画像を PNG にできませんでした"},
    {MessageId::PictureNoMemory, "not enough memory for the picture", "画像のためのメモリが足りません"},
    {MessageId::PictureModuleFailed, "the picture module failed", "画像を作るモジュールが失敗しました"},
    {MessageId::ThumbnailerUsage, "usage: morvane-thumbnailer -s SIZE INPUT OUTPUT.png",
     "使い方：morvane-thumbnailer -s SIZE INPUT OUTPUT.png"},
    {MessageId::ThumbnailerFailed, "{1}: {2}", "{1}：{2}"},
}};

// Compares each row's id with its index. The array has exactly Count rows, so a surplus row does
// not compile, and a row left out at the end leaves a zeroed Entry whose id is 0 instead of its
// index. A row left out or doubled in the middle shifts those after it, and two swapped rows
// disagree at the first of them: with rows 4 and 5 exchanged, the check stops at i = 4, where it
// finds 5.
constexpr bool InIdOrder() {
    for (std::size_t i = 0; i < kMessages.size(); ++i) {
        if (static_cast<std::size_t>(kMessages[i].id) != i) return false;
    }
    return true;
}
// Makes a misplaced row a build error instead of a wrong message at run time. It checks the ids
// only: that both wordings use the place numbers their callers fill remains for whoever edits a
// row to see to.
static_assert(InIdOrder(), "kMessages must list every MessageId once, in the order of the enum");

}  // namespace

namespace {

// Finds the raw wording, with its places still unfilled. The view points into the constant table,
// so a caller may keep it without copying.
std::string_view Wording(Language language, MessageId id) {
    // The index is not checked here. InIdOrder() vouches for every id below MessageId::Count;
    // Count itself has no row and must not be passed.
    const Entry& entry = kMessages[static_cast<std::size_t>(id)];
    // Any language other than Japanese gets the English wording.
    return language == Language::Japanese ? entry.japanese : entry.english;
}

// An argument as it is filled in: its text, and whether it is a phrase of the catalogue (whose
// spaces are fitted in Japanese) rather than a plain text.
struct Filling {
    // Not owned: the string behind it must live until Fill() returns. Message() relies on its
    // caller's strings for this, Text() on its own vector.
    std::string_view text;
    // False unless set, so that the one-element initializer in Message() makes a plain text, whose
    // surrounding spaces are left as the message has them.
    bool phrase = false;
};

// The classes of characters that decide the spaces round a Japanese phrase.
enum class Script : std::uint8_t { Japanese, JapanesePunctuation, HalfWidth, Other };

// Sorts one character by how it behaves at a seam. The order of the tests matters: the ranges for
// punctuation enclose characters that the test for Japanese has already taken, so the second test
// must stay before the third.
Script ScriptOf(char32_t c) {
    // Printable ASCII without the space, so digits, slashes and brackets count as half-width just
    // as letters do. The "0" that ends "要素 3/10" is therefore HalfWidth.
    if (c > 0x20 && c < 0x7F) return Script::HalfWidth;
    // Kana, ideographs, full-width digits and letters, and half-width katakana. U+3005, the
    // ideograph repetition mark, is named singly because it lies in the block U+3000 to U+303F,
    // which otherwise counts as punctuation below; U+30FB, the katakana middle dot, is left out
    // because it separates words like a punctuation mark. The long vowel mark U+30FC stays in, so
    // "ヘッダー" ends in a Japanese character.
    if (c == 0x3005 || (c >= 0x3040 && c <= 0x30FF && c != 0x30FB) || (c >= 0x3400 && c <= 0x9FFF) ||
        (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A) ||
        (c >= 0xFF66 && c <= 0xFF9F))
        return Script::Japanese;
    // What remains of U+FF01 to U+FF65 after the digits and letters taken above, such as the
    // full-width colon U+FF1A and the closing bracket U+FF09, together with the ideographic marks
    // and the ellipsis U+2026. These characters carry their own white space, so no blank is wanted
    // beside them.
    if ((c >= 0x3000 && c <= 0x303F) || c == 0x30FB || (c >= 0xFF01 && c <= 0xFF65) || c == 0x2026)
        return Script::JapanesePunctuation;
    // The space, control characters, accented Latin letters, arrows and signs such as "○" end
    // here.
    return Script::Other;
}

// The code point of the UTF-8 sequence that starts at text[at] (a lone byte stands for itself).
char32_t CodePointAt(std::string_view text, std::size_t at) {
    // Through unsigned char, because char may be signed: a byte such as 0xE3 would otherwise be
    // negative, and the comparisons and shifts below would go wrong.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The lead byte tells the length: below 0xC0 one byte, below 0xE0 two, below 0xF0 three, else
    // four. A stray continuation byte (0x80 to 0xBF) falls in the first case and so stands for
    // itself.
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Also covers a sequence cut off by the end of the text, so the loop below never reads past
    // it. A lone 0xE3 at the end comes back as U+00E3, which ScriptOf() counts as Other.
    if (length == 1 || at + length > text.size()) return lead;
    // Shifting by the length leaves just the payload bits of the lead byte: 0x1F for two bytes,
    // 0x0F for three, 0x07 for four.
    char32_t point = lead & (0x7Fu >> length);
    // Each further byte adds six bits. For "の", the bytes E3 81 AE, the lead gives 0x3, the next
    // byte makes it 0xC1 and the last 0x306E. The continuation bytes are not verified, so a
    // malformed sequence yields some code point and at worst a different spacing, not a failure.
    for (std::size_t k = 1; k < length; ++k) point = (point << 6) | (byte(at + k) & 0x3Fu);
    return point;
}

// The emptiness test comes first because CodePointAt() reads the byte at its position without
// checking that there is one.
Script FirstScript(std::string_view text) { return text.empty() ? Script::Other : ScriptOf(CodePointAt(text, 0)); }

// Finds the last character by stepping back from the last byte over continuation bytes, those of
// the form 10xxxxxx, to the byte that starts the sequence. For "の" it passes AE and 81 and stops
// at E3. It also stops at the first byte, so a text of nothing but continuation bytes cannot take
// it below zero.
Script LastScript(std::string_view text) {
    if (text.empty()) return Script::Other;
    // Needs a text that is not empty: with a size of 0 the subtraction would wrap round to the
    // largest size_t.
    std::size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return ScriptOf(CodePointAt(text, at));
}

// Whether a space goes between the two sides where a phrase meets the message round it in
// Japanese: between Japanese and half-width letters, never between Japanese characters or beside
// full-width punctuation; elsewhere the message's own spacing (spaced).
bool SpaceBetween(Script left, Script right, bool spaced) {
    // Takes both Japanese classes together; only the test for half-width neighbours below has to
    // tell letters from punctuation.
    const auto japanese = [](Script s) { return s == Script::Japanese || s == Script::JapanesePunctuation; };
    // Japanese is written without blanks between words, so "ヘッダー" before "の途中で" joins up even
    // where the message has a space for a plain text.
    if (japanese(left) && japanese(right)) return false;
    // Holds whether or not the message has a space there, so the blank is added when it is
    // missing: "要素 3/10" and "の名前" are parted by one.
    if ((left == Script::Japanese && right == Script::HalfWidth) ||
        (left == Script::HalfWidth && right == Script::Japanese))
        return true;
    // Reached with Japanese on one side only and no letter pair as above: punctuation beside
    // half-width text, as in "：Windows", or either Japanese class beside a character of class
    // Other, such as an arrow. Such a seam gets no blank, even if the message has one.
    if (japanese(left) || japanese(right)) return false;
    // Neither side is Japanese here, so there is no rule to apply and the translator's spacing
    // decides.
    return spaced;
}

// The number in 1-based place n of the arguments, as a place "{n" at text[at] gives it: 0 when
// text[at] begins no place.
std::size_t PlaceAt(std::string_view text, std::size_t at) {
    // The caller must pass a position inside the text. The length test ensures that the digit and
    // the character after it can be read, which lets Fill() look at text[i + 2] without a test of
    // its own. What that character is, "}" or ":" or something else, is not judged here. Just one
    // digit from 1 to 9 is read, so a message can have at most nine arguments; in "{10}" the
    // number found is 1, and Fill() then copies the braces as text because "0" follows.
    if (text[at] != '{' || at + 2 >= text.size() || text[at + 1] < '1' || text[at + 1] > '9') return 0;
    return static_cast<std::size_t>(text[at + 1] - '0');
}

// Copies the wording to the result and replaces its places on the way. Only the wording is
// scanned, never an argument once it is filled in, so a file name that contains "{2}" comes out as
// it is. Whatever is not a well-formed place is copied byte by byte, which is harmless to UTF-8,
// because the byte "{" cannot occur inside a longer sequence. In every branch i is left on the
// last byte dealt with, and the loop's own step moves past it.
std::string Fill(std::string_view text, std::span<const Filling> arguments, Language language) {
    std::string out;
    // A first estimate only: the arguments may make the result longer, and the string then grows
    // by itself.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t n = PlaceAt(text, i);
        // Also taken for a number that has no argument. Just the "{" is copied in this round and
        // the rest follows as ordinary text, so a message given two arguments shows "{3}"
        // literally instead of reading past the end of the span.
        if (n == 0 || n > arguments.size()) {
            out += text[i];
            continue;
        }
        // Place numbers start at 1, the span at 0; the test above has ruled out n = 0.
        const Filling& argument = arguments[n - 1];
        // "{n:one|many}": the form for the number in argument n.
        if (text[i + 2] == ':') {
            // The search runs on to the end of the wording, not just to the next brace, so each
            // such form needs its own bar. In "{1:file|files}" at i = 0 the bar is found at 7 and
            // the closing brace at 13.
            const std::size_t bar = text.find('|', i + 3);
            // A missing bar is passed on as npos, so that the one test below catches both a
            // missing bar and a missing brace after it.
            const std::size_t close = bar == std::string_view::npos ? bar : text.find('}', bar);
            if (close == std::string_view::npos) {
                out += text[i];
                continue;
            }
            // Compares the argument's text, not a number: "1" takes the first form, while "0", "2"
            // and "01" take the second. With the positions 7 and 13 above, the first form is the 4
            // bytes from 3, "file", and the second the 5 bytes from 8, "files". The chosen form is
            // copied as it stands, so a place written inside it would not be filled.
            out += argument.text == "1" ? text.substr(i + 3, bar - i - 3) : text.substr(bar + 1, close - bar - 1);
            // On the closing brace, so that the unchosen form is skipped as well; the loop goes on
            // behind it.
            i = close;
            continue;
        }
        // A place number followed by anything but ":" or "}" is no place after all; its "{" is
        // copied and the scan continues with the digit.
        if (text[i + 2] != '}') {
            out += text[i];
            continue;
        }
        // Spaces are fitted only for phrases of the catalogue in Japanese. A path, a number or
        // another plain text keeps the spacing of the message, whatever it begins or ends with. An
        // empty phrase has no first or last character to go by, so it is left out too.
        const bool fitted = language == Language::Japanese && argument.phrase && !argument.text.empty();
        if (fitted) {  // the side before the phrase
            // Looks at what has been written so far, not at the wording, because the text before
            // this place may come from an earlier argument. In "{1} {2}" the space has already
            // been copied, and the character before it is the last one of argument 1.
            const bool spaced = !out.empty() && out.back() == ' ';
            // Leaves out the one trailing space to find the character that really adjoins the
            // phrase. This is a view into out, so it must not be used once out has been changed
            // below.
            const std::string_view before = spaced ? std::string_view(out).substr(0, out.size() - 1) : out;
            // At the very start of the message there is no neighbour, and nothing is added or
            // removed.
            if (!before.empty()) {
                const bool space = SpaceBetween(LastScript(before), FirstScript(argument.text), spaced);
                // Only one space is ever taken away, the one that the view above left out.
                if (spaced && !space) out.pop_back();
                // When RunEntry, worded as "3 番目のファイル（a.jws）", is filled into "先に{2}から", the
                // half-width 3 follows the Japanese "に", and the result reads "先に 3 番目の…" although
                // the message has no space there.
                if (!spaced && space) out += ' ';
            }
        }
        // Both kinds of argument are added here, after the seam before them is settled and before
        // the one behind them is looked at.
        out += argument.text;
        // From "{" to "}"; the positions i + 1 and beyond now lie behind the place.
        i += 2;
        // The text behind the phrase is not in out yet, so this side is judged from the wording.
        // Where another place follows directly, the seam is left to that place, whose own argument
        // is not looked at here.
        if (fitted && i + 1 < text.size() && PlaceAt(text, i + 1) == 0) {  // the side after it
            const bool spaced = text[i + 1] == ' ';
            // Starts behind the single space, if there is one, at the character that will adjoin
            // the phrase.
            const std::string_view after = text.substr(spaced ? i + 2 : i + 1);
            // With nothing behind the space there is no seam to fit. If a place follows the space,
            // the space is kept and copied in the next round; a phrase filled in there then judges
            // it from its own side, while a plain text leaves it alone.
            if (!after.empty() && PlaceAt(after, 0) == 0) {
                // For "{1} の順序は…" the left side is the end of the phrase: "図形" gives no blank,
                // "ブロック定義 4" gives one because it ends in a half-width digit.
                const bool space = SpaceBetween(LastScript(argument.text), FirstScript(after), spaced);
                // Steps onto the space in the wording, so that the loop's own increment passes
                // over it and it is never copied. This is how "図形" and "の順序" become "図形の順序".
                if (spaced && !space) ++i;
                // Written now, ahead of the text it stands before, which the next rounds copy
                // unchanged.
                if (!spaced && space) out += ' ';
            }
        }
    }
    return out;
}

}  // namespace

// For arguments that are finished texts: names, numbers or words already put into the language.
// They are all marked as plain, so in Japanese the spacing of the message stays as written. To
// have the spaces fitted round an argument taken from the catalogue, build a Phrase and use Text()
// instead.
std::string Message(Language language, MessageId id, std::initializer_list<std::string_view> arguments) {
    std::vector<Filling> fillings;
    fillings.reserve(arguments.size());
    // Takes views only. The caller's strings outlive this call, and Fill() returns a string of its
    // own, so the result does not depend on them afterwards.
    for (const std::string_view argument : arguments) fillings.push_back({argument});
    return Fill(Wording(language, id), fillings, language);
}

// Words a phrase from the inside out: each argument is worded by a call of this function in the
// same language, then the results are filled into the phrase's own wording. A FileEndsInside
// holding PlaceNameOf holding PlaceEntity with 3 and 10 becomes "the file ends inside the name of
// entity 3 of 10". In Japanese the steps are "要素 3/10", "要素 3/10 の名前" and "要素 3/10
// の名前の途中でファイルが終わっています": the first seam keeps its blank, the second loses it.
std::string Text(Language language, const Phrase& phrase) {
    // Ends the recursion. The text is returned without going through Fill(), so braces in it have
    // no meaning, and it is the same in both languages.
    if (phrase.IsPlain()) return phrase.text;
    // Owns the worded arguments while the fillings point at them, so it has to stay alive and
    // unchanged until Fill() has returned.
    std::vector<std::string> said;
    said.reserve(phrase.arguments.size());
    for (const Phrase& argument : phrase.arguments) said.push_back(Text(language, argument));
    std::vector<Filling> fillings;
    fillings.reserve(said.size());
    // A loop of its own, run once all the strings are in place: a short string may keep its
    // characters inside the string object, so a view taken before the vector moved its elements
    // would be left dangling. Only arguments that are catalogue phrases are marked for fitting;
    // plain ones, such as a path or a count, keep the message's spaces.
    for (std::size_t k = 0; k < said.size(); ++k) fillings.push_back({said[k], !phrase.arguments[k].IsPlain()});
    // The arguments are finished strings by now, spaces inside them included, so this call settles
    // only the seams of this level.
    return Fill(Wording(language, phrase.id), fillings, language);
}

}  // namespace morvane
