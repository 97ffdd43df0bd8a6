/*
 * Flattens a figure with nested block definitions into one list of placed primitives, with their
 * common extent and the decoded texts they index. A stack of frames replaces recursion: the top
 * frame hands out its entries in stored order, and a block insertion pushes a frame whose
 * placement combines its own with that of the parent. Elements that come out non-finite are
 * skipped. Visited entries, emitted primitives and long texts draw on one step budget, and once it
 * is refused the walk ends with the result marked incomplete.
 */
#include "drawing/figure_drawing.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "drawing/display_text.h"
#include "jww/jws_figure.h"
#include "jww/jws_format.h"

// The figure records are packed: their fields are read by value here, never bound to references.
namespace morvane {

namespace {

// No position in blockDefs can equal this value, so the outermost frame is told apart without a
// separate flag.
constexpr std::size_t kTopLevel = std::numeric_limits<std::size_t>::max();
// Integer division makes short texts free: 15 characters add no step, 40 add 2.
constexpr std::size_t kCharactersPerStep = 16;
constexpr std::string_view kImageReference = "^@BM";

bool Finite(Point2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

double Length(Point2 v) { return std::hypot(v.x, v.y); }

// The number is kept beside the resolved colour because DrawSolid tests it afterwards.
PenOf PenFor(const JwwEntityHeader& header) {
    const std::uint16_t penColor = header.penColor;
    const std::uint8_t penStyle = header.penStyle;
    return {PenColour(penColor), penColor, penStyle};
}

// A decoded text and what its layout needs, made once per stored text.
struct TextEntry {
    // Meaningful only when drawable is set; otherwise it stays 0 and must not be used.
    std::size_t index = 0;  // into FigureDrawing::texts
    bool drawable = false;  // neither empty nor an image reference
    std::size_t characters = 0;
    double shares = 0;  // the characters' shares of the width (TextCharacter::Share)
    // Kept apart because no spacing follows the last character.
    double lastShare = 0;
};

// One definition (or the figure itself) being drawn: where its walk stands and how it is placed.
struct Frame {
    const JwwEntitySet* set;
    // Already past the entry in progress, so a parent resumes behind the insertion once the inner
    // frame is popped.
    std::size_t next;
    Affine2 placement;
    std::size_t definition;  // index into blockDefs, kTopLevel for the figure's own list
};

// Good for one Draw call, which moves the result out. The figure must outlive it and stay
// unchanged, since frames and the text cache hold addresses inside it.
class Drawer {
public:
    Drawer(const JwsFigure& figure, const DrawingLimits& limits)
        : figure_(figure), limits_(limits), onPath_(figure.blockDefs.size(), 0) {
        // Walking backwards leaves the first definition of each number in the map.
        for (std::size_t i = figure.blockDefs.size(); i-- > 0;) {
            const std::int32_t number = figure.blockDefs[i].number;
            // If definitions 0 and 2 share a number, 2 is stored first and then overwritten by 0.
            firstByNumber_[number] = i;
        }
    }

    FigureDrawing Draw() {
        std::vector<Frame> path{{&figure_, 0, Affine2{}, kTopLevel}};
        while (!path.empty() && drawing_.complete) {
            Frame& frame = path.back();
            if (frame.next >= frame.set->order.size()) {
                // Clearing the mark lets a later insertion draw the same definition again; only
                // nesting inside itself is barred.
                if (frame.definition != kTopLevel) onPath_[frame.definition] = 0;
                path.pop_back();
                continue;
            }
            const JwwOrderEntry entry = frame.set->order[frame.next++];
            if (entry.index < 0 || static_cast<std::size_t>(entry.index) >= frame.set->CountOf(entry.kind)) continue;
            // Paid even by entries that draw nothing. Otherwise 20 levels of definitions, each
            // inserting the next twice, would cause over a million visits without touching the
            // budget.
            if (!Spend(1)) break;
            const JwwEntitySet& set = *frame.set;
            const Affine2 placement = frame.placement;  // path may grow below, moving the frame
            const auto i = static_cast<std::size_t>(entry.index);
            switch (entry.kind) {
                case kKindLine: DrawLine(set.lines[i], placement); break;
                case kKindArc: DrawArc(set.arcs[i], placement); break;
                case kKindPoint: DrawPoint(set.points[i], placement); break;
                case kKindText: DrawText(set.texts[i], placement); break;
                case kKindDimension: DrawDimension(set.dims[i], placement); break;
                case kKindSolid: DrawSolid(set.solids[i], placement); break;
                case kKindBlock: Enter(set.blocks[i], placement, path); break;
                default: break;
            }
        }
        // A member is not moved implicitly on return, so without the move the whole drawing would
        // be copied.
        return std::move(drawing_);
    }

private:
    // All or nothing: with 98 of 100 steps used, a request for 3 leaves the count at 98 and clears
    // complete, which is never set again.
    bool Spend(std::size_t steps) {
        if (drawing_.steps + steps > limits_.maxSteps) {
            drawing_.complete = false;
            return false;
        }
        drawing_.steps += steps;
        return true;
    }

    // The step is paid first, so list and extent change together and the extent covers only
    // primitives that were kept.
    void Emit(DrawingPrimitive primitive, const Box2& bounds) {
        if (!Spend(1)) return;
        drawing_.primitives.push_back(primitive);
        drawing_.extent.Add(bounds);
    }

    void DrawLine(const JwwLine& line, const Affine2& placement) {
        const Point2 from = placement.Apply({line.x1, line.y1});
        const Point2 to = placement.Apply({line.x2, line.y2});
        // Tested after placing, because finite stored coordinates can still overflow under a large
        // scale.
        if (!Finite(from) || !Finite(to)) return;
        Box2 bounds;
        bounds.Add(from);
        bounds.Add(to);
        Emit(DrawnLine{from, to, PenFor(line.header)}, bounds);
    }

    void DrawArc(const JwwArc& stored, const Affine2& placement) {
        EllipticArc arc;
        arc.centre = {stored.centerX, stored.centerY};
        arc.radius = stored.radius;
        arc.flatness = stored.flatness;
        arc.tilt = stored.tiltAngle;
        arc.start = stored.startAngle;
        arc.sweep = stored.arcAngle;
        arc.full = stored.fullCircle != 0;
        const EllipticArc placed = arc.Transformed(placement);
        if (!Finite(placed.centre) || !std::isfinite(placed.radius) || !std::isfinite(placed.flatness) ||
            !std::isfinite(placed.tilt) || !std::isfinite(placed.start) || !std::isfinite(placed.sweep)) {
            return;
        }
        Emit(DrawnArc{placed, PenFor(stored.header)}, placed.Bounds());
    }

    void DrawPoint(const JwwPoint& point, const Affine2& placement) {
        const Point2 at = placement.Apply({point.x, point.y});
        if (!Finite(at)) return;
        Box2 bounds;
        bounds.Add(at);
        Emit(DrawnPoint{at, PenFor(point.header)}, bounds);
    }

    void DrawSolid(const JwwSolid& solid, const Affine2& placement) {
        const std::array<Point2, 4> corners{
            placement.Apply({solid.x1, solid.y1}), placement.Apply({solid.x2, solid.y2}),
            placement.Apply({solid.x3, solid.y3}), placement.Apply({solid.x4, solid.y4})};
        Box2 bounds;
        for (const Point2 corner : corners) {
            // One bad corner drops the whole solid, before anything is emitted.
            if (!Finite(corner)) return;
            bounds.Add(corner);
        }
        PenOf pen = PenFor(solid.header);
        // Only the colour is replaced; penColor keeps the number that marks an own colour.
        if (pen.penColor == kOwnColorPenColor) pen.colour = SolidOwnColour(solid.color);
        Emit(DrawnSolid{corners, pen}, bounds);
    }

    void DrawText(const JwwText& text, const Affine2& placement) {
        const Point2 start{text.x1, text.y1};
        const Point2 end{text.x2, text.y2};
        if (start == end) return;  // a settings record, not lettering
        const TextEntry& entry = EntryFor(text.text);
        if (!entry.drawable || !Spend(entry.characters / kCharactersPerStep)) return;

        const double angle = static_cast<double>(text.angle) * kPi / 180;
        const Point2 along = placement.ApplyLinear({std::cos(angle), std::sin(angle)});
        const Point2 upright = placement.ApplyLinear({-std::sin(angle), std::cos(angle)});
        const double widthScale = Length(along);
        // Written as a negation so that NaN is refused along with zero, ahead of the division
        // below.
        if (!(widthScale > 0)) return;
        // Area spanned by the two placed directions divided by the baseline's stretch, giving the
        // height at right angles to the baseline even when the placement skews the text. At angle
        // 0 with scales 2 and 3 this is 6 / 2 = 3. The absolute value keeps it positive under
        // mirroring.
        const double heightScale = std::abs(along.x * upright.y - along.y * upright.x) / widthScale;

        DrawnText drawn;
        drawn.origin = placement.Apply(start);
        drawn.angle = std::atan2(along.y, along.x);
        drawn.characterWidth = static_cast<double>(text.sizeX) * widthScale;
        drawn.characterHeight = static_cast<double>(text.sizeY) * heightScale;
        drawn.characterSpacing = static_cast<double>(text.spacing) * widthScale;
        // Spacing counts between characters only. Width 2, spacing 0.5 and three characters of
        // share 1 give 2.5 * 3 - 0.5 = 7.
        drawn.length =
            (drawn.characterWidth + drawn.characterSpacing) * entry.shares - drawn.characterSpacing * entry.lastShare;
        drawn.text = entry.index;
        drawn.pen = PenFor(text.header);
        // The negated comparisons also catch NaN. A width of zero passes, a height of zero does
        // not.
        if (!Finite(drawn.origin) || !std::isfinite(drawn.length) || !(drawn.characterHeight > 0) ||
            !(drawn.characterWidth >= 0)) {
            return;
        }
        Box2 bounds;
        for (const Point2 corner : drawn.Corners()) bounds.Add(corner);
        Emit(drawn, bounds);
    }

    // Keyed by the stored string's address, so a text in a definition inserted many times is
    // decoded once and its primitives share one index. Undrawable texts are remembered too. The
    // returned reference survives later insertions, as unordered_map does not move its elements.
    const TextEntry& EntryFor(const JwwString& stored) {
        const auto found = texts_.find(&stored);
        if (found != texts_.end()) return found->second;
        TextEntry entry;
        std::string decoded = DisplayText(stored);
        entry.drawable = !decoded.empty() && !decoded.starts_with(kImageReference);
        if (entry.drawable) {
            const std::vector<TextCharacter> characters = SplitCharacters(decoded);
            entry.characters = characters.size();
            for (const TextCharacter& c : characters) entry.shares += c.Share();
            entry.lastShare = characters.back().Share();
            // Taken before the push, when the size is still the position the new text will get.
            entry.index = drawing_.texts.size();
            drawing_.texts.push_back(std::move(decoded));
        }
        return texts_.emplace(&stored, entry).first->second;
    }

    // Each part goes through the ordinary routines, so it is checked, skipped and charged on its
    // own.
    void DrawDimension(const JwwDimension& dimension, const Affine2& placement) {
        DrawLine(dimension.dimLine, placement);
        DrawText(dimension.dimText, placement);
        if (dimension.auxMode == 0) return;
        DrawLine(dimension.auxLine1, placement);
        DrawLine(dimension.auxLine2, placement);
        for (const JwwPoint* point :
             {&dimension.auxPoint1, &dimension.auxPoint2, &dimension.auxPoint3, &dimension.auxPoint4}) {
            DrawPoint(*point, placement);
        }
    }

    // Only pushes a frame; Draw walks it next, which puts the block's contents before the parent's
    // remaining entries.
    void Enter(const JwwBlockInsertion& insertion, const Affine2& placement, std::vector<Frame>& path) {
        const std::int32_t number = insertion.blockNumber;
        const auto found = firstByNumber_.find(number);
        // Unknown numbers are ignored, as is a definition already on the path: one that inserts
        // itself, directly or through others, would otherwise never end.
        if (found == firstByNumber_.end() || onPath_[found->second] != 0) return;
        const Affine2 inner =
            Affine2::Placement({insertion.x, insertion.y}, insertion.scaleX, insertion.scaleY, insertion.angle);
        onPath_[found->second] = 1;
        path.push_back({&figure_.blockDefs[found->second], 0, placement.After(inner), found->second});
    }

    const JwsFigure& figure_;
    const DrawingLimits limits_;
    FigureDrawing drawing_;
    std::unordered_map<std::int32_t, std::size_t> firstByNumber_;
    std::vector<std::uint8_t> onPath_;  // 1 while a definition is being drawn further up the path
    std::unordered_map<const JwwString*, TextEntry> texts_;
};

}  // namespace

// Runs from the origin along the baseline and back over the top: origin (0,0), angle 0, length 7
// and height 2 give (0,0), (7,0), (7,2), (0,2).
std::array<Point2, 4> DrawnText::Corners() const {
    const Point2 along{std::cos(angle), std::sin(angle)};
    const Point2 up{-along.y, along.x};
    const Point2 end{origin.x + along.x * length, origin.y + along.y * length};
    return {origin, end, Point2{end.x + up.x * characterHeight, end.y + up.y * characterHeight},
            Point2{origin.x + up.x * characterHeight, origin.y + up.y * characterHeight}};
}

FigureDrawing DrawFigure(const JwsFigure& figure, const DrawingLimits& limits) { return Drawer(figure, limits).Draw(); }

}  // namespace morvane
