#pragma once
// A figure's drawing as a picture: painted on white and written as a PNG file (the figure file is
// read by run/figure_preview.h). The thumbnailer's pictures and morvane-cli --preview's are made
// here, so that both show the same.
#include <QByteArray>
#include <QImage>
#include <filesystem>

#include "common/io_status.h"
#include "drawing/figure_drawing.h"
#include "drawing/paint_rules.h"

namespace morvane {

// The drawing painted into a square image of size pixels (kSmallestPicture to kLargestPicture of
// drawing/paint_rules.h): white, the figure centred and fitted by PictureOptions. Needs a Qt
// application.
QImage PaintPicture(const FigureDrawing& drawing, int size);

// The drawing painted by PaintPicture and encoded as PNG into png, for a program without a Qt
// application of its own: one on Qt's offscreen platform is made for the painting (no display is
// needed) and ended afterwards, so that only the programs that make a picture start Qt at all.
// Writes no file. Never throws.
IoStatus FigurePng(const FigureDrawing& drawing, int size, QByteArray& png);

// FigurePng written as a PNG file. The file appears complete or not at all: it is written under a
// temporary name beside it and renamed when done, and any previous file stays as it was on
// failure. Never throws.
IoStatus WriteFigurePicture(const FigureDrawing& drawing, int size, const std::filesystem::path& path);

}  // namespace morvane
