#include "run/jws_route.h"

#include "common/atomic_file_output.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"
#include "jww/jws_stamped_copy.h"

namespace morvane {

FigureStep ConvertJwsFile(const std::filesystem::path& source, const std::filesystem::path& target, JwsFigure& jws) {
    if (!JwsFigure::IsJwsFile(source)) return SignatureRejected(source, "not a Jww figure file (signature)");
    if (WriteStampedCopyOf(source, target)) return {};
    if (const IoStatus read = jws.LoadFromFile(source); !read) return ReadFailed(read.Describe());
    StampCurveAttribute(jws);
    return SaveStampedFigure(jws, target);
}

bool WriteStampedCopyOf(const std::filesystem::path& source, const std::filesystem::path& target) {
    try {
        bool copied = false;
        const IoStatus written = WriteFileAtomically(target, [&](ByteSink& sink, IoStatus& /*status*/) {
            copied = WriteStampedCopy(source, sink).Copied();
            return copied;  // anything else discards the temporary file
        });
        return copied && written.ok();
    } catch (const std::exception&) {  // a path without a narrow form: the full road says so
        return false;
    }
}

}  // namespace morvane
