#pragma once
// Where a route writes the result of one file. A producer that gives up part-way (the stamped
// copy, which learns only as it goes whether it applies) starts over, and nothing it wrote
// before counts: the next producer's bytes are the whole result.
#include <cstdint>
#include <vector>

#include "common/byte_writer.h"

namespace morvane {

class ResultSink : public RestartableSink {};

// The result in memory, for the tools and the tests.
class MemoryResult final : public ResultSink {
public:
    bool Write(const void* data, std::size_t n) override {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), bytes, bytes + n);
        return true;
    }
    void StartOver() override { bytes_.clear(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace morvane
