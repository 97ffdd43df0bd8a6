#pragma once
// The look both windows share: the Japanese Gothic font and the fixed colours.
#include <QColor>
#include <QFont>

class QWidget;

namespace morvane {

// Delphi's named colours as RGB.
inline const QColor kMainBackground{189, 216, 244};
inline const QColor kSkyBlue{166, 202, 240};     // clSkyBlue
inline const QColor kMoneyGreen{192, 220, 192};  // clMoneyGreen
inline const QColor kProgressStatus{145, 193, 145};

// "ＭＳ ゴシック" at the given pixel height; where it is not installed, the first installed
// Japanese Gothic face of a short list takes its place.
QFont GothicFont(int pixelHeight);

// Fills the widget's background (and, for lists and edits, their base) with the colour.
void PaintBackground(QWidget& widget, const QColor& colour);

}  // namespace morvane
