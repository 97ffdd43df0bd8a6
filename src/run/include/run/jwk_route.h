#pragma once
// The road of a .jwk source through a run: the DOS figure read from the source's bytes,
// translated into the JWS document (version 420), stamped with curve attribute 1 and written to
// out. As for the JWS route, the run has read the source and decides what becomes of the bytes;
// the JWK document is emptied afterwards in every case.
#include <cstdint>
#include <span>
#include <string>

#include "run/figure_step.h"

namespace morvane {

class ByteSink;
class JwkFigure;
class JwkTranslator;
class JwsFigure;
struct TranslationOptions;

// How the run translates every .jwk source; whatever shows a .jwk figure translates it so too,
// so that what is seen is what the run writes.
TranslationOptions RunTranslationOptions();

// A figure that is not read completely or cannot be translated writes nothing to out and fails
// with the reason.
FigureStep ProduceJwkResult(std::span<const std::uint8_t> source, const std::string& sourceName, JwkFigure& jwk,
                            JwkTranslator& translator, JwsFigure& jws, ByteSink& out);

}  // namespace morvane
