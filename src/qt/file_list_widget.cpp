/*
 * Paints the hint on top of the finished list painting, so a changed hint needs a repaint.
 */
#include "qt/file_list_widget.h"

#include <QPainter>

#include "qt/window_style.h"

namespace morvane {

FileListWidget::FileListWidget(QWidget* parent) : QListWidget(parent) {}

void FileListWidget::SetHint(const QString& hint) {
    hint_ = hint;
    viewport()->update();
}

void FileListWidget::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (count() > 0 || hint_.isEmpty()) return;
    // A scroll area's contents are painted on its viewport, not on the widget itself.
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(QtColour(kListHintText));
    painter.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, hint_);
}

}  // namespace morvane
