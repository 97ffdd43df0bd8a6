#pragma once
// Composes .jws file bytes field by field, independently of the writer under test, so reader
// tests can state exactly what a file holds and writer tests what a file must hold.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jww_string_bytes.h"

namespace morvane::testing {

// The attribute header fields of one entity as a fixture writes them.
struct Attr {
    std::uint32_t curveAttr = 0;
    std::uint8_t penStyle = 1;
    std::uint16_t penColor = 1;
    std::uint16_t penWidth = 0;  // left out for versions below 351
    std::uint16_t layer = 0;
    std::uint16_t layerGroup = 0;
    std::uint16_t flags = 0;
};

class JwsFixture {
public:
    explicit JwsFixture(std::int32_t fileVersion = 600, std::string_view signature = "JwsData") : version(fileVersion) {
        Raw(signature);
        bytes.resize(7, 0);
        bytes.resize(200, 0x2E);
        I32(version);
        F64(1.5).F64(-2.5);                           // base point
        for (int g = 0; g < 16; ++g) F64(g + 1);      // layer group scales
        for (int i = 0; i < 6; ++i) I32(10 * i + 1);  // carried-through integers
        for (int i = 0; i < 6; ++i) F64(0.25 * i);    // carried-through reals
        F64(-100).F64(-50).F64(100).F64(50);          // extents
    }

    std::int32_t version;
    std::vector<std::uint8_t> bytes;

    template <class T>
    JwsFixture& Put(T v) {
        const auto at = bytes.size();
        bytes.resize(at + sizeof v);
        std::memcpy(bytes.data() + at, &v, sizeof v);
        return *this;
    }
    JwsFixture& U8(std::uint8_t v) { return Put(v); }
    JwsFixture& U16(std::uint16_t v) { return Put(v); }
    JwsFixture& U32(std::uint32_t v) { return Put(v); }
    JwsFixture& I32(std::int32_t v) { return Put(v); }
    JwsFixture& F64(double v) { return Put(v); }
    JwsFixture& Raw(std::string_view s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }

    // A count: 16 bits, or 0xFFFF and 32 bits from 0xFFFF on.
    JwsFixture& Count(std::int64_t n) {
        if (n < 0xFFFF) return U16(static_cast<std::uint16_t>(n));
        return U16(0xFFFF).I32(static_cast<std::int32_t>(n));
    }
    JwsFixture& NewClass(std::string_view name) {
        U16(0xFFFF).U16(static_cast<std::uint16_t>(version)).U16(static_cast<std::uint16_t>(name.size()));
        return Raw(name);
    }
    JwsFixture& Ref(std::uint32_t index) { return U16(static_cast<std::uint16_t>(0x8000 + index)); }
    JwsFixture& LongRef(std::uint32_t index) { return U16(0x7FFF).U32(index | 0x80000000u); }

    JwsFixture& Header(const Attr& a = {}) {
        U32(a.curveAttr).U8(a.penStyle).U16(a.penColor);
        if (version >= 351) U16(a.penWidth);
        return U16(a.layer).U16(a.layerGroup).U16(a.flags);
    }
    JwsFixture& Line(double x1, double y1, double x2, double y2, const Attr& a = {}) {
        return Header(a).F64(x1).F64(y1).F64(x2).F64(y2);
    }
    JwsFixture& Arc(double cx, double cy, double r, const Attr& a = {}) {
        return Header(a).F64(cx).F64(cy).F64(r).F64(0.5).F64(1.0).F64(0.25).F64(1.0).I32(0);
    }
    // The code part is written when given (a point of pen style 100 carries it).
    JwsFixture& Point(double x, double y, const Attr& a = {}, std::optional<std::int32_t> code = std::nullopt) {
        Header(a).F64(x).F64(y).I32(7);
        if (code) I32(*code).F64(0.75).F64(2.0);
        return *this;
    }
    JwsFixture& TextFixed(double x, const Attr& a = {}) {
        return Header(a).F64(x).F64(2).F64(x + 10).F64(2).I32(3).F64(2.5).F64(3.5).F64(0.5).F64(90);
    }
    // A text entity with two Ansi text fields.
    JwsFixture& Text(double x, std::string_view font, std::string_view text, const Attr& a = {}) {
        return TextFixed(x, a).AnsiText(font).AnsiText(text);
    }
    JwsFixture& Solid(const Attr& a = {}, std::optional<std::int32_t> color = std::nullopt) {
        Header(a);
        for (int i = 0; i < 8; ++i) F64(i);
        if (color) I32(*color);
        return *this;
    }
    JwsFixture& Block(std::int32_t number, const Attr& a = {}) {
        return Header(a).F64(5).F64(6).F64(1).F64(1).F64(0).I32(number);
    }
    // A dimension: its header, line and text; the auxiliary part from version 420 on.
    JwsFixture& Dimension(std::string_view text, const Attr& a = {}) {
        Header(a).Line(0, 0, 10, 0, a).Text(1, "font", text, a);
        if (version >= 420) {
            U16(3).Line(0, 1, 0, 2, a).Line(10, 1, 10, 2, a);
            for (int i = 0; i < 4; ++i) Point(i, i, a);
        }
        return *this;
    }
    JwsFixture& BlockDefFixed(std::int32_t number, std::uint32_t stamp = 0, const Attr& a = {}) {
        return Header(a).I32(number).I32(77).U32(stamp);
    }

    // Text fields: the Ansi form, its 32-bit length form, and the Unicode form.
    JwsFixture& AnsiText(std::string_view s) {
        if (s.size() < 255) return U8(static_cast<std::uint8_t>(s.size())).Raw(s);
        if (s.size() < 0xFFFE) return U8(0xFF).U16(static_cast<std::uint16_t>(s.size())).Raw(s);
        return U8(0xFF).U16(0xFFFF).U32(static_cast<std::uint32_t>(s.size())).Raw(s);
    }
    JwsFixture& UnicodeText(std::u16string_view s) {
        U8(0xFF).U16(0xFFFE);
        if (s.size() < 255) {
            U8(static_cast<std::uint8_t>(s.size()));
        } else if (s.size() < 0xFFFE) {
            U8(0xFF).U16(static_cast<std::uint16_t>(s.size()));
        } else {
            U8(0xFF).U16(0xFFFF).U32(static_cast<std::uint32_t>(s.size()));
        }
        for (const char16_t c : s) U16(static_cast<std::uint16_t>(c));
        return *this;
    }

    std::size_t size() const { return bytes.size(); }
};

// n empty block definitions and nothing else: 32 bytes each in the file, the smallest objects
// it can hold, and nearly ten times that in memory.
inline JwsFixture EmptyDefinitions(std::int32_t n) {
    JwsFixture f(600);
    f.Count(0).Count(n);
    for (std::int32_t i = 0; i < n; ++i) {
        (i == 0 ? f.NewClass("CDataList") : f.Ref(1)).BlockDefFixed(i).AnsiText("").Count(0);
    }
    return f;
}

}  // namespace morvane::testing
