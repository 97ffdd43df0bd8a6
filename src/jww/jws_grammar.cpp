#include "jww/jws_grammar.h"

#include <cstring>
#include <string>

namespace morvane {

namespace {

template <class T>
std::size_t Put(std::uint8_t* out, std::size_t at, T value) {
    std::memcpy(out + at, &value, sizeof value);
    return at + sizeof value;
}

std::string Utf16Units(std::string_view ascii) {
    std::string units;
    for (const char c : ascii) {
        units.push_back(c);
        units.push_back('\0');
    }
    return units;
}

}  // namespace

bool IsTempImageReference(std::string_view bytes, TextForm form) {
    static const std::string unicodePrefix = Utf16Units(kTempImagePrefix);
    return bytes.starts_with(form == TextForm::Unicode ? std::string_view(unicodePrefix) : kTempImagePrefix);
}

bool KeepsTempImageReferences(JwsLayout written, std::string_view trailingBytes) {
    // An image section that holds images names them by their "^@BM%temp%" references.
    if (!written.HasImageSection() || trailingBytes.size() < sizeof(std::uint32_t)) return false;
    std::uint32_t images = 0;
    std::memcpy(&images, trailingBytes.data(), sizeof images);
    return images > 0;
}

ClassTagBytes WrittenClassTag(std::int32_t kind, JwsLayout layout, ClassNumbering& numbering) {
    ClassTagBytes tag;
    std::uint8_t* const out = tag.bytes.data();
    const std::int64_t index = numbering.IndexOf(kind);
    if (index == 0) {
        const std::string_view name = RuleOf(kind).className;
        std::size_t at = Put(out, 0, kNewClassTag);
        at = Put(out, at, layout.SchemaNumber());
        at = Put(out, at, static_cast<std::uint16_t>(name.size()));
        std::memcpy(out + at, name.data(), name.size());
        tag.size = at + name.size();
        numbering.Introduce(kind);
    } else if (WritesShortRef(index)) {
        tag.size = Put(out, 0, static_cast<std::uint16_t>(kClassRefBase + index));
    } else {
        tag.size = Put(out, Put(out, 0, kLongClassRefTag), static_cast<std::uint32_t>(index) + kLongClassRefBit);
    }
    return tag;
}

std::size_t PutCount(std::uint32_t n, std::span<std::uint8_t, 6> out) {
    if (n < kLongCountMarker) return Put(out.data(), 0, static_cast<std::uint16_t>(n));
    return Put(out.data(), Put(out.data(), 0, kLongCountMarker), n);
}

std::size_t PutTextLength(std::uint64_t units, TextForm form, std::span<std::uint8_t, 10> out) {
    std::uint8_t* const b = out.data();
    std::size_t at = 0;
    if (form == TextForm::Unicode) at = Put(b, Put(b, at, kLongTextByte), kUnicodeTextMarker);
    if (units < kLongTextByte) return Put(b, at, static_cast<std::uint8_t>(units));
    at = Put(b, at, kLongTextByte);
    if (units < kUnicodeTextMarker) return Put(b, at, static_cast<std::uint16_t>(units));
    return Put(b, Put(b, at, kLongTextMarker), static_cast<std::uint32_t>(units));
}

HeaderAttributes AttributesAt(const std::uint8_t* bytes, JwsLayout layout) {
    HeaderAttributes h{};
    const auto get = [bytes, layout](std::size_t wideOffset, auto& value) {
        std::memcpy(&value, bytes + layout.FieldOffset(wideOffset), sizeof value);
    };
    get(offsetof(JwwEntityHeader, penStyle), h.penStyle);
    get(offsetof(JwwEntityHeader, penColor), h.penColor);
    if (layout.HasPenWidth()) get(offsetof(JwwEntityHeader, penWidth), h.penWidth);
    get(offsetof(JwwEntityHeader, layer), h.layer);
    get(offsetof(JwwEntityHeader, layerGroup), h.layerGroup);
    return h;
}

void PutAttributes(std::uint8_t* bytes, JwsLayout layout, const HeaderAttributes& h) {
    const auto put = [bytes, layout](std::size_t wideOffset, auto value) {
        std::memcpy(bytes + layout.FieldOffset(wideOffset), &value, sizeof value);
    };
    put(offsetof(JwwEntityHeader, penStyle), h.penStyle);
    put(offsetof(JwwEntityHeader, penColor), h.penColor);
    if (layout.HasPenWidth()) put(offsetof(JwwEntityHeader, penWidth), h.penWidth);
    put(offsetof(JwwEntityHeader, layer), h.layer);
    put(offsetof(JwwEntityHeader, layerGroup), h.layerGroup);
}

void PutHeader(std::uint8_t* bytes, JwsLayout layout, std::uint32_t curveAttr, const HeaderAttributes& h,
               std::uint16_t flags) {
    std::memcpy(bytes + offsetof(JwwEntityHeader, curveAttr), &curveAttr, sizeof curveAttr);
    PutAttributes(bytes, layout, h);
    std::memcpy(bytes + layout.FieldOffset(offsetof(JwwEntityHeader, flags)), &flags, sizeof flags);
}

}  // namespace morvane
