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
class ByteSource;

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

    // Everything after the last block definition, kept as it was read; empty for a file that ends
    // there (every figure file Jw_cad saves, and a translated .jwk). From version 700 on this is
    // the image section of a figure taken from a drawing (a 32-bit image count, then the images);
    // before 700 no version of the format has anything there and no Jw_cad reads it. The writer
    // puts it back unchanged when it writes on the same side of version 700 as `version`, and
    // leaves it out when it writes across 700; it never adds one.
    std::string trailingBytes;

    // Empties every list (giving its memory back) and sets every value to 0 (signature empty).
    void Clear();

    // Reader (jws_reader.cpp). Never throws; a failed load says where and why it stopped.
    // The memory a load may take: this many bytes for each byte of the file, and this many more.
    static constexpr std::size_t kMemoryPerFileByte = 4;
    static constexpr std::size_t kMemoryAllowance = std::size_t{1} << 20;
    // True when the file opens and begins with the seven bytes "JwsData".
    static bool IsJwsFile(const std::filesystem::path& path);
    // Replaces the content with the file's figure. The status fails unless the whole file was
    // read; the document holds what was read in any case. A figure that would take more memory
    // than kMemoryPerFileByte times its file size and kMemoryAllowance is not read (FigureTooLarge,
    // the document holds the header only): the reader counts first and allocates nothing then.
    // Real figures take 1 to 2 times their size; only files of masses of tiny objects (empty
    // block definitions above all: 32 bytes in the file, some 290 in memory) come near it.
    IoStatus LoadFromFile(const std::filesystem::path& path);
    IoStatus LoadFromBytes(std::span<const std::uint8_t> bytes, const std::string& name = {});
    // The same from any source (the run's open source file): one held in memory is read as it
    // stands, any other through two windows of its own, never whole.
    IoStatus LoadFromSource(ByteSource& source, const std::string& name = {});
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
