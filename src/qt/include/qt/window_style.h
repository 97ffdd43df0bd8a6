#pragma once
// What both Qt windows share in taking the layout table (main_window_layout.h) to Qt: its texts,
// its colours and the Japanese Gothic font.
#include <QColor>
#include <QFont>
#include <QString>
#include <string_view>

#include "window/main_window_layout.h"

class QWidget;

namespace morvane {

// The table's texts are UTF-8 whatever the locale.
inline QString Utf8Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QColor QtColour(Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }

// The windows' face ("ＭＳ ゴシック") at the given pixel height; where it is not installed, the first
// installed Japanese Gothic face of a short list takes its place.
QFont GothicFont(int pixelHeight);

// Fills the widget's background (and, for lists and edits, their base) with the colour.
void PaintBackground(QWidget& widget, const QColor& colour);

}  // namespace morvane
