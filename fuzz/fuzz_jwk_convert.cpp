// A DOS figure of arbitrary bytes goes the whole JWK route: read, extents, translation, stamping
// and a save to memory. Whatever the input, nothing may crash, no input may take memory far
// beyond its file's budget (the limits tools/run-fuzz.sh sets), and a figure that was translated
// and written must read back completely with the same number of entities.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "jwk/jwk_figure.h"
#include "jwk/jwk_translator.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvane;
    JwkFigure jwk;
    jwk.LoadFromBytes(std::span<const std::uint8_t>(data, size), "fuzz.jwk");
    jwk.ComputeExtents();

    JwkTranslator trans;
    JwsFigure doc;
    if (!trans.Translate(jwk, doc, TranslationOptions{.decimals = 6, .snapDecimals = 6})) {
        if (doc.ElementCount() != 0) __builtin_trap();  // a failed translation leaves nothing to write
        return 0;
    }
    StampCurveAttribute(doc);
    std::vector<std::uint8_t> bytes;
    if (!doc.SaveToBytes(bytes, doc.version)) return 0;
    JwsFigure back;
    if (!back.LoadFromBytes(bytes, "fuzz.jws")) __builtin_trap();
    if (back.version != 420 || back.ElementCount() != doc.ElementCount() || back.order.size() != doc.order.size()) {
        __builtin_trap();
    }
    return 0;
}
