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

FigureStep SaveStampedFigure(JwsFigure& jws, const std::filesystem::path& target) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(target, ec);
    if (jws.SaveToFile(target, jws.version)) return {};
    std::string why = jws.LastStatus().Describe();
    if (const std::string lead = "cannot write: "; why.rfind(lead, 0) == 0) why.erase(0, lead.size());
    return {FileOutcome::Failed, "cannot write " + PathDisplayText(target) + ": " + why +
                                     (existed ? "; previous file kept" : "; nothing written")};
}

}  // namespace morvane
