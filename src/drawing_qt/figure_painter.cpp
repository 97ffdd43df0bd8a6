#include "drawing_qt/figure_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace morvane {

namespace {

// Glyphs are shaped at this pixel height and brought to each text's size by the painter's
// transform, so small and turned texts keep their proportions.
constexpr int kGlyphPixels = 100;

QColor QtColour(DrawColour colour) { return QColor(colour.red, colour.green, colour.blue); }

QPointF Mapped(const QTransform& fit, Point2 p) { return fit.map(QPointF(p.x, p.y)); }

QTransform QtTransform(const Affine2& map) { return QTransform(map.a, map.b, map.c, map.d, map.tx, map.ty); }

class Painting {
public:
    Painting(QPainter& painter, const FigureDrawing& drawing, const QTransform& fit, const FigurePaintOptions& options)
        : painter_(painter),
          drawing_(drawing),
          fit_(fit),
          scale_(std::abs(fit.m11())),
          options_(options),
          font_(FigureFont(kGlyphPixels)),
          metrics_(font_) {}

    void operator()(const DrawnLine& line) {
        UsePen(line.pen.colour);
        painter_.drawLine(Mapped(fit_, line.from), Mapped(fit_, line.to));
    }

    void operator()(const DrawnArc& arc) {
        UsePen(arc.pen.colour);
        const double tolerance = scale_ > 0 ? kArcTolerancePixels / scale_ : 0;
        QPolygonF polyline;
        for (const Point2 p : arc.arc.Flattened(tolerance)) polyline << Mapped(fit_, p);
        painter_.drawPolyline(polyline);
    }

    void operator()(const DrawnPoint& point) {
        QPen pen(QtColour(point.pen.colour), options_.pointSize, Qt::SolidLine, Qt::RoundCap);
        pen.setCosmetic(true);
        painter_.setPen(pen);
        penColour_.reset();
        painter_.drawPoint(Mapped(fit_, point.at));
    }

    void operator()(const DrawnSolid& solid) {
        QPolygonF corners;
        for (const Point2 p : solid.corners) corners << Mapped(fit_, p);
        UsePen(solid.pen.colour, 0);  // a hairline of its own colour keeps a thin solid visible
        painter_.setBrush(QtColour(solid.pen.colour));
        painter_.drawPolygon(corners);
        painter_.setBrush(Qt::NoBrush);
    }

    void operator()(const DrawnText& text) {
        if (text.text >= drawing_.texts.size()) return;
        if (text.characterHeight * scale_ < options_.smallestLettering) {
            PaintBar(text);
            return;
        }
        const std::string& utf8 = drawing_.texts[text.text];
        const double emHeight = metrics_.ascent() + metrics_.descent();
        if (!(emHeight > 0)) return;
        const double up = text.characterHeight / emHeight;  // figure units per glyph pixel, upwards
        const QTransform placeAndFit = QtTransform(LetteringFrame(text)) * fit_;

        painter_.save();
        painter_.setFont(font_);
        painter_.setPen(QtColour(text.pen.colour));
        for (const LetteringCell& cell : LetteringCells(text, utf8)) {
            const QString glyph = QString::fromUtf8(utf8.data() + cell.offset, static_cast<qsizetype>(cell.size));
            double natural = metrics_.horizontalAdvance(glyph);
            if (!(natural > 0)) natural = emHeight * cell.share;
            // Glyph pixels (x right, y down from the base line) into the character's cell, whose
            // bottom is the text's base line: the font's descent lies inside the cell.
            const QTransform toCell(cell.width / natural, 0, 0, -up, cell.along, metrics_.descent() * up);
            painter_.setTransform(toCell * placeAndFit);
            painter_.drawText(QPointF(0, 0), glyph);
        }
        painter_.restore();
    }

private:
    void UsePen(DrawColour colour, double width = -1) {
        const double wanted = width < 0 ? options_.lineWidth : width;
        if (penColour_ == colour && penWidth_ == wanted) return;
        QPen pen(QtColour(colour), wanted, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setCosmetic(true);
        painter_.setPen(pen);
        penColour_ = colour;
        penWidth_ = wanted;
    }

    // Lettering too small to read: its box, tinted; a line along it where the box is thinner
    // than a pixel, so that it still shows where it is.
    void PaintBar(const DrawnText& text) {
        QColor tint = QtColour(text.pen.colour);
        tint.setAlpha(kSmallLetteringAlpha);
        penColour_.reset();
        const std::array<Point2, 4> corners = text.Corners();
        if (text.characterHeight * scale_ < 1) {
            QPen pen(tint, 1);
            pen.setCosmetic(true);
            painter_.setPen(pen);
            painter_.drawLine(Mapped(fit_, corners[0]), Mapped(fit_, corners[1]));
            return;
        }
        QPolygonF box;
        for (const Point2 p : corners) box << Mapped(fit_, p);
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(tint);
        painter_.drawPolygon(box);
        painter_.setBrush(Qt::NoBrush);
    }

    QPainter& painter_;
    const FigureDrawing& drawing_;
    const QTransform fit_;
    const double scale_;  // device pixels per figure unit
    const FigurePaintOptions options_;
    const QFont font_;
    const QFontMetricsF metrics_;
    std::optional<DrawColour> penColour_;
    double penWidth_ = 0;
};

}  // namespace

QFont FigureFont(int pixelHeight) {
    QFont font;
    // Tried in order for every character: the faces Jw_cad's own texts name on Windows, then the
    // Japanese Gothic faces of the Debian packages the setup installs.
    font.setFamilies(QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                                 QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                                 QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL Gothic")});
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(std::max(1, pixelHeight));
    return font;
}

void PaintFigure(QPainter& painter, const FigureDrawing& drawing, const QRectF& target,
                 const FigurePaintOptions& options) {
    if (drawing.primitives.empty()) return;
    painter.save();
    painter.setClipRect(target);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setBrush(Qt::NoBrush);
    const QTransform base = painter.transform();
    const DeviceRect into{target.x(), target.y(), target.width(), target.height()};
    Painting painting(painter, drawing, QtTransform(FitToRectangle(drawing.extent, into, options.margin)) * base,
                      options);
    painter.setTransform(QTransform());
    for (const DrawingPrimitive& primitive : drawing.primitives) std::visit(painting, primitive);
    painter.restore();
}

}  // namespace morvane
