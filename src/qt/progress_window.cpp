#include "qt/progress_window.h"

#include <QListWidget>
#include <QStatusBar>
#include <QVBoxLayout>

#include "qt/window_style.h"

namespace morvane {

ProgressWindow::ProgressWindow() {
    setObjectName(QStringLiteral("progressWindow"));
    setWindowTitle(Utf8Text(kProgressWindowCaption));
    // Only shown during a run; closing it must never end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(GothicFont(kWindowFontPixels));
    PaintBackground(*this, QtColour(kProgressWindowBackground));
    move(kDefaultProgressWindowBounds.left, kDefaultProgressWindowBounds.top);
    resize(kDefaultProgressWindowBounds.width, kDefaultProgressWindowBounds.height);

    list_ = new QListWidget(this);
    list_->setObjectName(Utf8Text(kProgressListName));
    PaintBackground(*list_, QtColour(kProgressWindowBackground));

    // Never given a text.
    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(Utf8Text(kProgressStatusBarName));
    PaintBackground(*statusBar, QtColour(kProgressStatusBarBackground));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(list_, 1);
    layout->addWidget(statusBar);
}

}  // namespace morvane
