#include "run/figure_step.h"

#include "common/io_status.h"
#include "jww/jws_figure.h"

namespace morvane {

FigureStep ReadFailed(const std::string& readerReason) {
    return {FileOutcome::Failed, readerReason + "; nothing written"};
}

FigureStep WriteStampedFigure(const JwsFigure& jws, ByteSink& out) {
    const IoStatus written = jws.SaveToSink(out, jws.version);
    if (written) return {};
    return {FileOutcome::Failed, written.Describe(), true};
}

}  // namespace morvane
