#include "qt/progress_window.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

#include "qt/window_style.h"

namespace morvane {

ProgressWindow::ProgressWindow(Language language) {
    setObjectName(QStringLiteral("progressWindow"));
    setWindowTitle(Utf8Text(kProgressWindowCaption));
    // Only shown during a run; closing it must never end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(GothicFont(kWindowFontPixels));
    PaintBackground(*this, QtColour(kProgressWindowBackground));

    list_ = new QListWidget(this);
    list_->setObjectName(Utf8Text(kProgressListName));
    PaintBackground(*list_, QtColour(kProgressWindowBackground));

    stopButton_ = new QPushButton(Utf8Text(Message(language, MessageId::ProgressStopCaption)), this);
    stopButton_->setObjectName(Utf8Text(kProgressStopButtonName));
    connect(stopButton_, &QPushButton::clicked, this, [this] {
        if (stop_) stop_();
    });

    // Never given a text.
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(Utf8Text(kProgressStatusBarName));
    statusBar_->setSizeGripEnabled(false);
    PaintBackground(*statusBar_, QtColour(kProgressStatusBarBackground));

    move(kDefaultProgressWindowBounds.left, kDefaultProgressWindowBounds.top);
    resize(kDefaultProgressWindowBounds.width, kDefaultProgressWindowBounds.height);
    LayOut();  // a hidden window gets its resize event only when first shown
}

void ProgressWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void ProgressWindow::LayOut() {
    // Qt scales for the screen itself: the table's lengths are taken as they are.
    const ProgressPlaces places = PlaceProgressControls(width(), height(), [](std::int32_t length) { return length; });
    const auto place = [](QWidget& widget, const Rect& rect) {
        widget.setGeometry(rect.left, rect.top, rect.width, rect.height);
    };
    place(*list_, places.list);
    place(*stopButton_, places.stopButton);
    place(*statusBar_, places.statusBar);
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    if (stop_ && stop_()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace morvane
