#include "run/figure_preview.h"

#include <cstdint>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "common/file_bytes.h"
#include "jwk/jwk_figure.h"
#include "jwk/jwk_translator.h"
#include "jww/jws_figure.h"
#include "platform/platform.h"
#include "run/jwk_route.h"

namespace morvane {

FigurePreviewRead ReadFigureForPreview(const std::filesystem::path& path, JwsFigure& figure) {
    try {
        if (JwkFigure::IsJwkFile(path)) {
            JwkFigure jwk;
            if (IoStatus read = jwk.LoadFromFile(path); !read) return {read};
            jwk.ComputeExtents();
            // A translator of its own: the curve numbers it hands out do not show.
            JwkTranslator translator;
            return {translator.Translate(jwk, figure, RunTranslationOptions())};
        }
        if (JwsFigure::IsJwsFile(path)) return {figure.LoadFromFile(path)};
        // Neither signature: a folder or a file that cannot be opened says why, one that can be
        // read is no figure.
        const std::string name = platform::PathToStoredText(path);
        std::error_code error;
        if (std::filesystem::is_directory(path, error))
            return {IoStatus::Failure(IoError::IsFolder, name, 0, Phrase(MessageId::CannotOpenIsFolder))};
        std::vector<std::uint8_t> first;
        if (IoStatus opened = ReadFilePrefix(path, 1, first); !opened) return {opened};
        return {IoStatus::Failure(IoError::BadValue, name, 0, Phrase(MessageId::PreviewNotAFigureFile)), true};
    } catch (const std::exception& e) {  // allocation, or a path without a narrow form
        return {IoStatus::Thrown(e, {}, MessageId::CannotReadBecause)};
    }
}

}  // namespace morvane
