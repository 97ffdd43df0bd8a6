/*
 * Turns a failed read or save into a Failed step that carries the error's description.
 */
#include "run/figure_step.h"

#include "common/io_status.h"
#include "jww/jws_figure.h"

namespace morvane {

FigureStep ReadFailed(const IoStatus& read) {
    return {FileOutcome::Failed, Phrase(MessageId::NothingWritten, {read.Described()})};
}

FigureStep WriteStampedFigure(const JwsFigure& jws, ByteSink& out) {
    const IoStatus written = jws.SaveToSink(out, jws.version);
    // A default step stands for success.
    if (written) return {};
    return {FileOutcome::Failed, written.Described(), true};
}

}  // namespace morvane
