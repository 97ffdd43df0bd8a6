#pragma once
// One source file as the run reads it: opened by the run (platform::InputFile: a plain file,
// never waited for), its first piece read at once (the signature of its kind and, for a file of
// up to 64 KiB, all of it), the rest only as a producer asks: in chunks for the stamped copy,
// which streams a large file without holding it, or whole, for the producers that build a figure
// from bytes in memory. The memory it reads into is kept from one file to the next.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/byte_source.h"
#include "run/figure_name.h"
#include "run/figure_step.h"

namespace morvane {

namespace platform {
class InputFile;
}

class SourceFile final : public ByteSource {
public:
    // Reads the first piece of the file, which stays open while this is read: NotAFigureFile
    // without the signature of kind, Failed when it cannot be read, else Converted (go on).
    FigureStep Begin(platform::InputFile& file, FigureKind kind);
    // Reads the rest of the file into memory; Failed when it cannot be read or does not fit.
    FigureStep ReadWhole();

    // The file's size when it was opened; once read whole, the size read (a file cut meanwhile
    // ends where it ends).
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, void* dest, std::size_t n, std::size_t& got) override;
    // The whole file once it is in memory (a small one after Begin), else empty.
    std::span<const std::uint8_t> Held() const override;

private:
    std::span<const std::uint8_t> Bytes() const;

    platform::InputFile* file_ = nullptr;
    std::uint64_t size_ = 0;
    std::unique_ptr<std::uint8_t[]> first_;  // room for the first piece, made once
    std::size_t firstSize_ = 0;              // bytes in it
    std::vector<std::uint8_t> all_;          // the whole file, when larger than the first piece
    bool whole_ = false;
};

}  // namespace morvane
