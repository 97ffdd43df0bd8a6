/*
 * Makes the preview picture in one of three ways fixed at build time: through a loaded module,
 * through GDI, or not at all. In the first two the input is read and turned into a FigureDrawing
 * by the same helper, and only the painting and writing differ. In the module build
 * LoadPicturePainter must have succeeded before WritePreview, which calls through painter.module
 * without testing it. An empty Phrase means success throughout.
 */
#include "cli_preview.h"

#if defined(MORVANE_PICTURES_MODULE) || defined(MORVANE_PICTURES_GDI)
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "drawing/figure_drawing.h"
#include "jww/jws_figure.h"
#include "run/figure_preview.h"
#include "run/status_texts.h"
#endif

#if defined(MORVANE_PICTURES_MODULE)
#include "drawing/plain_drawing.h"
#include "platform/files.h"
#include "platform/modules.h"
#elif defined(MORVANE_PICTURES_GDI)
#include "drawing_gdi/figure_picture.h"
#endif

namespace morvane {

#if defined(MORVANE_PICTURES_MODULE) || defined(MORVANE_PICTURES_GDI)

namespace {

// The figure's drawing; empty when the file was read, else why not.
Phrase DrawPreviewFigure(const std::filesystem::path& input, FigureDrawing& drawing) {
    JwsFigure figure;
    // The drawing is assigned only after a successful read, so on failure the caller's object is
    // unchanged. The message names the input here, while later failures name the output.
    if (const FigurePreviewRead read = ReadFigureForPreview(input, figure); !read.status) {
        return Phrase(MessageId::CliPreviewNotWritten, {PathDisplayText(input), read.status.Described()});
    }
    drawing = DrawFigure(figure);
    return {};
}

}  // namespace

#endif

#if defined(MORVANE_PICTURES_MODULE)

namespace {

constexpr const char* kPictureModule = "morvane-picture";

// The PNG the module hands over, copied here, since its bytes are the module's.
struct ReceivedPng {
    // Passed to the module as an opaque context pointer; KeepPng fills it during the paint call.
    std::vector<unsigned char> bytes;
    bool lost = false;  // no memory to keep it
};

void KeepPng(void* context, const unsigned char* bytes, std::size_t size) {
    auto& png = *static_cast<ReceivedPng*>(context);
    // Running out of memory is noted in a flag because the caller is the module's code, and an
    // exception must not unwind through it. WritePreview turns the flag back into an error.
    try {
        png.bytes.assign(bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        png.lost = true;
    }
}

Phrase PaintFailure(MorvanePictureResult result) {
    switch (result) {
        case MorvanePictureNotEncoded: return MessageId::PictureNotEncoded;
        case MorvanePictureOutOfMemory: return MessageId::PictureNoMemory;
        // Also catches result values this program does not know, since they come from a separately
        // built module.
        default: return MessageId::PictureModuleFailed;
    }
}

}  // namespace

Phrase LoadPicturePainter(PicturePainter& painter) {
    const std::filesystem::path module = platform::ProgramModulePath(kPictureModule);
    // Without the program's folder there is no path to show, so the message builds the file name
    // itself.
    if (module.empty()) {
        return Phrase(MessageId::CliPicturesNotLoaded,
                      {std::string(kPictureModule) + ".so", MessageId::ProgramFolderUnknown});
    }
    const platform::ModuleSymbol entry = platform::LoadModuleSymbol(module, kPictureEntryName);
    if (entry.address == nullptr) {
        return Phrase(MessageId::CliPicturesNotLoaded, {PathDisplayText(module), entry.failure});
    }
    MorvanePictureEntry interfaceOf = nullptr;
    // The symbol's address is held as a data pointer, and copying its bytes avoids a cast between
    // data and function pointers. The copy is right only if both have the same size, which this
    // checks at compile time.
    static_assert(sizeof interfaceOf == sizeof entry.address);
    std::memcpy(&interfaceOf, &entry.address, sizeof interfaceOf);  // a function's address, as dlsym gives it
    const MorvanePictureInterface* interface = interfaceOf();
    // A null interface is reported as version 0. The version is compared before paint is looked
    // at, because the rest of the structure can be relied on only when the versions match.
    const std::uint32_t version = interface != nullptr ? interface->version : 0;
    if (version != kPictureInterfaceVersion || interface->paint == nullptr) {
        return Phrase(MessageId::CliPicturesOtherModule,
                      {PathDisplayText(module), std::to_string(version), std::to_string(kPictureInterfaceVersion)});
    }
    // Set only after every check, so a painter that failed to load keeps the module it had, null
    // by default.
    painter.module = interface;
    return {};
}

Phrase WritePreview(const PicturePainter& painter, const std::filesystem::path& input, int size,
                    const std::filesystem::path& output) {
    // Declared outside the block so that the PNG outlives it: the drawing data is freed at the
    // closing brace, before the file is written.
    ReceivedPng png;
    {
        FigureDrawing drawing;
        if (Phrase failed = DrawPreviewFigure(input, drawing); !failed.Empty()) return failed;
        const PlainDrawing plain(drawing);
        // Releases the first form of the drawing before painting, so that both are not held in
        // memory at once. From here on plain must not depend on it.
        drawing = {};
        // The view is made from plain, which therefore has to stay alive until paint returns.
        const MorvanePlainDrawing view = plain.View();
        MorvanePictureResult result = painter.module->paint(&view, size, KeepPng, &png);
        // The module can report success although KeepPng could not store the bytes; without this
        // line an incomplete picture would be written.
        if (result == MorvanePicturePainted && png.lost) result = MorvanePictureOutOfMemory;
        if (result != MorvanePicturePainted) {
            return Phrase(MessageId::CliPreviewNotWritten, {PathDisplayText(output), PaintFailure(result)});
        }
    }
    // Reached only with a complete PNG in memory, so a failed read or paint leaves the output file
    // untouched.
    if (const IoStatus written = platform::ReplaceWithBytes(output, png.bytes.data(), png.bytes.size()); !written) {
        return Phrase(MessageId::CliPreviewNotWritten, {PathDisplayText(output), written.Described()});
    }
    return {};
}

#elif defined(MORVANE_PICTURES_GDI)

// GDI needs no module, so the painter is left as it is and WritePreview ignores it.
Phrase LoadPicturePainter(PicturePainter&) { return {}; }

Phrase WritePreview(const PicturePainter&, const std::filesystem::path& input, int size,
                    const std::filesystem::path& output) {
    FigureDrawing drawing;
    if (Phrase failed = DrawPreviewFigure(input, drawing); !failed.Empty()) return failed;
    // Painting and writing are one call here, so its status covers both and either failure is
    // reported against the output path.
    if (const IoStatus written = WriteFigurePicture(drawing, size, output); !written) {
        return Phrase(MessageId::CliPreviewNotWritten, {PathDisplayText(output), written.Described()});
    }
    return {};
}

#else

// Both functions give the same answer in a build without a painter, so a caller learns of it from
// the first one it calls, before any file is read.
Phrase LoadPicturePainter(PicturePainter&) { return MessageId::CliPreviewUnavailable; }

Phrase WritePreview(const PicturePainter&, const std::filesystem::path&, int, const std::filesystem::path&) {
    return MessageId::CliPreviewUnavailable;
}

#endif

}  // namespace morvane
