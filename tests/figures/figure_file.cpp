/*
 * Writes a figure to a file by passing the writer's output through a sink onto an unbuffered
 * stream, and reports open, writer and close failures as one status.
 */
#include "figures/figure_file.h"

#include <fstream>

#include "common/byte_writer.h"
#include "jww/jws_figure.h"

namespace morvane {

namespace {

// The stream keeps no buffer of its own: the writer hands over large pieces.
class StreamSink final : public ByteSink {
public:
    explicit StreamSink(std::ofstream& out) : out_(out) {}
    bool Write(const void* data, std::size_t n) override {
        out_.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
        return out_.good();
    }

private:
    std::ofstream& out_;
};

}  // namespace

IoStatus SaveFigureFile(const JwsFigure& doc, const std::filesystem::path& path, std::int32_t version) {
    std::ofstream out;
    // Set before open, because some standard libraries ignore a buffer change once the file is
    // open.
    out.rdbuf()->pubsetbuf(nullptr, 0);
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!out) return IoStatus::Failure(IoError::CannotOpen, path.string(), 0, "cannot create the file");
    StreamSink sink(out);
    IoStatus status = doc.SaveToSink(sink, version);
    // Closing can still fail, so the stream is checked afterwards; an error already reported by
    // the writer is kept.
    out.close();
    if (status && out.fail()) status = IoStatus::Failure(IoError::WriteFailed, path.string(), 0, "write failed");
    return status;
}

}  // namespace morvane
