#pragma once
// What the reader allocates for a figure, foreseen while its file is walked: every element's
// record, every heap block with the allocator's own overhead, texts too long to be kept inside
// their string, the counts the reader keeps per section, and the index MarkUsedBlocks and the
// writer build over the definitions. The reader refuses a figure that would take more than its
// budget (JwsFigure::kMemoryPerFileByte); the stamped copy, which must not write a file the
// reader refuses, counts the same.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/messages.h"
#include "jww/jws_figure.h"
#include "jww/jws_grammar.h"

namespace morvane {

// The number of objects of each kind (indexed by kind code) in one entity section that has any;
// sections come in file order, 0 the main list and j block definition j.
struct SectionCounts {
    std::uint32_t section = 0;
    std::array<std::uint32_t, kKindBlock + 1> counts{};
};

class FigureMemory {
public:
    // A section (the main list, a definition's entities) that announces count entities.
    void BeginSection(std::size_t count) {
        CloseSection();
        need_ += HeapBytes(count * sizeof(JwwOrderEntry));
    }
    // An entity of the section.
    void Element(std::int32_t kind) {
        ++open_[static_cast<std::size_t>(kind)];
        any_ = true;
    }
    void Definitions(std::size_t count) {
        need_ += HeapBytes(count * sizeof(JwwBlockDefinition)) + count * kMarkingBytesPerDefinition;
    }
    // A text field, or the bytes after the last definition.
    void Text(std::size_t bytes) { need_ += TextBytes(bytes); }

    // The bytes of memory the reader will take, about.
    std::size_t Need() {
        CloseSection();
        return need_;
    }
    // Why a figure that takes need bytes is not read from a file of size bytes; empty when it is
    // within the budget.
    static Phrase Refusal(std::size_t need, std::size_t size) {
        const std::size_t budget = JwsFigure::kMemoryPerFileByte * size + JwsFigure::kMemoryAllowance;
        if (need <= budget) return {};
        return Phrase(MessageId::FigureTooLargeForMemory, {MegaBytes(need), MegaBytes(budget), MegaBytes(size)});
    }

private:
    static constexpr std::size_t kHeapOverhead = 16;
    static constexpr std::size_t kInlineTextBytes = 15;  // what a std::string holds without a heap block
    static constexpr std::size_t HeapBytes(std::size_t n) { return n == 0 ? 0 : n + kHeapOverhead; }
    static constexpr std::size_t TextBytes(std::size_t n) { return n <= kInlineTextBytes ? 0 : HeapBytes(n + 1); }
    // The index of MarkUsedBlocks and the writer, and the list of definitions reached.
    static constexpr std::size_t kMarkingBytesPerDefinition =
        FirstDefinitionIndex::kBytesPerDefinition + sizeof(std::size_t);

    // The bytes of one element of a kind's list.
    static std::size_t ElementBytes(std::int32_t kind) {
        static const JwwEntitySet shape;
        return VisitListOf(shape, kind, [](auto /*kind*/, const auto& list) { return sizeof(list.front()); });
    }

    // "64 MB", or "0.3 MB" below 10 MB.
    static std::string MegaBytes(std::size_t bytes) {
        if (bytes >= 10000000) return std::to_string((bytes + 500000) / 1000000) + " MB";
        const std::size_t tenths = (bytes + 50000) / 100000;
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
    }

    // Adds the lists of the section counted last, and its counts (with the room their vector
    // grows into), to what the reader will take.
    void CloseSection() {
        if (!any_) return;
        for (std::int32_t kind = kKindLine; kind <= kKindBlock; ++kind) {
            need_ += HeapBytes(open_[static_cast<std::size_t>(kind)] * ElementBytes(kind));
        }
        need_ += 2 * sizeof(SectionCounts);
        open_ = {};
        any_ = false;
    }

    std::size_t need_ = sizeof(JwwLayerGroup) * kJwsLayerGroups;
    std::array<std::size_t, kKindBlock + 1> open_{};  // the counts of the open section
    bool any_ = false;
};

}  // namespace morvane
