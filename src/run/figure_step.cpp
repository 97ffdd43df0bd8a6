#include "run/figure_step.h"

#include <algorithm>
#include <exception>

#include "common/io_status.h"
#include "jwk/jwk_figure.h"
#include "jww/jws_figure.h"
#include "jww/jws_format.h"
#include "platform/files.h"

namespace morvane {

namespace {

// Enough for either signature, and small enough that a large file that is not a figure costs
// one short read.
constexpr std::size_t kFirstPiece = std::size_t{64} * 1024;

bool HasSignature(std::span<const std::uint8_t> start, FigureKind kind) {
    const std::string_view signature = kind == FigureKind::Jwk ? kJwkSignature : kJwsSignature;
    return start.size() >= signature.size() && std::equal(signature.begin(), signature.end(), start.begin());
}

MessageId SignatureReason(FigureKind kind) {
    return kind == FigureKind::Jwk ? MessageId::NotAJwkFigure : MessageId::NotAJwsFigure;
}

IoStatus ReadPiece(platform::InputFile& source, std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
    bytes.resize(to);
    std::size_t got = 0;
    IoStatus read = source.ReadAt(from, bytes.data() + from, to - from, got);
    bytes.resize(from + got);  // a file cut while it was read ends where it ends
    return read;
}

}  // namespace

FigureStep ReadFigureSource(platform::InputFile& source, FigureKind kind, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    try {
        const std::uint64_t size = source.Facts().size;
        const auto first = static_cast<std::size_t>(std::min<std::uint64_t>(size, kFirstPiece));
        if (IoStatus read = ReadPiece(source, bytes, 0, first); !read) return {FileOutcome::Failed, read.Described()};
        if (!HasSignature(bytes, kind)) return {FileOutcome::NotAFigureFile, SignatureReason(kind)};
        if (size > first && bytes.size() == first) {
            if (size > bytes.max_size()) return {FileOutcome::Failed, MessageId::FileDoesNotFitMemory};
            if (IoStatus read = ReadPiece(source, bytes, first, static_cast<std::size_t>(size)); !read) {
                return {FileOutcome::Failed, read.Described()};
            }
        }
        return {};
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return {FileOutcome::Failed, MessageId::FileDoesNotFitMemory};
    }
}

FigureStep ReadFailed(const IoStatus& read) {
    return {FileOutcome::Failed, Phrase(MessageId::NothingWritten, {read.Described()})};
}

FigureStep WriteStampedFigure(const JwsFigure& jws, ByteSink& out) {
    const IoStatus written = jws.SaveToSink(out, jws.version);
    if (written) return {};
    return {FileOutcome::Failed, written.Described(), true};
}

}  // namespace morvane
