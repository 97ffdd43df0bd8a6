#pragma once
// The road of a .jwk source through a run: read the DOS figure, translate it into the JWS
// document (version 420), stamp curve attribute 1 and write the target. The run has settled the
// target and made any backup before; the JWK document is emptied afterwards in every case.
#include <filesystem>

#include "run/figure_step.h"

namespace morvane {

class JwkFigure;
class JwkTranslator;
class JwsFigure;
struct TranslationOptions;

// How the run translates every .jwk source; whatever shows a .jwk figure translates it so too,
// so that what is seen is what the run writes.
TranslationOptions RunTranslationOptions();

// A figure that is not read completely or cannot be translated is not written: the target keeps
// what it held and the step fails with the reason.
FigureStep ConvertJwkFile(const std::filesystem::path& source, const std::filesystem::path& target, JwkFigure& jwk,
                          JwkTranslator& translator, JwsFigure& jws);

}  // namespace morvane
