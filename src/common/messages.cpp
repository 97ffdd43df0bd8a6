#include "common/messages.h"

#include <array>
#include <cstddef>

#include <span>
#include <vector>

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
    {MessageId::OutcomeListedTwice, "skipped: {1}", "対象外：{1}"},
    {MessageId::OutcomeFailed, "failed: {1}", "失敗：{1}"},
    {MessageId::FailureBoxCaption, "Conversion result", "変換結果"},
    {MessageId::FailureBoxHeading, "{1} files could not be converted.", "{1} 個のファイルを変換できませんでした。"},
    {MessageId::FailureBoxLine, "{1}: {2}", "{1}：{2}"},
    {MessageId::FailureBoxMore, "and {1} more", "ほか {1} 件"},
    {MessageId::ReasonAtOffset, "{1} at offset {2}", "{1}（オフセット {2}）"},
    {MessageId::CannotOpenBecause, "cannot open: {1}", "開けません：{1}"},
    {MessageId::CannotReadBecause, "cannot read: {1}", "読めません：{1}"},
    {MessageId::CannotOpenIsFolder, "cannot open: is a folder", "開けません：フォルダです"},
    {MessageId::CannotOpenIsKind, "cannot open: is {1}, not a file", "開けません：{1}で、ファイルではありません"},
    {MessageId::CannotOpenChanged, "cannot open: the file changed while it was opened",
     "開けません：開く間にファイルが変わりました"},
    {MessageId::CannotReadSizeUnknown, "cannot read: size unknown", "読めません：大きさがわかりません"},
    {MessageId::FileDoesNotFitMemory, "cannot read: the file does not fit in memory",
     "読めません：ファイルがメモリに収まりません"},
    {MessageId::FileEndsInside, "file ends inside {1}", "{1} の途中でファイルが終わっています"},
    {MessageId::ReadErrorInside, "read error inside {1}", "{1} の途中で読み取りエラーが起きました"},
    {MessageId::PlaceHeader, "the header", "ヘッダ"},
    {MessageId::PlaceEntityCount, "the entity count", "要素数"},
    {MessageId::PlaceBlockDefinitionCount, "the block definition count", "ブロック定義数"},
    {MessageId::PlaceClassTagOf, "the class tag of {1}", "{1} のクラスタグ"},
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
    {MessageId::CountCannotFit, "{1} cannot fit in the {2} bytes left", "{1}は残りの {2} バイトに収まりません"},
    {MessageId::FigureTooLargeForMemory,
     "the figure would take {1} of memory, more than the {2} allowed for a file of {3} (its objects take far more room "
     "in memory than in the file)",
     "図形に {1} のメモリが要り、{3} のファイルに許される {2} "
     "を超えます（要素がファイルでよりもはるかに多くの場所をメモリに取ります）"},
    {MessageId::JwkEndsInsideHeaderBlock, "file ends inside header block {1}",
     "ヘッダブロック {1} の途中でファイルが終わっています"},
    {MessageId::JwkScaleOutOfRange, "scale field is beyond the range of a single",
     "縮尺の欄が単精度の範囲を超えています"},
    {MessageId::JwkEndsInsideRecord, "file ends inside a record", "レコードの途中でファイルが終わっています"},
    {MessageId::JwkRecordLine, "line", "線"},
    {MessageId::JwkRecordArc, "arc", "円弧"},
    {MessageId::JwkRecordPoint, "point", "点"},
    {MessageId::JwkRecordText, "text", "文字"},
    {MessageId::JwkCountNegative, "{1} count {2} is negative", "{1}の数 {2} が負の数です"},
    {MessageId::JwkRecordsNeedMore, "{1} {2} records need {3} bytes, the file holds {4} more",
     "{1} 個の{2}のレコードに {3} バイト要りますが、ファイルには残り {4} バイトしかありません"},
    {MessageId::JwkTextPoolTooLarge, "text pool of {1} bytes, the file holds {2} more",
     "文字領域の {1} バイトに対し、ファイルには残り {2} バイトしかありません"},
    {MessageId::NoMemoryForFigure, "not enough memory for the figure", "図形のためのメモリが足りません"},
    {MessageId::NoMemoryForTranslation, "not enough memory for the translated figure",
     "変換した図形のためのメモリが足りません"},
    {MessageId::CoordinateBeyondSingle, "a coordinate divided by the scale is beyond the range of a single",
     "縮尺で割った座標が単精度の範囲を超えています"},
    {MessageId::TextNumberBeyondDouble, "text {1} holds a number beyond the range of a double",
     "文字 {1} に倍精度の範囲を超える数があります"},
    {MessageId::PlaceTheFigure, "the figure", "図形"},
    {MessageId::PlaceDefinitionNumber, "block definition {1}", "ブロック定義 {1}"},
    {MessageId::OrderEntryNamesNothing, "order entry {1} of {2} names no element",
     "{2} の順序の {1} 番目が要素を指していません"},
    {MessageId::OrderCountDisagrees, "the order of {1} names {2} entities, its lists hold {3}",
     "{1} の順序は {2} 個の要素を指しますが、一覧には {3} 個あります"},
    {MessageId::TooManyEntitiesForCount, "{1} holds more entities than a count can say",
     "{1} の要素が数に表せる数を超えています"},
    {MessageId::TooFewLayerGroups, "the figure has {1} layer groups, 16 are needed",
     "図形のレイヤグループが {1} 個です（16 個必要です）"},
    {MessageId::TooManyBlockDefinitions, "the figure uses more block definitions than a count can say",
     "図形のブロック定義が数に表せる数を超えています"},
    {MessageId::TextTooLongForFormat, "a text is longer than 4294967295 bytes",
     "4294967295 バイトより長い文字があります"},
    {MessageId::OutputTookFewerBytes, "the output took fewer bytes than given",
     "出力が渡したバイトをすべては受け取りませんでした"},
    {MessageId::FileChangedWhileConverted, "the file changed while it was converted",
     "変換の間にファイルが変わりました"},
    {MessageId::NoFileToPutInPlace, "no file to put in its place", "置き換えるファイルがありません"},
    {MessageId::NameTakenMeanwhile, "a file took the name while the figure was converted; it was left as it is",
     "変換の間に同じ名前のファイルができました。そのファイルはそのままです"},
    {MessageId::NameTooLong, "the name is too long", "名前が長すぎます"},
    {MessageId::NoFreeTemporaryName, "no free temporary name", "一時ファイルの名前が空いていません"},
    {MessageId::CannotKeepPermissions, "cannot keep the file's permissions: {1}",
     "ファイルの許可属性を保てません：{1}"},
    {MessageId::CannotKeepDate, "cannot keep the file's date: {1}", "ファイルの日付を保てません：{1}"},
    {MessageId::CannotKeepAttributes, "cannot keep the file's attributes: {1}", "ファイルの属性を保てません：{1}"},
    {MessageId::KindMissing, "missing", "存在しないもの"},
    {MessageId::KindFile, "a file", "ファイル"},
    {MessageId::KindFolder, "a folder", "フォルダ"},
    {MessageId::KindLink, "a symbolic link", "シンボリックリンク"},
    {MessageId::KindNamedPipe, "a named pipe", "名前付きパイプ"},
    {MessageId::KindFifo, "a named pipe (FIFO)", "名前付きパイプ（FIFO）"},
    {MessageId::KindSocket, "a socket", "ソケット"},
    {MessageId::KindDevice, "a device", "デバイス"},
    {MessageId::SystemUnknownError, "unknown error", "不明なエラー"},
    {MessageId::SystemNoSuchFile, "No such file or directory", "ファイルまたはフォルダがありません"},
    {MessageId::SystemPermissionDenied, "Permission denied", "アクセス許可がありません"},
    {MessageId::SystemNotPermitted, "Operation not permitted", "操作が許可されていません"},
    {MessageId::SystemNoSpace, "No space left on device", "ディスクに空きがありません"},
    {MessageId::SystemQuotaExceeded, "Disk quota exceeded", "ディスクの割り当てを超えました"},
    {MessageId::SystemFileExists, "File exists", "ファイルがすでにあります"},
    {MessageId::SystemReadOnlyFileSystem, "Read-only file system", "読み取り専用のファイルシステムです"},
    {MessageId::SystemNameTooLong, "File name too long", "ファイル名が長すぎます"},
    {MessageId::SystemCrossDevice, "Invalid cross-device link", "別のデバイスにはリンクできません"},
    {MessageId::SystemTooManyLinks, "Too many links", "リンクが多すぎます"},
    {MessageId::SystemNotAFolder, "Not a directory", "フォルダではありません"},
    {MessageId::SystemIsAFolder, "Is a directory", "フォルダです"},
    {MessageId::SystemIoError, "Input/output error", "入出力エラーです"},
    {MessageId::SystemInUse, "the file is in use by another program", "ほかのプログラムがファイルを使用中です"},
    {MessageId::SystemWindowsError, "Windows error {1}", "Windows のエラー {1}"},
    {MessageId::NotAFigureExtension, "not a figure file (extension)", "図形ファイルではありません（拡張子）"},
    {MessageId::NotFound, "not found (no file or folder has this name)",
     "見つかりません（この名前のファイルもフォルダもありません）"},
    {MessageId::NoFileMatches, "no file or folder matches the wildcards",
     "ワイルドカードに合うファイルもフォルダもありません"},
    {MessageId::NotAJwsFigure, "not a Jww figure file (signature)", "Jww の図形ファイルではありません（識別子）"},
    {MessageId::NotAJwkFigure, "not a DOS Jw_cad figure file (signature)",
     "DOS 版 Jw_cad の図形ファイルではありません（識別子）"},
    {MessageId::NothingWritten, "{1}; nothing written", "{1}。何も書き込んでいません"},
    {MessageId::CannotTranslate, "cannot translate: {1}; nothing written",
     "変換できません：{1}。何も書き込んでいません"},
    {MessageId::UnexpectedErrorBecause, "unexpected error: {1}; nothing written",
     "予期しないエラーです：{1}。何も書き込んでいません"},
    {MessageId::UnexpectedError, "unexpected error; nothing written", "予期しないエラーです。何も書き込んでいません"},
    {MessageId::CannotWrite, "cannot write {1}: {2}; nothing written",
     "{1} に書き込めません：{2}。何も書き込んでいません"},
    {MessageId::CannotWritePreviousKept, "cannot write {1}: {2}; previous file kept",
     "{1} に書き込めません：{2}。前のファイルはそのままです"},
    {MessageId::IsKind, "is {1}", "{1}です"},
    {MessageId::FileIsReadOnly, "the file is read-only", "ファイルが読み取り専用です"},
    {MessageId::RunEntry, "entry {1} ({2})", "{1} 番目（{2}）"},
    {MessageId::SameFileAs, "the same file as {1}; not converted twice", "{1}と同じファイルです。二度は変換しません"},
    {MessageId::IsResultOf, "is this run's result for {1}; not converted again",
     "この実行で{1}から作った結果です。もう一度は変換しません"},
    {MessageId::TargetHoldsResultOf, "{1} holds this run's result for {2}; not replaced",
     "{1} はこの実行で{2}から作った結果です。置き換えません"},
    {MessageId::BackupNameUnseen, "cannot look at the backup name {1}: {2}; {3} not replaced",
     "バックアップの名前 {1} を調べられません：{2}。{3} は置き換えません"},
    {MessageId::BackupNameIsKind, "the backup name {1} is {2}; {3} not replaced",
     "バックアップの名前 {1} は{2}です。{3} は置き換えません"},
    {MessageId::BackupNameHoldsBackupOf, "the backup name {1} holds the backup this run made for {2}; {3} not replaced",
     "バックアップの名前 {1} にはこの実行で{2}のために残したバックアップがあります。{3} は置き換えません"},
    {MessageId::BackupNameHoldsResultOf, "the backup name {1} holds this run's result for {2}; {3} not replaced",
     "バックアップの名前 {1} はこの実行で{2}から作った結果です。{3} は置き換えません"},
    {MessageId::BackupReadOnly, "the backup {1} is read-only; {2} not replaced",
     "バックアップ {1} が読み取り専用です。{2} は置き換えません"},
    {MessageId::CannotKeepBackup, "could not keep a backup of {1} as {2}: {3}; {1} not replaced",
     "{1} のバックアップを {2} として残せません：{3}。{1} は置き換えません"},
    {MessageId::CannotReplaceKeptAlso, "cannot replace {1}: {2}; previous file kept, also as {3}",
     "{1} を置き換えられません：{2}。前のファイルはそのままで、{3} にも残っています"},
    {MessageId::FolderNameUnseen, "cannot look at the folder name {1}: {2}",
     "フォルダの名前 {1} を調べられません：{2}"},
    {MessageId::FolderNameIsKind, "the folder name {1} is {2}", "フォルダの名前 {1} は{2}です"},
    {MessageId::CannotMakeFolder, "cannot make the folder {1}: {2}", "フォルダ {1} を作れません：{2}"},
    {MessageId::UnstampedEntities, "{1} of {2} entities without curve attribute 1",
     "{2} 個の要素のうち {1} 個が曲線属性 1 ではありません"},
    {MessageId::DosFigureNotJwwYet, "a DOS Jw_cad figure file, not a Jww figure yet",
     "DOS 版 Jw_cad の図形ファイルで、まだ Jww の図形ではありません"},
    {MessageId::CliConverted, "converted {1} -> {2}", "変換 {1} → {2}"},
    {MessageId::CliConvertedKeptBackup, "converted {1} -> {2} (previous file kept as {3})",
     "変換 {1} → {2}（前のファイルは {3} に残しました）"},
    {MessageId::CliUnchanged, "unchanged {1} -> {2} (already holds the result)",
     "変更なし {1} → {2}（すでに結果と同じです）"},
    {MessageId::CliSkipped, "skipped {1}: {2}", "対象外 {1}：{2}"},
    {MessageId::CliFailed, "failed {1}: {2}", "失敗 {1}：{2}"},
    {MessageId::CliWouldConvert, "would convert {1} -> {2}", "変換予定 {1} → {2}"},
    {MessageId::CliWouldConvertKeepBackup, "would convert {1} -> {2} (would keep the old {2} as {3})",
     "変換予定 {1} → {2}（前の {2} は {3} に残します）"},
    {MessageId::CliWouldFail, "would fail {1}: {2}", "失敗予定 {1}：{2}"},
    {MessageId::CliStamped, "stamped {1}", "曲線属性済み {1}"},
    {MessageId::CliNotStamped, "not stamped {1}: {2}", "曲線属性なし {1}：{2}"},
    {MessageId::CliOneFile, "1 file", "1 個のファイル"},
    {MessageId::CliFiles, "{1} files", "{1} 個のファイル"},
    {MessageId::CliSummary, "{1}: {2} converted, {3} unchanged, {4} skipped, {5} failed",
     "{1}：変換 {2}、変更なし {3}、対象外 {4}、失敗 {5}"},
    {MessageId::CliDryRunSummary,
     "{1}: {2} would be converted, {3} unchanged, {4} skipped, {5} would fail; nothing written (dry run)",
     "{1}：変換予定 {2}、変更なし {3}、対象外 {4}、失敗予定 {5}（試しただけで、何も書き込んでいません）"},
    {MessageId::CliCheckSummary, "{1}: {2} stamped, {3} not stamped, {4} skipped, {5} failed",
     "{1}：曲線属性済み {2}、曲線属性なし {3}、対象外 {4}、失敗 {5}"},
    {MessageId::CliStopped, "{1}; stopped by Ctrl-C, {2} not started", "{1}。Ctrl-C で中止しました（未着手 {2}）"},
    {MessageId::CliUsageHint, "Run 'morvane-cli --help' for the usage.",
     "使い方は 'morvane-cli --help' で表示されます。"},
    {MessageId::CliUnknownOption, "unknown option {1}; put -- before file names that begin with -",
     "{1} というオプションはありません。- で始まるファイル名の前には -- を置いてください"},
    {MessageId::CliUnknownOptionNear, "unknown option {1}; did you mean {2}?",
     "{1} というオプションはありません。{2} のことですか？"},
    {MessageId::CliTakesNoValue, "{1} takes no value ({2})", "{1} には値を付けられません（{2}）"},
    {MessageId::CliGivenTwice, "{1} is given more than once; give it once",
     "{1} が 2 回以上指定されています。1 回だけ指定してください"},
    {MessageId::CliOnlyWith, "{1} works only with {2}; give {2} too", "{1} は {2} と一緒に指定してください"},
    {MessageId::CliFileRequired, "FILE is required", "FILE（図形ファイルかフォルダ）を指定してください"},
    {MessageId::CliNeedsValue, "{1} needs a value: {2}", "{1} のあとに {2} を指定してください"},
    {MessageId::CliExcludes, "{1} excludes {2}", "{1} と {2} は同時に指定できません"},
    {MessageId::CliFolderMissing, "{1}: Directory does not exist: {2}", "{1}：フォルダがありません：{2}"},
    {MessageId::CliFileMissing, "{1}: File does not exist: {2}", "{1}：ファイルがありません：{2}"},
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
    {MessageId::CliRecursiveNeedsFolder, "-r needs a folder among the arguments",
     "-r はフォルダを指定するときに使います"},
    {MessageId::CliJobsRange, "{1} needs a number from 1 to 32: {2}",
     "{1} には 1 から 32 までの数を指定してください：{2}"},
    {MessageId::CliCheckAndDryRun, "--check and -n read only; give one of them",
     "--check と -n はどちらか一方だけを指定してください"},
    {MessageId::CliPreviewOneFile, "--preview draws one FILE; give exactly one",
     "--preview で描けるのは図形ファイルひとつです。FILE をひとつだけ指定してください"},
    {MessageId::CliPreviewSize, "--size takes a whole number of pixels from {2} to {3}, not {1}",
     "--size には {2} から {3} までの画素数を指定してください（{1} は使えません）"},
    {MessageId::CliPreviewUnavailable, "--preview is not available in this build of morvane-cli",
     "この morvane-cli では --preview は使えません"},
    {MessageId::CliPreviewNotWritten, "no picture written: {1}: {2}", "図を書き込んでいません：{1}：{2}"},
    {MessageId::CliPicturesNotLoaded, "pictures are not available: cannot load {1}: {2}",
     "図は使えません：{1} を読み込めません：{2}"},
    {MessageId::CliPicturesOtherModule,
     "pictures are not available: {1} belongs to another version of Morvane (interface {2}, this morvane-cli "
     "needs {3})",
     "図は使えません：{1} は別の版の Morvane のものです（インターフェース {2}、この morvane-cli には {3} が必要です）"},
    {MessageId::CliHelp,
     "Gives every entity of Jw_cad figure files (.jws, .jwk) curve attribute 1.\n"
     "Results are Jww figure files: a.jws keeps its name, b.jwk becomes b.JWS. A file\n"
     "that is replaced is kept as NAME._JWS; one that holds its result already is\n"
     "left as it is.\n"
     "\n"
     "Usage: morvane-cli [-d DIR | --beside | --desktop | --documents] [-r]\n"
     "                   [-n | --check] [--json] [-q | -v] [-j N] [--settings FILE]\n"
     "                   [--files-from LIST [-0]] [--utf8] [--] FILE|FOLDER...\n"
     "       morvane-cli --preview OUT.png [--size N] [--] FILE\n"
     "\n"
     "Files and folders:\n"
     "  FILE               a figure file (.jws, .jwk, any case)\n"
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
     "Destination (without one, the one the desktop window saved; when it saved\n"
     "none, give one):\n"
     "  -d, --dir DIR      into DIR, an existing folder\n"
     "  --beside           beside each source (a .jws source replaces itself, after\n"
     "                     its backup)\n"
     "  --desktop          into the desktop folder\n"
     "  --documents        into the documents folder\n"
     "  --settings FILE    read the saved destination from FILE, not morvane.dat\n"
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
     "                     processor); the report and the files are those of -j 1\n"
     "\n"
     "A picture (converts nothing):\n"
     "  --preview OUT.png  write a picture of the one figure FILE as a PNG file\n"
     "                     OUT.png: the figure on white, as the file manager's\n"
     "                     thumbnails show it (a .jwk as it would be converted)\n"
     "  --size N           the picture's width and height, 1 to 4096 pixels\n"
     "                     (512 if not given)\n"
     "\n"
     "Report:\n"
     "  --json             one JSON document on standard output instead\n"
     "  -q, --quiet        print only the files skipped or failed\n"
     "  -v, --verbose      beside the progress bar, a line per converted file too\n"
     "  --utf8             write into files and pipes in UTF-8 (on Windows they get\n"
     "                     the console's code page without it, as cmd writes)\n"
     "  -h, --help         print this help and exit\n"
     "  --version          print the version and exit\n"
     "\n"
     "Files skipped or failed go to standard error, the progress and the summary to\n"
     "standard output.\n"
     "\n"
     "Exit status: 0 every file converted or unchanged (--check: every figure\n"
     "stamped), 1 some file skipped or failed (--check: some figure not stamped or\n"
     "unreadable), 2 usage error, 130 stopped by Ctrl-C (the files under way are\n"
     "finished first; a second Ctrl-C abandons them), 143 and 129 ended by SIGTERM\n"
     "and SIGHUP (the files under way abandoned, nothing of them left behind).\n"
     "--preview: 0 the picture written, 1 FILE unreadable or the picture not written\n"
     "(nothing is written then; a previous OUT.png stays as it was), 2 usage error.\n",
     "Jw_cad の図形ファイル（.jws、.jwk）のすべての要素を曲線属性 1 にします。\n"
     "結果は Jww の図形ファイルです。a.jws は名前のまま、b.jwk は b.JWS になります。\n"
     "置き換えるファイルは NAME._JWS として残し、すでに結果と同じファイルはその\n"
     "ままにします。\n"
     "\n"
     "使い方: morvane-cli [-d DIR | --beside | --desktop | --documents] [-r]\n"
     "                   [-n | --check] [--json] [-q | -v] [-j N] [--settings FILE]\n"
     "                   [--files-from LIST [-0]] [--utf8] [--] FILE|FOLDER...\n"
     "       morvane-cli --preview OUT.png [--size N] [--] FILE\n"
     "\n"
     "ファイルとフォルダ:\n"
     "  FILE               図形ファイル（.jws、.jwk。大文字小文字は問いません）\n"
     "  FOLDER             そのすぐ中の図形ファイル（名前の順）。NAME._JWS の\n"
     "                     バックアップとほかのファイルは飛ばします\n"
     "  -r, --recursive    サブフォルダの中の図形ファイルも（フォルダへのリンク\n"
     "                     はたどりません）。保存先のフォルダには元と同じフォル\n"
     "                     ダ構成で保存します\n"
     "  --files-from LIST  ファイル LIST の各行のパスも（- は標準入力。<(find ...)\n"
     "                     のようなパイプも読めます）\n"
     "  -0, --null         LIST のパスは NUL 区切りです（find -print0）\n"
     "  --                 これより後はすべてパスです（- で始まっていても）\n"
     "\n"
     "保存先（指定しなければ、デスクトップ版のウィンドウで保存した保存先。保存した\n"
     "保存先がなければ指定してください）:\n"
     "  -d, --dir DIR      フォルダ DIR（あるフォルダ）に\n"
     "  --beside           それぞれ元ファイルのフォルダに（.jws は、バックアップ\n"
     "                     のあと自身を置き換えます）\n"
     "  --desktop          デスクトップのフォルダに\n"
     "  --documents        ドキュメントのフォルダに\n"
     "  --settings FILE    保存先を morvane.dat ではなく FILE から読みます\n"
     "\n"
     "見るだけ:\n"
     "  -n, --dry-run      すべての図形を読んで確かめ、変換したらどうなるかを\n"
     "                     表示します。何も書き込みません\n"
     "  --check            何も書き込まず、曲線属性 1 でない要素が残っている図形\n"
     "                     （.jwk はすべて）と読めない図形を表示します\n"
     "\n"
     "処理:\n"
     "  -j, --jobs N       N 個のファイルを同時に変換します（1 から 32。既定は\n"
     "                     プロセッサの数）。表示と結果は -j 1 と同じです\n"
     "\n"
     "図（何も変換しません）:\n"
     "  --preview OUT.png  図形ファイル FILE ひとつの図を PNG ファイル OUT.png に\n"
     "                     書き込みます。白地に、ファイルマネージャのサムネイル\n"
     "                     と同じ図です（.jwk は変換したときの図）\n"
     "  --size N           図の幅と高さ。1 から 4096 画素（指定しなければ 512）\n"
     "\n"
     "表示:\n"
     "  --json             表示の代わりに JSON の文書ひとつを標準出力に\n"
     "  -q, --quiet        対象外と失敗のファイルだけを表示します\n"
     "  -v, --verbose      進み具合の棒に加えて、変換したファイルも一行ずつ\n"
     "  --utf8             ファイルやパイプへの出力を UTF-8 にします（Windows では\n"
     "                     指定しなければ、cmd と同じくコンソールのコード ページ）\n"
     "  -h, --help         この説明を表示して終わります\n"
     "  --version          版を表示して終わります\n"
     "\n"
     "対象外と失敗のファイルは標準エラー出力に、進み具合とまとめは標準出力に\n"
     "表示します。\n"
     "\n"
     "終了コード: 0 すべて変換したか変更なし（--check: すべて曲線属性 1）、\n"
     "1 対象外か失敗のファイルがある（--check: 曲線属性 1 でないか読めない図形が\n"
     "ある）、2 使い方の誤り、130 Ctrl-C で中止（処理中のファイルは終えます。\n"
     "もう一度 Ctrl-C で中断します）、143 と 129 SIGTERM と SIGHUP で終了（処理中\n"
     "のファイルは中断し、何も残しません）。--preview: 0 図を書き込んだ、1 FILE を\n"
     "読めないか図を書き込めない（そのときは何も書き込まず、前の OUT.png はその\n"
     "ままです）、2 使い方の誤り。\n"},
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
    {MessageId::PreviewCannotDraw, "cannot draw: {1}", "描けません：{1}"},
    {MessageId::PictureNotEncoded, "the picture could not be made into a PNG", "図を PNG にできませんでした"},
    {MessageId::PictureNoMemory, "not enough memory for the picture", "図のためのメモリが足りません"},
    {MessageId::PictureModuleFailed, "the picture module failed", "図のモジュールが失敗しました"},
}};

constexpr bool InIdOrder() {
    for (std::size_t i = 0; i < kMessages.size(); ++i) {
        if (static_cast<std::size_t>(kMessages[i].id) != i) return false;
    }
    return true;
}
static_assert(InIdOrder(), "kMessages must list every MessageId once, in the order of the enum");

}  // namespace

namespace {

std::string_view Wording(Language language, MessageId id) {
    const Entry& entry = kMessages[static_cast<std::size_t>(id)];
    return language == Language::Japanese ? entry.japanese : entry.english;
}

std::string Fill(std::string_view text, std::span<const std::string_view> arguments) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "{n}" with a single digit n from 1 to the number of arguments.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < arguments.size()) {
                out += arguments[n];
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::string Message(Language language, MessageId id, std::initializer_list<std::string_view> arguments) {
    return Fill(Wording(language, id), std::span<const std::string_view>(arguments.begin(), arguments.size()));
}

std::string Text(Language language, const Phrase& phrase) {
    if (phrase.IsPlain()) return phrase.text;
    std::vector<std::string> said;
    said.reserve(phrase.arguments.size());
    for (const Phrase& argument : phrase.arguments) said.push_back(Text(language, argument));
    const std::vector<std::string_view> views(said.begin(), said.end());
    return Fill(Wording(language, phrase.id), views);
}

}  // namespace morvane
