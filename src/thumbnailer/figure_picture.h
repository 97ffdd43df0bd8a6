#pragma once
// A figure file as a picture: read (a .jws as it is, a .jwk translated as the conversion run
// translates it), drawn, painted on white and written as a PNG file.
#include <QImage>
#include <filesystem>

#include "common/io_status.h"
#include "drawing/figure_drawing.h"

namespace morvane {

class JwsFigure;

// Reads the figure file, a .jws or a .jwk told apart by their first bytes whatever the name.
// Fails, with the reason, for anything that is not a figure file read to its end.
IoStatus LoadFigureFile(const std::filesystem::path& path, JwsFigure& figure);

// The drawing painted into a square image of size pixels: white, the figure centred and fitted
// with a small margin, lines one pixel wide (wider from 512 pixels on).
QImage PaintPicture(const FigureDrawing& drawing, int size);

// Writes the image as a PNG file. The file appears complete or not at all: it is written under a
// temporary name beside it and renamed when done, and any previous file stays as it was on
// failure.
IoStatus WritePng(const QImage& image, const std::filesystem::path& path);

}  // namespace morvane
