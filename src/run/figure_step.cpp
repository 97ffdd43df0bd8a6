#include "run/figure_step.h"

#include <system_error>
#include <vector>

#include "common/file_bytes.h"
#include "jww/jws_figure.h"
#include "run/status_texts.h"

namespace morvane {

FigureStep SignatureRejected(const std::filesystem::path& source, const std::string& notFigureReason) {
    std::error_code ec;
    if (std::filesystem::is_directory(source, ec)) return {FileOutcome::Failed, "cannot open: is a folder"};
    std::vector<std::uint8_t> prefix;
    if (const IoStatus opened = ReadFilePrefix(source, 1, prefix); !opened) {
        return {FileOutcome::Failed, opened.reason};
    }
    return {FileOutcome::NotAFigureFile, notFigureReason};
}

FigureStep ReadFailed(const std::string& readerReason) {
    return {FileOutcome::Failed, readerReason + "; nothing written"};
}

FigureStep SaveStampedFigure(const JwsFigure& jws, const std::filesystem::path& target) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(target, ec);
    const IoStatus written = jws.SaveToFile(target, jws.version);
    if (written) return {};
    return {FileOutcome::Failed, "cannot write " + PathDisplayText(target) + ": " + written.Describe() +
                                     (existed ? "; previous file kept" : "; nothing written")};
}

}  // namespace morvane
