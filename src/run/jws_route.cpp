#include "run/jws_route.h"

#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"

namespace morvane {

FigureStep ConvertJwsFile(const std::filesystem::path& source, const std::filesystem::path& target, JwsFigure& jws) {
    if (!JwsFigure::IsJwsFile(source)) return SignatureRejected(source, "not a Jww figure file (signature)");
    if (const IoStatus read = jws.LoadFromFile(source); !read) return ReadFailed(read.Describe());
    StampCurveAttribute(jws);
    return SaveStampedFigure(jws, target);
}

}  // namespace morvane
