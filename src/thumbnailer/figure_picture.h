#pragma once
// A figure's drawing as a picture: painted on white and written as a PNG file (the figure file is
// read by run/figure_preview.h).
#include <QImage>
#include <filesystem>

#include "common/io_status.h"
#include "drawing/figure_drawing.h"

namespace morvane {

// The drawing painted into a square image of size pixels: white, the figure centred and fitted
// with a small margin, lines one pixel wide (wider from 512 pixels on).
QImage PaintPicture(const FigureDrawing& drawing, int size);

// Writes the image as a PNG file. The file appears complete or not at all: it is written under a
// temporary name beside it and renamed when done, and any previous file stays as it was on
// failure.
IoStatus WritePng(const QImage& image, const std::filesystem::path& path);

}  // namespace morvane
