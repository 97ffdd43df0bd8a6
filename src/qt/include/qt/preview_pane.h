#pragma once
// The main window's preview pane in Qt: paints the view the window logic gives it (the selected
// entry's figure, fitted to the pane, or a text that says why there is none) and decides nothing
// itself. The figure is painted once into an image of the pane's size and kept, so that exposing
// the pane again costs a copy, whatever the figure.
#include <QFrame>
#include <QImage>
#include <QTimer>

#include "window/figure_preview.h"

namespace morvane {

class PreviewPane : public QFrame {
public:
    explicit PreviewPane(QWidget* parent);

    // From now on the pane shows view; a Loading view only after kPreviewLoadingDelayMs, the
    // previous view staying until then.
    void Show(const PreviewView& view);
    // The view painted now.
    const PreviewView& Shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowNow(PreviewView view);
    // The figure painted at the pane's size, made again when the size or the figure changed.
    const QImage& FigureImage(const QRect& area);
    void PaintMessage(QPainter& painter, const QRect& area) const;

    PreviewView shown_;
    PreviewView waiting_;  // a Loading view until its delay is over
    QTimer loadingDelay_;
    QImage image_;  // of shown_.drawing; null until painted
};

}  // namespace morvane
