/*
 * Reads and draws a figure file, then turns the outcome into what the pane shows. A null drawing
 * marks failure throughout, and the read status then supplies the reason and detail. The
 * background maker runs this work on one thread with a single waiting slot; its mutex guards that
 * slot and the busy flag, and one condition variable signals changes to both.
 */
#include "window/figure_preview.h"

#include <exception>
#include <utility>

#include "jww/jws_figure.h"
#include "platform/platform.h"
#include "run/messages.h"

namespace morvane {
namespace {

// Why a file shows no figure, by the kind of failure; the reader's own words go in the detail.
MessageId ReasonOf(const FigurePreviewRead& read) {
    // Tested before the status code, so this reason wins whatever the code says.
    if (read.notAFigureFile) return MessageId::PreviewNotAFigureFile;
    switch (read.status.code) {
        case IoError::CannotOpen:
        case IoError::IsFolder:
        case IoError::NotRegularFile:
        case IoError::ReadError: return MessageId::PreviewCannotRead;
        case IoError::OutOfMemory:
        case IoError::FigureTooLarge: return MessageId::PreviewTooLarge;
        case IoError::CannotTranslate: return MessageId::PreviewCannotTranslate;
        default: return MessageId::PreviewDamaged;
    }
}

}  // namespace

FigurePreview MakeFigurePreview(const std::filesystem::path& path, const DrawingLimits& limits) {
    FigurePreview preview;
    try {
        JwsFigure figure;
        preview.read = ReadFigureForPreview(path, figure);
        if (preview.read.status) preview.drawing = std::make_shared<const FigureDrawing>(DrawFigure(figure, limits));
    } catch (const std::exception& e) {  // allocation: a figure that fits in memory, its drawing not
        preview.drawing.reset();
        // The read itself may have succeeded, so its status is replaced; otherwise ViewOf would
        // have no failure to explain the missing drawing.
        preview.read = {IoStatus::Thrown(e, platform::PathToStoredText(path), MessageId::PreviewCannotDraw)};
    }
    return preview;
}

PreviewView NothingSelectedView(Language language) {
    return {.state = PreviewState::Nothing, .message = Message(language, MessageId::PreviewNothingSelected)};
}

PreviewView LoadingView(const std::string& path, Language language) {
    return {.state = PreviewState::Loading, .message = Message(language, MessageId::PreviewLoading), .path = path};
}

PreviewView ViewOf(const std::string& path, const FigurePreview& preview, Language language) {
    if (!preview.drawing) {
        return {.state = PreviewState::Unreadable,
                .message = Message(language, ReasonOf(preview.read)),
                .detail = Text(language, preview.read.status.Described()),
                .path = path};
    }
    if (preview.drawing->primitives.empty())
        return {
            .state = PreviewState::Empty, .message = Message(language, MessageId::PreviewEmptyFigure), .path = path};
    return {.state = PreviewState::Figure,
            .drawing = preview.drawing,
            .note = preview.drawing->complete ? std::string() : Message(language, MessageId::PreviewPartial),
            .path = path};
}

BackgroundPreviewMaker::BackgroundPreviewMaker(Make make) : make_(std::move(make)) {}

BackgroundPreviewMaker::~BackgroundPreviewMaker() {
    if (!thread_.joinable()) return;
    // Wakes an idle worker through its stop token; join alone would wait for it forever.
    thread_.request_stop();
    thread_.join();
}

void BackgroundPreviewMaker::Request(std::filesystem::path file, Done done) {
    {
        const std::lock_guard lock(mutex_);
        // Overwrites a job not yet begun: with A being made and B waiting, a request for C drops
        // B, whose done is never called.
        waiting_ = Job{std::move(file), std::move(done)};
    }
    if (!thread_.joinable()) thread_ = std::jthread([this](const std::stop_token& stop) { Work(stop); });
    // The worker and StopAndWait wait on the same variable for different conditions, so waking
    // just one could wake the wrong one.
    changed_.notify_all();
}

void BackgroundPreviewMaker::StopAndWait() {
    std::unique_lock lock(mutex_);
    waiting_.reset();
    // The busy flag also covers the call to done, so a done that called StopAndWait on the worker
    // would wait for itself.
    changed_.wait(lock, [this] { return !busy_; });
}

void BackgroundPreviewMaker::Work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (changed_.wait(lock, stop, [this] { return waiting_.has_value(); })) {
        Job job = std::move(*waiting_);
        waiting_.reset();
        // Set under the same lock that empties the slot, so StopAndWait cannot find the slot empty
        // and the worker idle while a job is in hand.
        busy_ = true;
        // Released during the work so that Request can replace the waiting job without blocking
        // its caller.
        lock.unlock();
        try {
            job.done(make_(job.file));
        } catch (...) {  // memory ran out on the way back: this preview is lost, the next one is made
        }
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace morvane
