#pragma once
// The main window's preview pane: what it shows of the selected list entry (PreviewView, decided
// by MainWindowLogic and only painted by the toolkits), and how a figure file becomes a preview
// away from the window's thread, so that selecting a large figure never stops the window.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "common/messages.h"
#include "drawing/figure_drawing.h"
#include "run/figure_preview.h"

namespace morvane {

enum class PreviewState : std::uint8_t {
    Nothing,     // no entry selected: a hint
    Loading,     // the selected file is being read and drawn
    Figure,      // its drawing
    Empty,       // a figure with nothing to draw
    Unreadable,  // no figure: why
};

// What the pane shows. With a drawing (state Figure) the pane paints it fitted to itself, and the
// note, if any, in a line at its foot; otherwise the message centred, in the failure colour for an
// unreadable file, the detail in smaller words under it.
struct PreviewView {
    PreviewState state = PreviewState::Nothing;
    std::shared_ptr<const FigureDrawing> drawing{};
    std::string message{};
    std::string detail{};
    std::string note{};
    // The entry's path, the one the view is of (empty for Nothing).
    std::string path{};
};

// The preview's bound on work: what a window can paint in a moment (a larger figure shows its
// beginning in file order, with a note that says so).
inline constexpr DrawingLimits kPreviewLimits{.maxSteps = 100000};

// A figure file read and drawn for the pane; the read's failure when there is no drawing.
struct FigurePreview {
    std::shared_ptr<const FigureDrawing> drawing;
    FigurePreviewRead read;
};

// Reads the file (run/figure_preview.h) and draws it within limits. Never throws.
FigurePreview MakeFigurePreview(const std::filesystem::path& path, const DrawingLimits& limits = kPreviewLimits);

// The views of the pane's states, their texts in the language.
PreviewView NothingSelectedView(Language language);
PreviewView LoadingView(const std::string& path, Language language);
PreviewView ViewOf(const std::string& path, const FigurePreview& preview, Language language);

// Where previews are made. The window's logic asks for one at a time; whoever makes them hands
// each to done, from any thread.
class PreviewMaker {
public:
    using Done = std::function<void(FigurePreview)>;
    virtual ~PreviewMaker() = default;
    // Makes the preview of the file and hands it to done. A request still waiting when the next
    // one comes may be dropped without a call: only the latest is wanted.
    virtual void Request(std::filesystem::path file, Done done) = 0;
    // Drops a waiting request and returns once no preview is being made, so that no file is open
    // for a preview from then on until the next request (a run may replace the files).
    virtual void StopAndWait() = 0;
};

// Makes previews on a thread of its own, started at the first request and joined when the maker
// goes (after the preview under way, whose work is bounded).
class BackgroundPreviewMaker final : public PreviewMaker {
public:
    using Make = std::function<FigurePreview(const std::filesystem::path&)>;
    explicit BackgroundPreviewMaker(Make make = [](const std::filesystem::path& file) {
        return MakeFigurePreview(file);
    });
    ~BackgroundPreviewMaker() override;
    BackgroundPreviewMaker(const BackgroundPreviewMaker&) = delete;
    BackgroundPreviewMaker& operator=(const BackgroundPreviewMaker&) = delete;

    void Request(std::filesystem::path file, Done done) override;
    void StopAndWait() override;

private:
    struct Job {
        std::filesystem::path file;
        Done done;
    };
    void Work(const std::stop_token& stop);

    Make make_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::optional<Job> waiting_;
    bool busy_ = false;
    std::jthread thread_;  // last: joined before the members it uses go
};

}  // namespace morvane
