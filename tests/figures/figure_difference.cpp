/*
 * Walks two figures in step and reports the first place where they differ, as a path with both
 * values. The message is the only state a Comparison holds; once it is set, the remaining checks
 * change nothing, so the order of the calls decides which difference is reported. Sizes are
 * compared before elements, and the same message then stops the loops from indexing lists of
 * unequal length. The figure's own entities and those of its block definitions share one routine,
 * told apart by a path prefix.
 */
#include "figures/figure_difference.h"

#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "jww/jws_figure.h"

namespace morvane {

namespace {

std::string Quoted(const JwwString& text) {
    std::string out = text.form == TextForm::Unicode ? "u'" : "'";
    for (const char ch : text.bytes) {
        // Without the cast, a signed char such as 0x94 would be negative, fail the range test and
        // then index kHex below its start. As an unsigned value it prints as \x94. Quotes and
        // backslashes are not escaped, so the result is for reading, not for parsing back.
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F) {
            out += ch;
        } else {
            static constexpr std::string_view kHex = "0123456789abcdef";
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out + "'";
}

// Collects the first difference; later checks are skipped once one is found.
class Comparison {
public:
    const std::string& Result() const { return first_; }

    void Figures(const JwsFigure& e, const JwsFigure& a) {
        Value("signature", e.signature, a.signature);
        Value("version", e.version, a.version);
        Bytes("basePoint", e.basePointX, a.basePointX);
        Bytes("basePointY", e.basePointY, a.basePointY);
        Bytes("headerInts", e.headerInts, a.headerInts);
        Bytes("headerReals", e.headerReals, a.headerReals);
        Bytes("extentMinX", e.extentMinX, a.extentMinX);
        Bytes("extentMinY", e.extentMinY, a.extentMinY);
        Bytes("extentMaxX", e.extentMaxX, a.extentMaxX);
        Bytes("extentMaxY", e.extentMaxY, a.extentMaxY);
        Value("layerGroups.size", e.layerGroups.size(), a.layerGroups.size());
        for (std::size_t i = 0; i < e.layerGroups.size() && i < a.layerGroups.size(); ++i) {
            Bytes(Name("layerGroups", i) + ".scale", e.layerGroups[i].scale, a.layerGroups[i].scale);
        }
        Entities("", e, a);
        Value("trailingBytes", e.trailingBytes, a.trailingBytes);
        Value("blockDefs.size", e.blockDefs.size(), a.blockDefs.size());
        // An empty first_ also proves that both lists have the same size, because the check above
        // would have set it otherwise. That is why a.blockDefs[d] needs no bound of its own; List
        // relies on the same rule.
        for (std::size_t d = 0; d < e.blockDefs.size() && first_.empty(); ++d) {
            const JwwBlockDefinition& ed = e.blockDefs[d];
            const JwwBlockDefinition& ad = a.blockDefs[d];
            const std::string where = Name("blockDefs", d);
            // Only the fixed part can be compared as raw bytes; the name and the entity lists own
            // memory elsewhere, so they get their own checks below.
            Bytes(where, static_cast<const JwwBlockDefinitionFixed&>(ed),
                  static_cast<const JwwBlockDefinitionFixed&>(ad));
            Text(where + ".name", ed.name, ad.name);
            Value(where + ".used", static_cast<int>(ed.used), static_cast<int>(ad.used));
            Value(where + ".usedIndex", ed.usedIndex, ad.usedIndex);
            Entities(where + ".", ed, ad);
        }
    }

private:
    static std::string Name(std::string_view list, std::size_t i) {
        return std::string(list) + "[" + std::to_string(i) + "]";
    }

    template <class T>
    void Value(const std::string& where, const T& e, const T& a) {
        if (!first_.empty() || e == a) return;
        if constexpr (std::is_same_v<T, std::string>) {
            first_ = where + ": " + Quoted(JwwString(e)) + " != " + Quoted(JwwString(a));
        } else {
            first_ = where + ": " + std::to_string(e) + " != " + std::to_string(a);
        }
    }

    void Text(const std::string& where, const JwwString& e, const JwwString& a) {
        if (first_.empty() && !(e == a)) first_ = where + ": " + Quoted(e) + " != " + Quoted(a);
    }

    // Trivially copyable records, compared byte for byte; names the first byte that differs.
    template <class T>
    void Bytes(const std::string& where, const T& e, const T& a) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!first_.empty()) return;
        unsigned char eb[sizeof(T)];
        unsigned char ab[sizeof(T)];
        // Copying whole objects compares bit patterns: 0.0 and -0.0 differ, and any padding inside
        // a record counts too.
        std::memcpy(eb, &e, sizeof(T));
        std::memcpy(ab, &a, sizeof(T));
        // On a little-endian machine the doubles 1.0 and 2.0 first differ in byte 6, F0 against
        // 00, which gives "byte 6 of 8: 240 != 0".
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            if (eb[i] != ab[i]) {
                first_ = where + ": byte " + std::to_string(i) + " of " + std::to_string(sizeof(T)) + ": " +
                         std::to_string(eb[i]) + " != " + std::to_string(ab[i]);
                return;
            }
        }
    }

    template <class T, class Each>
    void List(const std::string& where, const std::vector<T>& e, const std::vector<T>& a, Each each) {
        Value(where + ".size", e.size(), a.size());
        for (std::size_t i = 0; i < e.size() && first_.empty(); ++i) each(Name(where, i), e[i], a[i]);
    }

    void TextParts(const std::string& where, const JwwText& e, const JwwText& a) {
        Bytes(where, static_cast<const JwwTextFixed&>(e), static_cast<const JwwTextFixed&>(a));
        Text(where + ".fontName", e.fontName, a.fontName);
        Text(where + ".text", e.text, a.text);
    }

    void Entities(const std::string& prefix, const JwwEntitySet& e, const JwwEntitySet& a) {
        // The order list is checked before the entity lists, so a missing entity shows up here
        // first: a door figure that lost one of its 12 top-level entities reports "order.size: 12
        // != 11", not the size of the list it was lost from.
        Value(prefix + "order.size", e.order.size(), a.order.size());
        for (std::size_t i = 0; i < e.order.size() && i < a.order.size() && first_.empty(); ++i) {
            Value(Name(prefix + "order", i) + ".kind", e.order[i].kind, a.order[i].kind);
            Value(Name(prefix + "order", i) + ".index", e.order[i].index, a.order[i].index);
        }
        const auto plain = [this](const std::string& where, const auto& x, const auto& y) { Bytes(where, x, y); };
        List(prefix + "lines", e.lines, a.lines, plain);
        List(prefix + "arcs", e.arcs, a.arcs, plain);
        List(prefix + "points", e.points, a.points, plain);
        List(prefix + "solids", e.solids, a.solids, plain);
        List(prefix + "blocks", e.blocks, a.blocks, plain);
        List(prefix + "texts", e.texts, a.texts,
             [this](const std::string& where, const JwwText& x, const JwwText& y) { TextParts(where, x, y); });
        List(prefix + "dims", e.dims, a.dims,
             [this](const std::string& where, const JwwDimension& x, const JwwDimension& y) {
                 // A dimension contains a text with strings, so it cannot go through Bytes as a
                 // whole. A new field in JwwDimension has to be added here, or its differences go
                 // unnoticed.
                 Bytes(where + ".header", x.header, y.header);
                 Bytes(where + ".dimLine", x.dimLine, y.dimLine);
                 TextParts(where + ".dimText", x.dimText, y.dimText);
                 Value(where + ".auxMode", x.auxMode, y.auxMode);
                 Bytes(where + ".auxLine1", x.auxLine1, y.auxLine1);
                 Bytes(where + ".auxLine2", x.auxLine2, y.auxLine2);
                 Bytes(where + ".auxPoint1", x.auxPoint1, y.auxPoint1);
                 Bytes(where + ".auxPoint2", x.auxPoint2, y.auxPoint2);
                 Bytes(where + ".auxPoint3", x.auxPoint3, y.auxPoint3);
                 Bytes(where + ".auxPoint4", x.auxPoint4, y.auxPoint4);
             });
    }

    std::string first_;
};

}  // namespace

std::string FigureDifference(const JwsFigure& expected, const JwsFigure& actual) {
    Comparison c;
    c.Figures(expected, actual);
    // The result is copied out before c is destroyed. Each call needs a fresh Comparison, since a
    // message once set is not cleared.
    return c.Result();
}

}  // namespace morvane
