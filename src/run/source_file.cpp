/*
 * Reads a figure file in up to two steps: Begin takes at most the first 64 KiB and checks the
 * signature, and ReadWhole fetches the rest when asked. The access methods serve what is in
 * memory, and whole_ tells them that nothing is left to fetch from disk. Begin has to come first,
 * and the InputFile given to it must outlive the later reads, because only its address is kept.
 */
#include "run/source_file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "common/io_status.h"
#include "jwk/jwk_figure.h"
#include "jww/jws_format.h"
#include "platform/files.h"

namespace morvane {

namespace {

// Enough for either signature, and small enough that a large file that is not a figure costs
// one short read.
constexpr std::size_t kFirstPiece = std::size_t{64} * 1024;
// Memory kept for the next file at most: one large .jwk read whole is not held to the run's end.
constexpr std::size_t kKeptMemory = std::size_t{4} * 1024 * 1024;

bool HasSignature(std::span<const std::uint8_t> start, FigureKind kind) {
    const std::string_view signature = kind == FigureKind::Jwk ? kJwkSignature : kJwsSignature;
    return start.size() >= signature.size() && std::equal(signature.begin(), signature.end(), start.begin());
}

MessageId SignatureReason(FigureKind kind) {
    return kind == FigureKind::Jwk ? MessageId::NotAJwkFigure : MessageId::NotAJwsFigure;
}

FigureStep DoesNotFit() { return {FileOutcome::Failed, MessageId::FileDoesNotFitMemory}; }

}  // namespace

FigureStep SourceFile::Begin(platform::InputFile& file, FigureKind kind) {
    file_ = &file;
    size_ = file.Facts().size;
    whole_ = false;
    firstSize_ = 0;
    all_.clear();
    // Clearing a vector keeps its capacity, so a large buffer is given back by swapping it with an
    // empty one.
    if (all_.capacity() > kKeptMemory) std::vector<std::uint8_t>().swap(all_);
    try {
        if (!first_) first_ = std::make_unique_for_overwrite<std::uint8_t[]>(kFirstPiece);
        const auto first = static_cast<std::size_t>(std::min<std::uint64_t>(size_, kFirstPiece));
        const IoStatus read = file.ReadAt(0, first_.get(), first, firstSize_);
        if (!read) return {FileOutcome::Failed, read.Described()};
        if (!HasSignature(Bytes(), kind)) return {FileOutcome::NotAFigureFile, SignatureReason(kind)};
        // A 10 KiB file is whole at once, as firstSize_ and size_ are both 10240; a 200 KiB file
        // stops at 65536 and stays partial.
        if (firstSize_ < first || firstSize_ == size_) {  // all of it, or all there is of a file cut meanwhile
            whole_ = true;
            size_ = firstSize_;
        }
        return {};
    } catch (const std::bad_alloc&) {
        return DoesNotFit();
    }
}

FigureStep SourceFile::ReadWhole() {
    if (whole_) return {};
    try {
        if (size_ > all_.max_size()) return DoesNotFit();
        all_.resize(static_cast<std::size_t>(size_));
        // The first piece is reused, so the disk read starts where it ended: for 200 KiB, at 65536
        // with 139264 bytes to go.
        std::memcpy(all_.data(), first_.get(), firstSize_);
        std::size_t got = 0;
        const IoStatus read = file_->ReadAt(firstSize_, all_.data() + firstSize_, all_.size() - firstSize_, got);
        // Trimming comes before the error check, so Bytes never shows the zeros that resize put in
        // for bytes that did not arrive.
        all_.resize(firstSize_ + got);
        if (!read) return {FileOutcome::Failed, read.Described()};
        whole_ = true;
        size_ = all_.size();
        return {};
    } catch (const std::bad_alloc&) {
        all_.clear();
        return DoesNotFit();
    }
}

std::span<const std::uint8_t> SourceFile::Bytes() const {
    if (!all_.empty()) return all_;
    return std::span<const std::uint8_t>(first_.get(), firstSize_);
}

bool SourceFile::ReadAt(std::uint64_t offset, void* dest, std::size_t n, std::size_t& got) {
    got = 0;
    auto* out = static_cast<std::uint8_t*>(dest);
    const std::span<const std::uint8_t> bytes = Bytes();
    if (offset < bytes.size()) {  // what is in memory comes from there
        got = static_cast<std::size_t>(std::min<std::uint64_t>(n, bytes.size() - offset));
        std::memcpy(out, bytes.data() + offset, got);
    }
    // With the whole file in memory, a short count means the end of the file and is not an error.
    if (got == n || whole_) return true;
    std::size_t more = 0;
    // With 65536 bytes held, a request for 1000 at offset 65000 takes 536 from memory and 464 from
    // the file.
    const bool read = file_->ReadAt(offset + got, out + got, n - got, more).ok();
    got += more;
    return read;
}

std::span<const std::uint8_t> SourceFile::Held() const { return whole_ ? Bytes() : std::span<const std::uint8_t>(); }

}  // namespace morvane
