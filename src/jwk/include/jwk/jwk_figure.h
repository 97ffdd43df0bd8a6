#pragma once
// JwkFigure: one DOS Jw_cad figure (.jwk) in memory. The reader (jwk_figure.cpp) fills it from the
// file's bytes, ComputeExtents (jwk_extents.cpp) adds its bounding box, and JwkTranslator turns it
// into a Jww figure. The format is only ever read.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/io_status.h"
#include "jwk/jwk_records.h"

namespace morvane {

class JwkFigure {
public:
    JwkFigure() = default;  // empty, as Clear leaves it

    JwkHeader header;
    std::vector<JwkLine> lines;
    std::vector<JwkArc> arcs;
    std::vector<JwkPoint> points;
    std::vector<JwkText> texts;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;  // set by ComputeExtents, in output units

    // Empties the four arrays, sets the pool size to 0 and the scale to 1.
    void Clear();

    // True when the file opens and its first 20 bytes are the DOS figure signature. Never throws.
    static bool IsJwkFile(const std::filesystem::path& path);

    // Replaces the content with the file's figure (the signature is not tested again). Never
    // throws. A failed status says where and why; the header values and the sections read
    // before the failure stay (a section that did not fit is left empty). A figure whose
    // translation would take more memory than the budget of its file (FigureMemoryBudget: the
    // texts count with a copy of the pooled text each of them names) is refused before any
    // section is read (FigureTooLarge, the header values only).
    IoStatus LoadFromFile(const std::filesystem::path& path);
    IoStatus LoadFromBytes(std::span<const std::uint8_t> bytes, const std::string& name = {});

    // Sets minX, minY, maxX, maxY: the box of the entities' sample points divided by the scale,
    // the origin always inside, clamped to +-100000000.
    void ComputeExtents();
};

// The 20 bytes a DOS figure file starts with.
inline constexpr std::string_view kJwkSignature = "jw_cad(c)sym........";

}  // namespace morvane
