#pragma once
// Small figures with every entity kind, for the examples/ folder and the tests: a Jww figure built
// in the figure model and written by the project's writer, and a DOS Jw_cad figure composed byte
// for byte after the .jwk layout.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "jww/jws_figure.h"

namespace morvane::examples {

// A door symbol: lines, a full circle and a quarter arc, a plain point and a point with a code
// part, two texts (one in Japanese), a dimension with all its parts, a solid with its own colour,
// and a block insertion of a definition that holds a line and an arc; a second definition that
// nothing uses. Curve attributes 0, 3 and 5000, so the stamping shows.
JwsFigure DoorFigure(std::int32_t version);

// The door figure as the bytes of a .jws file of the given version. The writer turns a requested
// 300 into 351, so version 300, whose layout equals that of 350, is written as 350 and its
// version fields (header and class schema numbers) are set to 300 afterwards. Empty when the
// writer fails.
std::vector<std::uint8_t> DoorFigureBytes(std::int32_t version);

// A DOS Jw_cad window symbol (.jwk): three lines forming one curve, a circle and an ellipse arc,
// two points and two texts of different text types (one in Japanese), scale 2.
std::vector<std::uint8_t> WindowJwkBytes();

// Writes bytes to path; false when the file cannot be written.
bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace morvane::examples
