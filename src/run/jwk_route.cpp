#include "run/jwk_route.h"

#include "jwk/jwk_figure.h"
#include "jwk/jwk_translator.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"

namespace morvane {

namespace {

// Empties the JWK document however the route ends, so nothing of one file reaches the next.
class ClearOnExit {
public:
    explicit ClearOnExit(JwkFigure& jwk) : jwk_(jwk) {}
    ~ClearOnExit() { jwk_.Clear(); }
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;

private:
    JwkFigure& jwk_;
};

}  // namespace

TranslationOptions RunTranslationOptions() {
    // Coordinates rounded half away from zero to 0.000001, entities that round to nothing
    // dropped, lines and texts within 0.000001000001 of vertical or horizontal made exactly so.
    return TranslationOptions{.decimals = 6, .snapDecimals = 6};
}

FigureStep ProduceJwkResult(std::span<const std::uint8_t> source, const std::string& sourceName, JwkFigure& jwk,
                            JwkTranslator& translator, JwsFigure& jws, ByteSink& out) {
    const ClearOnExit clear(jwk);
    if (const IoStatus read = jwk.LoadFromBytes(source, sourceName); !read) return ReadFailed(read);
    jwk.ComputeExtents();
    if (const IoStatus translated = translator.Translate(jwk, jws, RunTranslationOptions()); !translated) {
        return {FileOutcome::Failed, Phrase(MessageId::CannotTranslate, {translated.Described()})};
    }
    StampCurveAttribute(jws);
    return WriteStampedFigure(jws, out);
}

}  // namespace morvane
