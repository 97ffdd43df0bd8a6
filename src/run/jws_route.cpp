#include "run/jws_route.h"

#include "common/byte_source.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"
#include "jww/jws_stamped_copy.h"
#include "run/result_sink.h"

namespace morvane {

FigureStep ProduceJwsResult(ByteSource& source, const std::string& sourceName, JwsFigure& jws, ResultSink& out,
                            JwsCopyMemory* copyMemory) {
    const JwsCopyOutcome copy = WriteStampedCopy(source, out, {}, {}, copyMemory);
    if (copy.Copied()) return {};
    if (copy.result == JwsCopyResult::Failed && copy.status.code == IoError::WriteFailed) {
        return {FileOutcome::Failed, copy.status.Described(), true};
    }
    out.StartOver();  // a copy that gave up, or could not read the source: the full road says why
    if (const IoStatus read = jws.LoadFromSource(source, sourceName); !read) return ReadFailed(read);
    StampCurveAttribute(jws);
    return WriteStampedFigure(jws, out);
}

}  // namespace morvane
