#pragma once
// The picture module's one entry (morvane-picture, loaded by morvane-cli on Linux for --preview,
// so that a program that only converts never loads Qt): the painter of drawing_qt behind a plain C
// interface. The module paints the drawing it is given into PNG bytes and hands them to a
// callback; it writes no file and keeps nothing. The program checks the interface's version before
// it uses anything else, so that a module of another Morvane is refused rather than misused.
#include <cstddef>
#include <cstdint>

#include "drawing/plain_drawing.h"

extern "C" {

enum MorvanePictureResult : std::int32_t {
    MorvanePicturePainted,
    MorvanePictureBadDrawing,   // the plain drawing is unsound (DrawingFromPlain)
    MorvanePictureNotEncoded,   // the picture could not be made into a PNG
    MorvanePictureOutOfMemory,  // the picture does not fit in memory
    MorvanePictureFailed,       // anything else went wrong inside the module
};

// Takes the whole PNG, once, and copies what it keeps: the bytes are the module's.
using MorvanePngSink = void (*)(void* context, const unsigned char* bytes, std::size_t size);

// What the entry gives. version comes first and stays first in every version to come: the rest
// may only be used when it is kPictureInterfaceVersion.
struct MorvanePictureInterface {
    std::uint32_t version;
    // The drawing painted into a white square of size pixels (kSmallestPicture to
    // kLargestPicture) as the thumbnails are; the PNG goes to sink(context, ...) before a return of
    // MorvanePicturePainted, and nowhere on any other result. Never throws.
    MorvanePictureResult (*paint)(const MorvanePlainDrawing* drawing, std::int32_t size, MorvanePngSink sink,
                                  void* context);
};

// The exported entry, by the name kPictureEntryName.
using MorvanePictureEntry = const MorvanePictureInterface* (*)();

}  // extern "C"

namespace morvane {

// A new number for every change of the interface above or of the plain drawing's records.
inline constexpr std::uint32_t kPictureInterfaceVersion = 1;

inline constexpr const char* kPictureEntryName = "morvane_picture_interface";

}  // namespace morvane
