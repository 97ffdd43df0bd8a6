/*
 * Tests a figure's load and save on raw bytes and reports the outcome as a string that is empty
 * when nothing is wrong. The round trip loads the input, stamps and writes the figure, reads the
 * result back, and compares it with an expectation computed from the figure in memory. It then
 * writes the read-back figure once more, to see whether the output has settled. Loads made through
 * the shared helpers also pass the model rules, which tie the order lists to the element lists and
 * the used marks to what insertions reach. Input that fails to load is acceptable as long as it
 * fails in an orderly way.
 */
#include "figures/round_trip_check.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

#include "figures/figure_difference.h"
#include "figures/round_trip_expectation.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"

namespace morvane {

namespace {

// With duplicate numbers the lowest index wins: for definitions numbered 0, 1, 0, asking for 0
// gives index 0, so the third can never be reached by number. Gives -1 when no definition has the
// number.
std::int32_t FirstDefNumbered(const JwsFigure& doc, std::int32_t number) {
    for (std::size_t d = 0; d < doc.blockDefs.size(); ++d) {
        if (doc.blockDefs[d].number == number) return static_cast<std::int32_t>(d);
    }
    return -1;
}

// The definitions reachable from the main list's insertions, each first by its number.
std::vector<bool> Reachable(const JwsFigure& doc) {
    std::vector<bool> reached(doc.blockDefs.size(), false);
    // Indexes of definitions already marked whose own insertions are still to be followed.
    std::vector<std::int32_t> pending;
    const auto reach = [&](const JwwEntitySet& set) {
        for (const JwwBlockInsertion& b : set.blocks) {
            const std::int32_t d = FirstDefNumbered(doc, b.blockNumber);
            if (d >= 0 && !reached[static_cast<std::size_t>(d)]) {
                // Marked before it is queued, so each definition is queued at most once and the
                // loop ends even when definitions insert themselves or each other.
                reached[static_cast<std::size_t>(d)] = true;
                pending.push_back(d);
            }
        }
    };
    reach(doc);
    while (!pending.empty()) {
        const std::int32_t d = pending.back();
        pending.pop_back();
        reach(doc.blockDefs[static_cast<std::size_t>(d)]);
    }
    return reached;
}

// The entries of each kind must name that kind's elements in sequence: line, arc, line needs the
// indexes 0, 0, 1. After an incomplete read, entries of no kind may remain, but only as one run at
// the end.
std::string SetRuleBreak(const JwwEntitySet& set, bool complete) {
    std::array<std::size_t, 8> seen{};
    bool unfilled = false;
    for (std::size_t i = 0; i < set.order.size(); ++i) {
        const JwwOrderEntry& entry = set.order[i];
        if (entry.kind == kKindNone) {
            if (complete) return "order[" + std::to_string(i) + "] has no kind after a complete read";
            unfilled = true;
            continue;
        }
        if (unfilled) return "order[" + std::to_string(i) + "] follows an entry of no kind";
        if (entry.kind < kKindLine || entry.kind > kKindBlock)
            return "order[" + std::to_string(i) + "] kind out of range";
        // Indexed by the kind itself, which is why the range check has to come first.
        std::size_t& next = seen[static_cast<std::size_t>(entry.kind)];
        if (entry.index < 0 || static_cast<std::size_t>(entry.index) != next)
            return "order[" + std::to_string(i) + "] names element " + std::to_string(entry.index) + " instead of " +
                   std::to_string(next);
        ++next;
    }
    // The loop above compares entries only with each other. Three line entries 0, 1, 2 over a list
    // of two lines pass it and are caught here, as are elements that no entry names.
    for (std::int32_t k = kKindLine; k <= kKindBlock; ++k) {
        const std::size_t elements = set.CountOf(k);
        if (seen[static_cast<std::size_t>(k)] != elements)
            return "kind " + std::to_string(k) + " has " + std::to_string(elements) + " elements but " +
                   std::to_string(seen[static_cast<std::size_t>(k)]) + " order entries";
    }
    return {};
}

std::string Saved(const JwsFigure& doc, std::vector<std::uint8_t>& out, const char* what) {
    if (const IoStatus saved = doc.SaveToBytes(out, doc.version); !saved) {
        return std::string(what) + " failed: " + saved.Describe();
    }
    return {};
}

// These bytes come from the writer itself, so unlike the input they must load completely.
std::string ReadBack(JwsFigure& doc, const std::vector<std::uint8_t>& bytes, const char* what) {
    if (const IoStatus read = doc.LoadFromBytes(bytes, what); !read) {
        return std::string("reading ") + what + " failed: " + read.Describe();
    }
    const std::string rule = ModelRuleBreak(doc, true);
    if (!rule.empty()) return std::string("after reading ") + what + ": " + rule;
    return {};
}

// A failed load gives an empty result if it has a reason, an offset no greater than the input's
// size (the very end is allowed) and a figure that still keeps the model rules.
std::string CheckedLoad(JwsFigure& doc, std::span<const std::uint8_t> bytes, bool& complete) {
    const IoStatus status = doc.LoadFromBytes(bytes, "input");
    complete = status.ok();
    if (!complete && status.reason.empty()) return "failed load without a reason";
    if (!complete && status.offset > bytes.size()) return "failed load at an offset past the end";
    const std::string rule = ModelRuleBreak(doc, complete);
    return rule.empty() ? rule : "after the load: " + rule;
}

}  // namespace

std::string ModelRuleBreak(const JwsFigure& doc, bool complete) {
    if (doc.layerGroups.size() != 16) return std::to_string(doc.layerGroups.size()) + " layer groups";
    std::string broken = SetRuleBreak(doc, complete);
    if (!broken.empty()) return broken;
    const std::vector<bool> reached = Reachable(doc);
    std::int32_t used = 0;
    for (std::size_t d = 0; d < doc.blockDefs.size(); ++d) {
        const JwwBlockDefinition& def = doc.blockDefs[d];
        const std::string where = "blockDefs[" + std::to_string(d) + "]";
        broken = SetRuleBreak(def, complete);
        if (!broken.empty()) return where + ": " + broken;
        if ((def.used != 0) != reached[d])
            return where + (reached[d] ? " is reachable but not used" : " is used but not reachable");
        // Used definitions are numbered from 0 in list order and the others hold -1: used, unused,
        // used gives 0, -1, 1.
        if (def.usedIndex != (def.used ? used : -1)) return where + " has usedIndex " + std::to_string(def.usedIndex);
        if (def.used) ++used;
    }
    return {};
}

std::string LoadFailure(std::span<const std::uint8_t> bytes) {
    JwsFigure doc;
    bool complete = false;
    return CheckedLoad(doc, bytes, complete);
}

std::string FileLoadDifference(std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
    {
        // The inner scope closes the stream, so the bytes are flushed before the file is opened
        // for reading.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return "cannot write " + path.string();
    }
    JwsFigure fromBytes;
    JwsFigure fromFile;
    const IoStatus a = fromBytes.LoadFromBytes(bytes, path.string());
    const IoStatus b = fromFile.LoadFromFile(path);
    if (a.ok() != b.ok()) return "LoadFromFile and LoadFromBytes disagree on the result";
    if (a.code != b.code || a.reason != b.reason || a.offset != b.offset) {
        return "LoadFromFile says '" + b.Describe() + "', LoadFromBytes '" + a.Describe() + "'";
    }
    // Reached by failed loads too, so the partly filled figures must also agree.
    const std::string difference = FigureDifference(fromBytes, fromFile);
    return difference.empty() ? difference : "LoadFromFile differs from LoadFromBytes: " + difference;
}

std::string RoundTripFailure(std::span<const std::uint8_t> bytes) {
    JwsFigure first;
    bool complete = false;
    // The completeness flag is not consulted afterwards: whatever part of a damaged input was read
    // goes through the round trip as well.
    std::string failure = CheckedLoad(first, bytes, complete);
    if (!failure.empty()) return failure;

    // Comes before both the write and the expectation, so that the two start from the same figure.
    StampCurveAttribute(first);
    std::vector<std::uint8_t> written;
    failure = Saved(first, written, "writing the loaded figure");
    if (!failure.empty()) return failure;

    JwsFigure second;
    failure = ReadBack(second, written, "the written figure");
    if (!failure.empty()) return failure;
    JwsFigure expected;
    ExpectRoundTrip(first, expected);
    failure = FigureDifference(expected, second);
    if (!failure.empty()) return "read back differs: " + failure;

    std::vector<std::uint8_t> rewritten;
    failure = Saved(second, rewritten, "writing the read-back figure");
    if (!failure.empty()) return failure;
    ExpectRoundTrip(second, expected);
    // If another trip is expected to leave the second figure unchanged, writing it must give the
    // same bytes again.
    if (FigureDifference(expected, second).empty()) {
        if (rewritten == written) return {};
        // Stops at the shorter end: 500 and 504 bytes with a common start report byte 500, and the
        // sizes then explain the difference.
        const auto at = std::mismatch(written.begin(), written.end(), rewritten.begin(), rewritten.end());
        return "second write differs from the first at byte " + std::to_string(at.first - written.begin()) +
               " (sizes " + std::to_string(written.size()) + ", " + std::to_string(rewritten.size()) + ")";
    }
    // The first write changed texts that the writer changes again: check the second one as well.
    JwsFigure third;
    failure = ReadBack(third, rewritten, "the rewritten figure");
    if (!failure.empty()) return failure;
    // The expectation still comes from the second figure, the one these bytes were written from.
    failure = FigureDifference(expected, third);
    return failure.empty() ? failure : "second read back differs: " + failure;
}

}  // namespace morvane
