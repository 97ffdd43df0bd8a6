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

FigureStep ConvertJwkFile(const std::filesystem::path& source, const std::filesystem::path& target, JwkFigure& jwk,
                          JwkTranslator& translator, JwsFigure& jws) {
    const ClearOnExit clear(jwk);
    if (!JwkFigure::IsJwkFile(source)) return SignatureRejected(source, "not a DOS Jw_cad figure file (signature)");
    if (const IoStatus read = jwk.LoadFromFile(source); !read) return ReadFailed(read.Describe());
    jwk.ComputeExtents();
    if (const IoStatus translated = translator.Translate(jwk, jws, RunTranslationOptions()); !translated) {
        return {FileOutcome::Failed, "cannot translate: " + translated.Describe() + "; nothing written"};
    }
    StampCurveAttribute(jws);
    return SaveStampedFigure(jws, target);
}

}  // namespace morvane
