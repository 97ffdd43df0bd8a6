#include "figures/figure_generator.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "jww/jws_figure.h"

namespace morvane {

namespace {

// splitmix64: the same figure from the same seed on every platform and library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(Next() % n); }
    bool OneIn(std::uint32_t n) { return Below(n) == 0; }
    // [lo, hi), on a 1/1024 grid so values look like drawn coordinates
    double Real(double lo, double hi) {
        const double unit = static_cast<double>(Next() >> 11) * 0x1.0p-53;
        const double v = lo + unit * (hi - lo);
        return static_cast<double>(static_cast<std::int64_t>(v * 1024.0)) / 1024.0;
    }
    template <class T, std::size_t N>
    const T& Pick(const std::array<T, N>& values) {
        return values[Below(static_cast<std::uint32_t>(N))];
    }

private:
    std::uint64_t state_;
};

// cp932 texts: "図面枠", "部品", "記号", "寸法", "平面図　縮尺", "曲線", "テキスト".
constexpr std::array<std::string_view, 7> kWords = {"\x90\x7d\x96\xca\x98\x67",
                                                    "\x95\x94\x95\x69",
                                                    "\x8b\x4c\x8d\x86",
                                                    "\x90\xa1\x96\x40",
                                                    "\x95\xbd\x96\xca\x90\x7d\x81\x40\x8f\x6b\x8e\xda",
                                                    "\x8b\xc8\x90\xfc",
                                                    "\x83\x65\x83\x4c\x83\x58\x83\x67"};
// "ＭＳ ゴシック", "ＭＳ 明朝", and no font name at all.
constexpr std::array<std::string_view, 3> kFonts = {"\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e",
                                                    "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9", ""};
// Texts the writer changes: a "^m" pair, control bytes, a temp-folder image reference, nothing
// left after cleaning, a lone lead byte at the end.
constexpr std::array<std::string_view, 6> kRawTexts = {"a^mb",     "tab\there", "^@BM%temp%pic.bmp,10,10",
                                                       "\x01\x02", "^^mm",      "end\x81"};

// Pen styles and colours of lines and arcs the writer keeps at every version, and those it
// keeps only from version 420 on.
constexpr std::array<std::uint8_t, 4> kWideStyles = {11, 19, 31, 62};
constexpr std::array<std::uint16_t, 3> kWideColors = {101, 200, 356};
// Values the writer's normalisation has to handle.
constexpr std::array<std::uint8_t, 8> kRawStyles = {0, 7, 10, 20, 44, 50, 100, 255};
constexpr std::array<std::uint16_t, 8> kRawColors = {0, 9, 10, 109, 116, 117, 357, 65535};

// Block numbers of the definitions; the main list inserts the frame and the symbol, the awkward
// figures also the self-reaching definition and a number that no definition has. The used ones
// carry the numbers the writer gives them, so a plain figure loses only its unused definition.
constexpr std::int32_t kFrameBlock = 0;    // used, inserts kPartBlock
constexpr std::int32_t kPartBlock = 1;     // used only through kFrameBlock
constexpr std::int32_t kUnusedBlock = 30;  // inserts kPartBlock but nothing inserts it
constexpr std::int32_t kSymbolBlock = 2;   // used directly
constexpr std::int32_t kLoopBlock = 50;    // reaches itself, and through kLoopPeerBlock
constexpr std::int32_t kLoopPeerBlock = 60;
constexpr std::int32_t kMissingBlock = 99;
// Names of the library of unreached definitions, numbered afresh with the rest (Renumbered).
constexpr std::int32_t kLibraryBlock = 1000;  // kLibraryBlock + i: the i-th of them

class FigureBuilder {
public:
    FigureBuilder(const FigureRecipe& recipe, JwsFigure& doc) : recipe_(recipe), doc_(doc), rng_(recipe.seed) {}

    void Build() {
        doc_.Clear();
        BuildHeader();
        PlanBlockDefinitions();
        BuildMainList();
        BuildBlockDefinitions();
        doc_.MarkUsedBlocks();
    }

private:
    bool HasPenWidth() const { return recipe_.version >= 351; }
    bool HasAuxPart() const { return recipe_.version >= 420; }

    void BuildHeader() {
        doc_.signature = "JwsData";
        doc_.version = recipe_.version;
        doc_.basePointX = 12.5;
        doc_.basePointY = -7.25;
        doc_.headerInts = {1, 0, 3, 0, 0, 42};
        doc_.headerReals = {0.5, 1.0, 0, 0, 100.0, -1.0};
        doc_.extentMinX = -1000;
        doc_.extentMinY = -1000;
        doc_.extentMaxX = 1000;
        doc_.extentMaxY = 1000;
        static constexpr std::array<double, 16> kScales = {1,   2,   5,   10,   20,  25, 50, 100,
                                                           200, 250, 500, 1000, 1.5, 3,  30, 0.5};
        doc_.layerGroups.resize(16);
        for (std::size_t i = 0; i < 16; ++i) doc_.layerGroups[i].scale = kScales[i];
    }

    void BuildMainList() {
        // Weights of lines, arcs, points, texts, dimensions, solids, insertions (of 100).
        static constexpr std::array<std::uint32_t, 7> kWeights = {40, 15, 10, 15, 5, 10, 5};
        const auto total = static_cast<std::size_t>(recipe_.entities > 0 ? recipe_.entities : 0);
        doc_.order.reserve(total);
        mainTargets_ = {Number(kFrameBlock), Number(kSymbolBlock)};
        if (recipe_.awkwardBlocks) {
            mainTargets_.push_back(Number(kLoopBlock));
            mainTargets_.push_back(Number(kMissingBlock));
        }
        const bool insertionsFirst = recipe_.unreachedDefinitions > 0;
        for (std::size_t i = 0; i < total; ++i) {
            EntityKind kind;
            if (insertionsFirst && i < mainTargets_.size()) {
                kind = kKindBlock;
            } else if (i < 7) {
                kind = static_cast<EntityKind>(i + 1);  // every kind at least once
            } else {
                std::uint32_t roll = rng_.Below(100);
                std::int32_t k = 0;
                while (roll >= kWeights[static_cast<std::size_t>(k)]) roll -= kWeights[static_cast<std::size_t>(k++)];
                kind = static_cast<EntityKind>(k + 1);
            }
            AddEntity(doc_, kind, false, 0);
        }
    }

    std::int32_t NextMainTarget() {
        const std::size_t n = insertionsMade_++;
        if (n < mainTargets_.size()) return mainTargets_[n];  // each target at least once
        return mainTargets_[rng_.Below(static_cast<std::uint32_t>(mainTargets_.size()))];
    }

    struct DefPlan {
        std::int32_t number;
        std::string_view name;
        std::vector<EntityKind> kinds;
        std::vector<std::int32_t> inserts;  // block numbers of its insertions, in order
    };

    // The block definitions' plans; their numbers are known before the main list inserts them.
    void PlanBlockDefinitions() {
        std::vector<DefPlan>& plans = plans_;
        plans = {
            {kFrameBlock,
             kWords[0],
             {kKindLine, kKindLine, kKindLine, kKindLine, kKindArc, kKindText, kKindBlock},
             {kPartBlock}},
            {kPartBlock, kWords[1], {kKindPoint, kKindSolid, kKindDimension, kKindLine, kKindPoint, kKindSolid}, {}},
            {kUnusedBlock, "unused", {kKindBlock, kKindLine}, {kPartBlock}},
            {kSymbolBlock, kWords[2], {kKindText, kKindPoint, kKindArc, kKindDimension}, {}},
        };
        if (recipe_.awkwardBlocks) {
            plans.push_back({kFrameBlock, "duplicate", {kKindLine}, {}});
            plans.push_back({kLoopBlock, "loop", {kKindBlock, kKindText, kKindBlock}, {kLoopBlock, kLoopPeerBlock}});
            plans.push_back({kLoopPeerBlock, "peer", {kKindBlock, kKindArc}, {kLoopBlock}});
        }
        if (recipe_.unreachedDefinitions > 0) PlanLibrary();
    }

    // The unreached library: the first before the used definitions, a third after the frame and
    // its part, a third after the symbol, the rest at the end; the second inserts the first, the
    // third a used one.
    void PlanLibrary() {
        const auto n = static_cast<std::size_t>(recipe_.unreachedDefinitions);
        std::vector<DefPlan> library;
        for (std::size_t i = 0; i < n; ++i) {
            DefPlan plan{kLibraryBlock + static_cast<std::int32_t>(i), kWords[i % kWords.size()], {}, {}};
            if (i == 1) plan.inserts.push_back(kLibraryBlock);
            if (i == 2) plan.inserts.push_back(kPartBlock);
            const std::uint32_t entities = 10 + rng_.Below(91);
            for (std::uint32_t e = 0; e < entities; ++e) {
                plan.kinds.push_back(static_cast<EntityKind>(kKindLine + rng_.Below(kKindSolid)));  // no insertions
            }
            if (!plan.inserts.empty()) plan.kinds.push_back(kKindBlock);
            library.push_back(std::move(plan));
        }
        std::vector<DefPlan> plans;
        std::size_t next = 0;
        const auto take = [&](std::size_t upTo) {
            for (; next < std::min(upTo, n); ++next) plans.push_back(library[next]);
        };
        take(1);
        for (DefPlan& plan : plans_) {
            plans.push_back(std::move(plan));
            if (plans.back().number == kPartBlock) take(1 + n / 3);
            if (plans.back().number == kSymbolBlock) take(1 + 2 * n / 3);
        }
        take(n);
        plans_ = std::move(plans);
        // Numbered with gaps by the position of the first definition of each name.
        for (std::size_t d = plans_.size(); d-- > 0;) numbers_[plans_[d].number] = 7 + 3 * static_cast<std::int32_t>(d);
    }

    // The number a definition planned under this name has in the figure.
    std::int32_t Number(std::int32_t name) const {
        if (numbers_.empty()) return name;
        const auto found = numbers_.find(name);
        return found != numbers_.end() ? found->second : 5;  // a name no definition has: a number none has
    }

    void BuildBlockDefinitions() {
        const std::vector<DefPlan>& plans = plans_;
        doc_.blockDefs.resize(plans.size());
        for (std::size_t d = 0; d < plans.size(); ++d) {
            const DefPlan& plan = plans[d];
            JwwBlockDefinition& def = doc_.blockDefs[d];
            def.header = MakeHeader(kKindBlockDef);
            def.number = Number(plan.number);
            def.defAttr = static_cast<std::int32_t>(d % 3);
            def.stamp = static_cast<std::uint32_t>(1000 + d);
            def.name = JwwString(std::string(plan.name));
            std::size_t insert = 0;
            for (EntityKind kind : plan.kinds) {
                const std::int32_t target = kind == kKindBlock ? Number(plan.inserts[insert++]) : 0;
                AddEntity(def, kind, true, target);
            }
        }
    }

    template <class T>
    static T& Append(JwwEntitySet& set, std::vector<T>& list, EntityKind kind) {
        set.order.push_back(JwwOrderEntry{kind, static_cast<std::int32_t>(list.size())});
        return list.emplace_back();
    }

    void AddEntity(JwwEntitySet& set, EntityKind kind, bool inBlock, std::int32_t target) {
        switch (kind) {
            case kKindLine: Append(set, set.lines, kind) = MakeLine(); break;
            case kKindArc: Append(set, set.arcs, kind) = MakeArc(); break;
            case kKindPoint: Append(set, set.points, kind) = MakePoint(inBlock, true); break;
            case kKindText: Append(set, set.texts, kind) = MakeText(true); break;
            case kKindDimension: Append(set, set.dims, kind) = MakeDimension(); break;
            case kKindSolid: Append(set, set.solids, kind) = MakeSolid(); break;
            case kKindBlock: {
                JwwBlockInsertion& b = Append(set, set.blocks, kind);
                b.header = MakeHeader(kKindBlock);
                b.x = rng_.Real(-1000, 1000);
                b.y = rng_.Real(-1000, 1000);
                b.scaleX = rng_.OneIn(4) ? 2.0 : 1.0;
                b.scaleY = b.scaleX;
                b.angle = rng_.OneIn(3) ? 1.5707963267948966 : 0.0;
                b.blockNumber = inBlock ? target : NextMainTarget();
                break;
            }
            default: break;
        }
    }

    JwwEntityHeader MakeHeader(EntityKind kind) {
        JwwEntityHeader h{};
        h.curveAttr = rng_.OneIn(4) ? rng_.Below(5000) : 0;
        h.flags = static_cast<std::uint16_t>(rng_.OneIn(8) ? rng_.Below(0x10000) : 0);
        h.penWidth = HasPenWidth() ? static_cast<std::uint16_t>(rng_.Below(4)) : 0;
        h.layer = static_cast<std::uint16_t>(rng_.Below(16));
        h.layerGroup = static_cast<std::uint16_t>(rng_.Below(16));
        h.penStyle = static_cast<std::uint8_t>(1 + rng_.Below(9));
        h.penColor = static_cast<std::uint16_t>(1 + rng_.Below(9));
        if (HasAuxPart() && (kind == kKindLine || kind == kKindArc) && rng_.OneIn(5)) {
            h.penStyle = rng_.Pick(kWideStyles);
        }
        if (HasAuxPart() && kind <= kKindDimension && rng_.OneIn(5)) h.penColor = rng_.Pick(kWideColors);
        if (kind == kKindPoint) h.penStyle = 1;  // 100 would announce a code part
        if (recipe_.rawAttributes && rng_.OneIn(3)) {
            h.penStyle = rng_.Pick(kRawStyles);
            h.penColor = rng_.Pick(kRawColors);
            if (rng_.OneIn(3)) h.layer = static_cast<std::uint16_t>(16 + rng_.Below(100));
            if (rng_.OneIn(3)) h.layerGroup = 255;
            if (HasPenWidth() && rng_.OneIn(3)) h.penWidth = rng_.OneIn(2) ? 30000 : 30001;
        }
        return h;
    }

    // textEntity: the text of a text entity, the one field whose "^@BM" image references the
    // writer rewrites.
    std::string MakeTextBytes(bool textEntity) {
        if (recipe_.rawAttributes && rng_.OneIn(4)) return std::string(rng_.Pick(kRawTexts));
        const std::uint32_t roll = rng_.Below(1000);
        if (roll == 0) {  // long form of the length
            std::string s;
            while (s.size() < 300) s += kWords[s.size() % kWords.size()];
            return s;
        }
        if (roll == 1) return "";
        if (roll < 6 && textEntity) return "^@BMC:\\jww\\image.bmp,100,50,0,0,1,0";
        std::string s(rng_.Pick(kWords));
        s += std::to_string(rng_.Below(10000));
        return s;
    }

    JwwLine MakeLine() {
        JwwLine l{};
        l.header = MakeHeader(kKindLine);
        l.x1 = rng_.Real(-1000, 1000);
        l.y1 = rng_.Real(-1000, 1000);
        l.x2 = rng_.Real(-1000, 1000);
        l.y2 = rng_.Real(-1000, 1000);
        return l;
    }

    JwwArc MakeArc() {
        JwwArc a{};
        a.header = MakeHeader(kKindArc);
        a.centerX = rng_.Real(-1000, 1000);
        a.centerY = rng_.Real(-1000, 1000);
        a.radius = rng_.Real(1, 100);
        a.fullCircle = rng_.OneIn(3) ? 1 : 0;
        a.startAngle = a.fullCircle ? 0 : rng_.Real(0, 6.28);
        a.arcAngle = a.fullCircle ? 6.283185307179586 : rng_.Real(0.1, 6.28);
        a.tiltAngle = rng_.OneIn(4) ? rng_.Real(0, 3.14) : 0;
        a.flatness = rng_.OneIn(4) ? rng_.Real(0.1, 1) : 1;
        return a;
    }

    // The code part is kept only when penStyle is 100; otherwise it holds what the reader puts
    // there: scale 1 for a point of the main list, all 0 inside a block definition or dimension.
    JwwPoint MakePoint(bool inBlock, bool mayCarryCode) {
        JwwPoint p{};
        p.header = MakeHeader(kKindPoint);
        p.x = rng_.Real(-1000, 1000);
        p.y = rng_.Real(-1000, 1000);
        p.pointFlag = rng_.OneIn(5) ? 1 : 0;
        if (mayCarryCode && rng_.OneIn(2)) {
            p.header.penStyle = 100;
            p.pointCode = static_cast<std::int32_t>(1 + rng_.Below(20));
            p.pointAngle = rng_.Real(0, 360);
            p.pointScale = rng_.Real(0.5, 4);
        } else {
            p.pointScale = inBlock ? 0.0 : 1.0;
        }
        return p;
    }

    JwwText MakeText(bool textEntity) {
        JwwText t{};
        t.header = MakeHeader(kKindText);
        t.x1 = rng_.Real(-1000, 1000);
        t.y1 = rng_.Real(-1000, 1000);
        t.x2 = t.x1 + rng_.Real(1, 50);
        t.y2 = t.y1;
        t.textType = static_cast<std::int32_t>(rng_.Below(11));
        t.sizeX = 2.5;
        t.sizeY = 2.5;
        t.spacing = rng_.OneIn(4) ? 0.5 : 0;
        t.angle = rng_.OneIn(4) ? 90 : 0;
        t.fontName = JwwString(std::string(rng_.Pick(kFonts)));
        if (recipe_.rawAttributes && rng_.OneIn(8)) t.fontName = JwwString(std::string(rng_.Pick(kRawTexts)));
        t.text = JwwString(MakeTextBytes(textEntity));
        return t;
    }

    JwwDimension MakeDimension() {
        JwwDimension d{};
        d.header = MakeHeader(kKindDimension);
        d.dimLine = MakeLine();
        d.dimText = MakeText(false);
        if (HasAuxPart()) {
            d.auxMode = static_cast<std::uint16_t>(rng_.Below(3));
            d.auxLine1 = MakeLine();
            d.auxLine2 = MakeLine();
            d.auxPoint1 = MakePoint(true, true);
            d.auxPoint2 = MakePoint(true, true);
            d.auxPoint3 = MakePoint(true, false);
            d.auxPoint4 = MakePoint(true, false);
        } else {
            // What the reader fills in for files without the auxiliary part.
            d.auxLine1.header = d.header;
            d.auxLine2.header = d.header;
            for (JwwPoint* p : {&d.auxPoint1, &d.auxPoint2, &d.auxPoint3, &d.auxPoint4}) {
                p->header = d.header;
                p->header.penStyle = 0;
            }
        }
        return d;
    }

    JwwSolid MakeSolid() {
        JwwSolid s{};
        s.header = MakeHeader(kKindSolid);
        s.x1 = rng_.Real(-1000, 1000);
        s.y1 = rng_.Real(-1000, 1000);
        s.x2 = s.x1 + 10;
        s.y2 = s.y1;
        s.x3 = s.x1 + 10;
        s.y3 = s.y1 + 10;
        s.x4 = s.x1;
        s.y4 = s.y1 + 10;
        if (rng_.OneIn(2)) {
            s.header.penColor = 10;
            s.color = static_cast<std::int32_t>(rng_.Below(0x1000000));
        }
        return s;
    }

    const FigureRecipe& recipe_;
    JwsFigure& doc_;
    Rng rng_;
    std::vector<std::int32_t> mainTargets_;
    std::size_t insertionsMade_ = 0;
    std::vector<DefPlan> plans_;
    std::map<std::int32_t, std::int32_t> numbers_;  // by planned name; empty: the names are the numbers
};

}  // namespace

void GenerateFigure(const FigureRecipe& recipe, JwsFigure& doc) { FigureBuilder(recipe, doc).Build(); }

void MarkEveryDefinitionWritten(JwsFigure& doc) {
    for (JwwBlockDefinition& def : doc.blockDefs) {
        def.used = 1;
        def.usedIndex = def.number;
    }
}

}  // namespace morvane
