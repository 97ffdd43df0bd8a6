#pragma once
// A figure's drawing as a picture, painted with GDI on white and encoded as PNG by GDI+ (a
// library of the system): the pictures of morvane-cli --preview on Windows, as
// drawing_qt/figure_picture.h makes them elsewhere (the figure file is read by
// run/figure_preview.h).
#include <filesystem>

#include "common/io_status.h"
#include "drawing/figure_drawing.h"
#include "drawing/paint_rules.h"

namespace morvane {

// The drawing painted into a white square of size pixels (kSmallestPicture to kLargestPicture),
// fitted by PictureOptions, and written as a PNG file at path: complete or not at all, a previous
// file staying as it was on failure. Needs no window or display. Never throws.
IoStatus WriteFigurePicture(const FigureDrawing& drawing, int size, const std::filesystem::path& path);

}  // namespace morvane
