#include "drawing_gdi/figure_painter_gdi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing_gdi/gdi_font.h"
#include "drawing_gdi/gdi_handles.h"
#include "platform/text_encoding.h"

namespace morvane::win32 {
namespace {

// Glyphs are shaped at this pixel height and brought to each text's size by the world transform,
// as the Qt painter does, so small and turned texts keep their proportions.
constexpr int kGlyphPixels = 100;
// Device coordinates are kept this far inside the range GDI takes.
constexpr double kFarthest = 1.0e6;

COLORREF ColourOf(DrawColour colour) { return RGB(colour.red, colour.green, colour.blue); }

// The colour at the opacity of a small text's bar, over white.
COLORREF Tinted(DrawColour colour) {
    const auto over = [](std::uint8_t channel) {
        return static_cast<BYTE>((channel * kSmallLetteringAlpha + 255 * (255 - kSmallLetteringAlpha) + 127) / 255);
    };
    return RGB(over(colour.red), over(colour.green), over(colour.blue));
}

POINT Device(const Affine2& fit, Point2 p) {
    const Point2 mapped = fit.Apply(p);
    const auto round = [](double v) { return static_cast<LONG>(std::lround(std::clamp(v, -kFarthest, kFarthest))); };
    return POINT{round(mapped.x), round(mapped.y)};
}

XFORM WorldTransform(const Affine2& map) {
    return XFORM{static_cast<FLOAT>(map.a), static_cast<FLOAT>(map.b),  static_cast<FLOAT>(map.c),
                 static_cast<FLOAT>(map.d), static_cast<FLOAT>(map.tx), static_cast<FLOAT>(map.ty)};
}

class Painting {
public:
    Painting(HDC dc, const FigureDrawing& drawing, const Affine2& fit, const std::wstring& face,
             const FigurePaintOptions& options)
        : dc_(dc),
          drawing_(drawing),
          fit_(fit),
          scale_(std::abs(fit.a)),
          options_(options),
          lineWidth_(std::max(1, static_cast<int>(std::lround(options.lineWidth)))),
          // Not scaled for the DPI: the world transform takes the glyphs to the device.
          font_(MakeJapaneseFont(face, kGlyphPixels)) {}
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;

    void operator()(const DrawnLine& line) {
        SelectObject(dc_, PenOf(ColourOf(line.pen.colour), lineWidth_));
        const std::array<POINT, 2> ends{Device(fit_, line.from), Device(fit_, line.to)};
        Polyline(dc_, ends.data(), 2);
    }

    void operator()(const DrawnArc& arc) {
        SelectObject(dc_, PenOf(ColourOf(arc.pen.colour), lineWidth_));
        const double tolerance = scale_ > 0 ? kArcTolerancePixels / scale_ : 0;
        points_.clear();
        for (const Point2 p : arc.arc.Flattened(tolerance)) points_.push_back(Device(fit_, p));
        Polyline(dc_, points_.data(), static_cast<int>(points_.size()));
    }

    void operator()(const DrawnPoint& point) {
        const COLORREF colour = ColourOf(point.pen.colour);
        const POINT at = Device(fit_, point.at);
        const int radius = std::max(1, static_cast<int>(std::lround(options_.pointSize / 2)));
        SelectObject(dc_, GetStockObject(NULL_PEN));
        SelectObject(dc_, BrushOf(colour));
        Ellipse(dc_, at.x - radius, at.y - radius, at.x + radius + 1, at.y + radius + 1);
        SelectObject(dc_, GetStockObject(NULL_BRUSH));
    }

    void operator()(const DrawnSolid& solid) {
        const COLORREF colour = ColourOf(solid.pen.colour);
        std::array<POINT, 4> corners{};
        for (std::size_t i = 0; i < corners.size(); ++i) corners[i] = Device(fit_, solid.corners[i]);
        // A hairline of its own colour keeps a thin solid visible.
        SelectObject(dc_, PenOf(colour, 1));
        SelectObject(dc_, BrushOf(colour));
        Polygon(dc_, corners.data(), static_cast<int>(corners.size()));
        SelectObject(dc_, GetStockObject(NULL_BRUSH));
    }

    void operator()(const DrawnText& text) {
        if (text.text >= drawing_.texts.size()) return;
        if (text.characterHeight * scale_ < options_.smallestLettering) {
            PaintBar(text);
            return;
        }
        if (!font_) return;
        const std::string& utf8 = drawing_.texts[text.text];
        SelectObject(dc_, font_.Get());
        TEXTMETRICW metrics{};
        if (!GetTextMetricsW(dc_, &metrics)) return;
        const double emHeight = metrics.tmAscent + metrics.tmDescent;
        if (!(emHeight > 0)) return;
        const double up = text.characterHeight / emHeight;  // figure units per glyph pixel, upwards
        const Affine2 placeAndFit = fit_.After(LetteringFrame(text));
        SetTextColor(dc_, ColourOf(text.pen.colour));
        for (const LetteringCell& cell : LetteringCells(text, utf8)) {
            // A drawing's texts are UTF-8 (drawing/display_text.h).
            const std::wstring glyph =
                platform::Utf8ToWide(std::string_view(utf8).substr(cell.offset, cell.size)).value_or(std::wstring());
            SIZE advance{};
            GetTextExtentPoint32W(dc_, glyph.c_str(), static_cast<int>(glyph.size()), &advance);
            const double natural = advance.cx > 0 ? advance.cx : emHeight * cell.share;
            // Glyph pixels (x right, y down from the base line) into the character's cell, whose
            // bottom is the text's base line: the font's descent lies inside the cell.
            const Affine2 toCell{cell.width / natural, 0, 0, -up, cell.along, metrics.tmDescent * up};
            const XFORM world = WorldTransform(placeAndFit.After(toCell));
            if (!SetWorldTransform(dc_, &world)) continue;
            TextOutW(dc_, 0, 0, glyph.c_str(), static_cast<int>(glyph.size()));
            ModifyWorldTransform(dc_, nullptr, MWT_IDENTITY);
        }
    }

private:
    // Lettering too small to read: its box, tinted; a line along it where the box is thinner
    // than a pixel, so that it still shows where it is.
    void PaintBar(const DrawnText& text) {
        const COLORREF tint = Tinted(text.pen.colour);
        const std::array<Point2, 4> corners = text.Corners();
        if (text.characterHeight * scale_ < 1) {
            SelectObject(dc_, PenOf(tint, 1));
            const std::array<POINT, 2> ends{Device(fit_, corners[0]), Device(fit_, corners[1])};
            Polyline(dc_, ends.data(), 2);
            return;
        }
        std::array<POINT, 4> box{};
        for (std::size_t i = 0; i < box.size(); ++i) box[i] = Device(fit_, corners[i]);
        SelectObject(dc_, GetStockObject(NULL_PEN));
        SelectObject(dc_, BrushOf(tint));
        Polygon(dc_, box.data(), static_cast<int>(box.size()));
        SelectObject(dc_, GetStockObject(NULL_BRUSH));
    }

    // A drawing holds few colours: each pen and brush is made once and kept for the painting.
    HPEN PenOf(COLORREF colour, int width) {
        for (const auto& [key, pen] : pens_) {
            if (key.first == colour && key.second == width) return static_cast<HPEN>(pen.Get());
        }
        pens_.emplace_back(std::pair{colour, width}, UniqueGdiObject(CreatePen(PS_SOLID, width, colour)));
        return static_cast<HPEN>(pens_.back().second.Get());
    }
    HBRUSH BrushOf(COLORREF colour) {
        for (const auto& [key, brush] : brushes_) {
            if (key == colour) return static_cast<HBRUSH>(brush.Get());
        }
        brushes_.emplace_back(colour, UniqueGdiObject(CreateSolidBrush(colour)));
        return static_cast<HBRUSH>(brushes_.back().second.Get());
    }

    using UniqueGdiObject = UniqueHandle<HGDIOBJ, DeleteGdiObject>;

    HDC dc_;
    const FigureDrawing& drawing_;
    const Affine2 fit_;
    const double scale_;  // device pixels per figure unit
    const FigurePaintOptions options_;
    const int lineWidth_;
    UniqueFont font_;
    std::vector<POINT> points_;
    // Destroyed after the device context has been given back its own objects (PaintFigure).
    std::vector<std::pair<std::pair<COLORREF, int>, UniqueGdiObject>> pens_;
    std::vector<std::pair<COLORREF, UniqueGdiObject>> brushes_;
};

}  // namespace

void PaintFigure(HDC dc, const FigureDrawing& drawing, const RECT& target, const std::wstring& face,
                 const FigurePaintOptions& options) {
    if (drawing.primitives.empty()) return;
    const DeviceRect into{static_cast<double>(target.left), static_cast<double>(target.top),
                          static_cast<double>(target.right - target.left),
                          static_cast<double>(target.bottom - target.top)};
    const Affine2 fit = FitToRectangle(drawing.extent, into, options.margin);
    Painting painting(dc, drawing, fit, face, options);
    // Everything the painting selects or sets goes back with the saved state, before its pens,
    // brushes and font are deleted.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, target.left, target.top, target.right, target.bottom);
    SetGraphicsMode(dc, GM_ADVANCED);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE);  // left-aligned, the current position left alone: both flags 0
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    for (const DrawingPrimitive& primitive : drawing.primitives) std::visit(painting, primitive);
    RestoreDC(dc, saved);
}

}  // namespace morvane::win32
