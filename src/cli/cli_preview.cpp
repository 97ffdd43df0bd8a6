#include "cli_preview.h"

#if defined(MORVANE_PICTURES_QT)
#include "drawing_qt/figure_picture.h"
#elif defined(MORVANE_PICTURES_GDI)
#include "drawing_gdi/figure_picture.h"
#endif

#if defined(MORVANE_PICTURES_QT) || defined(MORVANE_PICTURES_GDI)
#include "drawing/figure_drawing.h"
#include "jww/jws_figure.h"
#include "run/figure_preview.h"
#include "run/status_texts.h"
#endif

namespace morvane {

#if defined(MORVANE_PICTURES_QT) || defined(MORVANE_PICTURES_GDI)

bool PreviewAvailable() { return true; }

Phrase WritePreview(const std::filesystem::path& input, int size, const std::filesystem::path& output) {
    JwsFigure figure;
    if (const FigurePreviewRead read = ReadFigureForPreview(input, figure); !read.status) {
        return Phrase(MessageId::CliPreviewNotWritten, {PathDisplayText(input), read.status.Described()});
    }
    const FigureDrawing drawing = DrawFigure(figure);
    figure.Clear();
    if (const IoStatus written = WriteFigurePicture(drawing, size, output); !written) {
        return Phrase(MessageId::CliPreviewNotWritten, {PathDisplayText(output), written.Described()});
    }
    return {};
}

#else

bool PreviewAvailable() { return false; }

Phrase WritePreview(const std::filesystem::path&, int, const std::filesystem::path&) {
    return MessageId::CliPreviewUnavailable;
}

#endif

}  // namespace morvane
