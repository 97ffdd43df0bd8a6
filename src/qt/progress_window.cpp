#include "qt/progress_window.h"

#include <QListWidget>
#include <QStatusBar>
#include <QVBoxLayout>

#include "qt/window_style.h"

namespace morvane {

ProgressWindow::ProgressWindow() {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("変換処理"));
    // Only shown during a run; closing it must never end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(GothicFont(13));
    PaintBackground(*this, kMoneyGreen);
    move(194, 107);
    resize(416, 219);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    PaintBackground(*ListBox1, kMoneyGreen);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    PaintBackground(*StatusBar1, kProgressStatus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(StatusBar1);
}

}  // namespace morvane
