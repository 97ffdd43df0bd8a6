#pragma once
// The outcome of reading or writing one file: a flag plus, on failure, where and why.
#include <cstdint>
#include <string>

namespace morvane {

struct IoStatus {
    bool ok = true;
    std::string file;          // the path that was read or written (may be empty for memory buffers)
    std::uint64_t offset = 0;  // byte offset at which reading or writing stopped
    std::string reason;        // short human text, e.g. "file ends inside entity 3 of 5"

    explicit operator bool() const { return ok; }

    static IoStatus Success(std::string path = {}) { return IoStatus{true, std::move(path), 0, {}}; }
    static IoStatus Failure(std::string path, std::uint64_t at, std::string why) {
        return IoStatus{false, std::move(path), at, std::move(why)};
    }

    // "reason at offset N" (or just the reason when the offset means nothing), for the front ends.
    std::string Describe() const {
        if (ok) return "ok";
        if (offset == 0) return reason;
        return reason + " at offset " + std::to_string(offset);
    }
};

}  // namespace morvane
