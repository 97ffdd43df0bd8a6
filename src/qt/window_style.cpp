#include "qt/window_style.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace morvane {

QFont GothicFont(int pixelHeight) {
    QFont font;
    // Tried in order for every character; the IPA and Noto faces come from the Debian packages
    // the setup script installs.
    font.setFamilies(QStringList{Utf8Text(kWindowFontFace), QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                                 QStringLiteral("IPAゴシック"), QStringLiteral("Noto Sans CJK JP"),
                                 QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

void PaintBackground(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

}  // namespace morvane
