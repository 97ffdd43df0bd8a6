/*
 * Shows either a figure or a centred message with an optional detail in a frame. Show takes a new
 * view and either holds a loading view back on a timer or hands it to ShowNow, which makes it the
 * shown one and asks for a repaint. paintEvent draws from that view: the message when there is no
 * drawing, otherwise the figure from a cached image, with any note along the bottom edge. The
 * cache is rebuilt when the drawing or the pixel size changes.
 */
#include "qt/preview_pane.h"

#include <QPainter>
#include <algorithm>
#include <utility>

#include "drawing_qt/figure_painter.h"
#include "qt/native_text.h"
#include "qt/window_style.h"

namespace morvane {

PreviewPane::PreviewPane(QWidget* parent) : QFrame(parent) {
    // Framed as the file list is, on the pane's own white.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    PaintBackground(*this, QtColour(kPreviewBackground));
    loadingDelay_.setSingleShot(true);
    loadingDelay_.setInterval(kPreviewLoadingDelayMs);
    connect(&loadingDelay_, &QTimer::timeout, this, [this] { ShowNow(waiting_); });
}

void PreviewPane::Show(const PreviewView& view) {
    // A quick preview replaces what was shown (the last figure, the hint) without a flash of the
    // loading text.
    if (view.state == PreviewState::Loading && shown_.state != PreviewState::Loading) {
        // Starting a running timer begins its delay anew, so of several loading views in a row the
        // last one counts. A finished view that arrives first stops the timer in ShowNow, and the
        // loading text never appears.
        waiting_ = view;
        loadingDelay_.start();
        return;
    }
    ShowNow(view);
}

// Takes the view by value because the timer passes waiting_ itself, which is reset here before the
// view is moved into shown_.
void PreviewPane::ShowNow(PreviewView view) {
    loadingDelay_.stop();
    waiting_ = {};
    if (view.drawing != shown_.drawing) image_ = QImage();
    shown_ = std::move(view);
    update();
}

const QImage& PreviewPane::FigureImage(const QRect& area) {
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels: an area of 200 by 100 at a ratio of 1.5 gives 300 by 150. With the
    // ratio set on the image, painting still uses the area's own units.
    const QSize pixels = (QSizeF(area.size()) * ratio).toSize();
    if (!image_.isNull() && image_.size() == pixels) return image_;
    image_ = QImage(pixels, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    image_.fill(QtColour(kPreviewBackground));
    QPainter painter(&image_);
    FigurePaintOptions options;
    options.margin = kPreviewMargin;
    PaintFigure(painter, *shown_.drawing, QRectF(0, 0, area.width(), area.height()), options);
    return image_;
}

void PreviewPane::PaintMessage(QPainter& painter, const QRect& area) const {
    const int margin = kPreviewMargin;
    const QRect room = area.adjusted(margin, margin, -margin, -margin);
    const QFont font = GothicFont(kWindowFontPixels);
    const QFont small = GothicFont(kPreviewSmallFontPixels);
    const int flags = Qt::AlignHCenter | Qt::TextWordWrap;
    const QString message = Utf8Text(shown_.message);
    const QString detail = ToQString(shown_.detail);  // may hold a path, in its own bytes
    // The message and its detail as one block in the middle of the pane.
    const QRect messageBox = QFontMetrics(font).boundingRect(room, flags, message);
    const QRect detailBox = detail.isEmpty() ? QRect() : QFontMetrics(small).boundingRect(room, flags, detail);
    const int gap = detail.isEmpty() ? 0 : margin;
    int top = room.top() + (room.height() - messageBox.height() - gap - detailBox.height()) / 2;
    // Text taller than the room would get a negative offset; it starts at the top instead, so its
    // beginning stays visible.
    top = std::max(top, room.top());
    painter.setFont(font);
    painter.setPen(QtColour(shown_.state == PreviewState::Unreadable ? kFailedEntryText : kListHintText));
    painter.drawText(QRect(room.left(), top, room.width(), messageBox.height()), flags, message);
    if (detail.isEmpty()) return;
    painter.setFont(small);
    painter.setPen(QtColour(kListHintText));
    painter.drawText(QRect(room.left(), top + messageBox.height() + gap, room.width(), room.bottom() - top), flags,
                     detail);
}

void PreviewPane::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.fillRect(area, QtColour(kPreviewBackground));
    if (!shown_.drawing) {
        PaintMessage(painter, area);
        return;
    }
    painter.drawImage(area.topLeft(), FigureImage(area));
    if (shown_.note.empty()) return;
    const QFont small = GothicFont(kPreviewSmallFontPixels);
    painter.setFont(small);
    painter.setPen(QtColour(kListHintText));
    const int height = QFontMetrics(small).height();
    painter.drawText(QRect(area.left() + 4, area.bottom() - height - 2, area.width() - 8, height),
                     Qt::AlignLeft | Qt::AlignVCenter, Utf8Text(shown_.note));
}

}  // namespace morvane
