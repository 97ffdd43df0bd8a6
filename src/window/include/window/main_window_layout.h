#pragma once
// How the two windows look, apart from any toolkit: captions, places, sizes, fonts and colours,
// in one table that every window implementation (Qt, Win32) builds its controls from. Places and
// sizes are pixels at 96 dpi; captions are UTF-8, "&" marking the access key. The fixed captions
// read the same in every language; the few the window adds of its own are messages, said in the
// window's language.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/messages.h"

#include "run/destination.h"
#include "run/settings_file.h"

namespace morvane {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const Rect&) const = default;
};

inline constexpr std::string_view kApplicationTitle = "Morvane 図形に曲線属性追加";
inline constexpr std::string_view kMainWindowCaption = "Morvane 図形に曲線属性追加 Ver.1.01";
inline constexpr std::string_view kProgressWindowCaption = "変換処理";

// The windows' font: a Japanese Gothic face ("ＭＳ ゴシック"; each toolkit knows the faces that
// stand in for it where it is missing), 13 pixels high unless a control says otherwise.
inline constexpr std::string_view kWindowFontFace = "ＭＳ ゴシック";
inline constexpr int kWindowFontPixels = 13;

inline constexpr Rgb kMainWindowBackground{189, 216, 244};
inline constexpr Rgb kMainStatusBarBackground{166, 202, 240};   // sky blue
inline constexpr Rgb kProgressWindowBackground{192, 220, 192};  // money green, the list too
inline constexpr Rgb kProgressStatusBarBackground{145, 193, 145};

// The confirmation box's two buttons.
inline constexpr std::string_view kYesCaption = "はい(&Y)";
inline constexpr std::string_view kNoCaption = "いいえ(&N)";

// The main window's controls, in the order they are created (which is also the tab order).
enum class MainControl : std::uint8_t {
    DestinationGroup,
    DesktopChoice,
    DocumentsChoice,
    SourceFolderChoice,
    TypedFolderChoice,
    FolderEdit,
    BrowseButton,
    ListLabel,
    FileList,
    AddButton,
    RemoveButton,
    ConvertButton,
    CloseButton,
    StatusBar,
    PreviewLabel,
    PreviewPane,
};

// Preview: a pane the window paints itself (the selected entry's figure, figure_preview.h).
enum class ControlKind : std::uint8_t { Group, Choice, Edit, Button, Label, List, StatusBar, Preview };

struct ControlLayout {
    MainControl control;
    ControlKind kind;
    std::string_view name;     // the control's object name, stable for tests and accessibility
    std::string_view caption;  // the fixed caption; empty for controls without one
    Rect place;                // within the destination group for the controls inGroup
    bool inGroup = false;
    int fontPixels = kWindowFontPixels;
    MessageId ownCaption = MessageId::Count;  // instead of a fixed caption: the window's own
};

// The classic 436 x 300 layout of the controls, with the preview pane to their right; the
// status bar runs under both.
inline constexpr std::array<ControlLayout, 16> kMainWindowControls = {{
    {MainControl::DestinationGroup, ControlKind::Group, "destinationGroup", "保存先(&S)", {0, 0, 433, 65}},
    {MainControl::DesktopChoice, ControlKind::Choice, "desktopChoice", "デスクトップ", {8, 16, 113, 17}, true},
    {MainControl::DocumentsChoice,
     ControlKind::Choice,
     "documentsChoice",
     "マイドキュメント",
     {120, 16, 137, 17},
     true},
    {MainControl::SourceFolderChoice,
     ControlKind::Choice,
     "sourceFolderChoice",
     "元ファイルのフォルダ",
     {256, 16, 169, 17},
     true},
    {MainControl::TypedFolderChoice, ControlKind::Choice, "typedFolderChoice", "指定フォルダ", {8, 40, 113, 17}, true},
    {MainControl::FolderEdit, ControlKind::Edit, "folderEdit", "", {120, 36, 273, 21}, true},
    {MainControl::BrowseButton, ControlKind::Button, "browseButton", "参照", {392, 36, 35, 22}, true, 11},
    {MainControl::ListLabel, ControlKind::Label, "fileListLabel", "変換元ファイル一覧", {8, 72, 117, 13}},
    {MainControl::FileList, ControlKind::List, "fileList", "", {0, 88, 393, 161}},
    {MainControl::AddButton, ControlKind::Button, "addButton", "追加", {392, 88, 43, 25}},
    {MainControl::RemoveButton, ControlKind::Button, "removeButton", "削除", {392, 120, 43, 25}},
    {MainControl::ConvertButton, ControlKind::Button, "convertButton", "変換(&R)", {144, 248, 145, 33}, false, 16},
    {MainControl::CloseButton, ControlKind::Button, "closeButton", "閉じる(&X)", {344, 252, 91, 25}},
    {MainControl::StatusBar, ControlKind::StatusBar, "statusBar", "", {0, 281, 684, 19}},
    {MainControl::PreviewLabel,
     ControlKind::Label,
     "previewLabel",
     "",
     {448, 0, 232, 13},
     false,
     kWindowFontPixels,
     MessageId::PreviewCaption},
    {MainControl::PreviewPane, ControlKind::Preview, "previewPane", "", {440, 16, 240, 261}},
}};

// The main window's fixed client area: the classic 436 x 300 and the preview pane beside it.
inline constexpr std::int32_t kMainClientWidth = 684;
inline constexpr std::int32_t kMainClientHeight = 300;

constexpr const ControlLayout& LayoutOf(MainControl control) {
    return kMainWindowControls[static_cast<std::size_t>(control)];
}

// The caption a control shows: its fixed one, or its own in the language.
inline std::string CaptionOf(const ControlLayout& control, Language language) {
    if (control.ownCaption != MessageId::Count) return Message(language, control.ownCaption);
    return std::string(control.caption);
}

// The choice control of each destination, in the window's order.
constexpr MainControl ChoiceControlOf(Destination destination) {
    switch (destination) {
        case Destination::Desktop: return MainControl::DesktopChoice;
        case Destination::Documents: return MainControl::DocumentsChoice;
        case Destination::SourceFolder: return MainControl::SourceFolderChoice;
        case Destination::TypedFolder: break;
    }
    return MainControl::TypedFolderChoice;
}

// The file list after a run: a failed entry's text, and the hint painted in the empty list.
inline constexpr Rgb kFailedEntryText{204, 0, 0};
inline constexpr Rgb kListHintText{128, 128, 128};

// The preview pane: a white ground framed as the list is; its hint, the loading text and a
// partial drawing's note in the hint's grey, why a file shows no figure in the failed entry's red
// (its detail in grey, in the small font). The figure keeps this margin inside the pane, at 96 dpi.
inline constexpr Rgb kPreviewBackground{255, 255, 255};
inline constexpr int kPreviewMargin = 8;
inline constexpr int kPreviewSmallFontPixels = 11;
// The pane keeps showing what it showed for this long before it says that a file is being read,
// so that a quick preview replaces the last one without a flash of the loading text.
inline constexpr int kPreviewLoadingDelayMs = 150;

// The main window has a fixed client size (kMainClientWidth x kMainClientHeight) and stands at the
// left and top of kDefaultMainWindowBounds until the settings move it; the progress window
// (kDefaultProgressWindowBounds) can be resized, its list filling the client area above a strip
// with the stop button at its right end (its caption MessageId::ProgressStopCaption), over a
// status bar that never shows a text.
inline constexpr std::string_view kProgressListName = "progressList";
inline constexpr std::string_view kProgressStopButtonName = "stopButton";
inline constexpr std::string_view kProgressStatusBarName = "progressStatusBar";
inline constexpr std::int32_t kProgressStopButtonWidth = 75;
inline constexpr std::int32_t kProgressStopButtonHeight = 23;
inline constexpr std::int32_t kProgressStripMargin = 4;  // round the stop button
inline constexpr std::int32_t kProgressStatusBarHeight = 19;

struct ProgressPlaces {
    Rect list;
    Rect stopButton;
    Rect statusBar;
};

// The progress window's controls in a client area of width × height pixels; scale takes a 96-dpi
// length to the window's pixels. A client area too low for them all shortens the list first.
template <class Scale>
constexpr ProgressPlaces PlaceProgressControls(std::int32_t width, std::int32_t height, Scale scale) {
    const std::int32_t bar = scale(kProgressStatusBarHeight);
    const std::int32_t margin = scale(kProgressStripMargin);
    const std::int32_t buttonWidth = scale(kProgressStopButtonWidth);
    const std::int32_t buttonHeight = scale(kProgressStopButtonHeight);
    const std::int32_t strip = buttonHeight + 2 * margin;
    const std::int32_t listHeight = height > bar + strip ? height - bar - strip : 0;
    const std::int32_t buttonLeft = width > buttonWidth + margin ? width - buttonWidth - margin : 0;
    return {{0, 0, width, listHeight},
            {buttonLeft, listHeight + margin, buttonWidth, buttonHeight},
            {0, listHeight + strip, width, bar}};
}

}  // namespace morvane
