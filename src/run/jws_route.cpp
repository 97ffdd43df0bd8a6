#include "run/jws_route.h"

#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"

namespace morvane {

FigureStep ProduceJwsResult(std::span<const std::uint8_t> source, const std::string& sourceName, JwsFigure& jws,
                            ByteSink& out) {
    if (const IoStatus read = jws.LoadFromBytes(source, sourceName); !read) return ReadFailed(read);
    StampCurveAttribute(jws);
    return WriteStampedFigure(jws, out);
}

}  // namespace morvane
