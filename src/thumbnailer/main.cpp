// morvane-thumbnailer -s SIZE INPUT OUTPUT: the picture of a figure file (.jws or .jwk) as a PNG
// of SIZE x SIZE pixels, as file managers ask thumbnailers for it. Needs no display: Qt paints
// offscreen. Exit status: 0 written; 1 the input is no readable figure file, or the picture could
// not be written (nothing is written then); 2 a usage error. Its messages are in the user's language.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "drawing_qt/figure_picture.h"
#include "jww/jws_figure.h"
#include "platform/platform.h"
#include "run/figure_preview.h"
#include "run/messages.h"
#include "run/status_texts.h"

namespace {

struct Request {
    int size = 0;
    std::filesystem::path input, output;
};

bool ParseSize(std::string_view text, int& size) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc() && end == text.data() + text.size() && size >= morvane::kSmallestPicture &&
           size <= morvane::kLargestPicture;
}

// -s SIZE (or --size SIZE) and two paths, in any order; "--" ends the options.
bool ParseArguments(int argc, char** argv, Request& request) {
    std::vector<std::string_view> paths;
    bool sized = false, options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "-s" || argument == "--size")) {
            if (i + 1 == argc || !ParseSize(argv[++i], request.size)) return false;
            sized = true;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            return false;
        } else {
            paths.push_back(argument);
        }
    }
    if (!sized || paths.size() != 2) return false;
    request.input = std::filesystem::path(paths[0]);
    request.output = std::filesystem::path(paths[1]);
    return true;
}

void Say(const std::string& text) {
    morvane::platform::WriteText(stderr, "morvane-thumbnailer: " + morvane::TerminalText(text) + "\n");
}

int Fail(const morvane::IoStatus& status) {
    const morvane::Phrase failed(morvane::MessageId::ThumbnailerFailed, {status.file, status.Described()});
    Say(morvane::Text(morvane::UserLanguage(), failed));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Request request;
    if (!ParseArguments(argc, argv, request)) {
        morvane::platform::WriteText(
            stderr, morvane::Message(morvane::UserLanguage(), morvane::MessageId::ThumbnailerUsage) + "\n");
        return 2;
    }
    morvane::JwsFigure figure;
    if (const morvane::FigurePreviewRead read = morvane::ReadFigureForPreview(request.input, figure); !read.status)
        return Fail(read.status);
    const morvane::FigureDrawing drawing = morvane::DrawFigure(figure);
    figure.Clear();

    const morvane::IoStatus written = morvane::WriteFigurePicture(drawing, request.size, request.output);
    return written ? 0 : Fail(written);
}
