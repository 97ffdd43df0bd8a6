#include "run/jws_route.h"

#include <algorithm>
#include <vector>

#include "common/byte_writer.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"
#include "jww/jws_stamped_copy.h"

namespace morvane {

namespace {

// A stop signal that comes during one system call waits for its end, and a second one that comes
// meanwhile is merged with the first: out gets pieces, as it would from the writer.
bool WriteInPieces(std::span<const std::uint8_t> bytes, ByteSink& out) {
    constexpr std::size_t kPiece = 256 * 1024;
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        if (!out.Write(bytes.data() + at, std::min(kPiece, bytes.size() - at))) return false;
    }
    return true;
}

}  // namespace

FigureStep ProduceJwsResult(std::span<const std::uint8_t> source, const std::string& sourceName, JwsFigure& jws,
                            ByteSink& out) {
    // The copy may learn only at the end of a file that it does not apply (a definition no
    // insertion reaches, a text the reader cleans), so it writes into memory and out sees only a
    // finished copy.
    std::vector<std::uint8_t> copy;
    MemorySink held(copy);
    if (WriteStampedCopy(source, held).Copied()) {
        if (WriteInPieces(copy, out)) return {};
        return {
            FileOutcome::Failed,
            IoStatus::Failure(IoError::WriteFailed, sourceName, 0, "the output took fewer bytes than given").Describe(),
            true};
    }
    if (const IoStatus read = jws.LoadFromBytes(source, sourceName); !read) return ReadFailed(read.Describe());
    StampCurveAttribute(jws);
    return WriteStampedFigure(jws, out);
}

}  // namespace morvane
