#pragma once
// JwsFigure: one Jww figure in memory, the shared model of every source file. The reader
// (jws_reader.cpp) fills it from a .jws file, the JWK translator rebuilds it from a DOS figure,
// StampCurveAttribute edits it, and the writer (jws_writer.cpp) puts it back as a .jws file.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/io_status.h"
#include "jww/jww_records.h"

namespace morvane {

class ByteSink;

// What the writer puts in place of a pen style or pen colour that the written version or the
// entity's kind cannot keep.
struct JwsWriteOptions {
    std::uint8_t defaultPenStyle = 1;
    std::uint16_t defaultPenColor = 1;
};

class JwsFigure : public JwwEntitySet {
public:
    JwsFigure() = default;  // empty, as Clear leaves it

    // Header values.
    std::string signature;  // "JwsData" for every loaded or translated figure
    std::int32_t version = 0;
    double basePointX = 0, basePointY = 0;
    std::array<std::int32_t, 6> headerInts{};
    std::array<double, 6> headerReals{};
    double extentMinX = 0, extentMinY = 0, extentMaxX = 0, extentMaxY = 0;

    std::vector<JwwLayerGroup> layerGroups;  // 16 once loaded or translated
    std::vector<JwwBlockDefinition> blockDefs;

    // Everything after the last block definition, kept as it was read. Files of version 700 and
    // later carry their embedded images here (a 32-bit image count first); the writer puts it
    // back for targets of version 700 and later.
    std::string trailingBytes;

    // Empties every list (giving its memory back) and sets every value to 0 (signature empty).
    void Clear();

    // Reader (jws_reader.cpp). Never throws; a failed load says where and why it stopped.
    // True when the file opens and begins with the seven bytes "JwsData".
    static bool IsJwsFile(const std::filesystem::path& path);
    // Replaces the content with the file's figure. The status fails unless the whole file was
    // read; the document holds what was read in any case.
    IoStatus LoadFromFile(const std::filesystem::path& path);
    IoStatus LoadFromBytes(std::span<const std::uint8_t> bytes, const std::string& name = {});
    // Marks the block definitions that the main list's insertions reach, directly or through
    // other definitions (used, and usedIndex 0, 1, 2 ... in list order); all others get used 0
    // and usedIndex -1. The first definition of a number is the one an insertion reaches.
    void MarkUsedBlocks();
    // The number of definitions marked used.
    std::size_t UsedBlockCount() const;

    // Writer (jws_writer.cpp), at requestedVersion as the writer adjusts it. Never throws and
    // never changes the figure. Files are written by the conversion run, which puts a result in
    // a target's place only once it is complete. On failure out is left empty.
    IoStatus SaveToBytes(std::vector<std::uint8_t>& out, std::int32_t requestedVersion,
                         const JwsWriteOptions& options = {}) const;
    // The writer itself, over any sink (SaveToBytes uses it).
    IoStatus SaveToSink(ByteSink& sink, std::int32_t requestedVersion, const JwsWriteOptions& options = {}) const;
};

}  // namespace morvane
