#pragma once
// What the .jws reader allocates for a figure, foreseen while its file is walked: every element's
// record, every heap block with the allocator's own overhead (HeapBytes), texts too long to be
// kept inside their string (TextBytes), the counts the reader keeps per section, and the index
// MarkUsedBlocks and the writer build over the definitions. The reader refuses a figure that
// would take more than its budget (FigureMemoryBudget); the stamped copy, which must not write a
// file the reader refuses, counts the same.
#include <array>
#include <cstddef>
#include <cstdint>
#include "common/messages.h"
#include "jww/figure_memory.h"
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
    std::uint64_t Need() {
        CloseSection();
        return need_;
    }
    // Why a figure that takes need bytes is not read from a file of size bytes; empty when it is
    // within the budget.
    static Phrase Refusal(std::uint64_t need, std::uint64_t size) {
        const std::uint64_t budget = FigureMemoryBudget(size);
        if (need <= budget) return {};
        return Phrase(MessageId::FigureTooLargeForMemory, {MegaBytes(need), MegaBytes(budget), MegaBytes(size)});
    }

private:
    // The index of MarkUsedBlocks and the writer, and the list of definitions reached.
    static constexpr std::size_t kMarkingBytesPerDefinition =
        FirstDefinitionIndex::kBytesPerDefinition + sizeof(std::size_t);

    // The bytes of one element of a kind's list.
    static std::size_t ElementBytes(std::int32_t kind) {
        static const JwwEntitySet shape;
        return VisitListOf(shape, kind, [](auto /*kind*/, const auto& list) { return sizeof(list.front()); });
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

    std::uint64_t need_ = sizeof(JwwLayerGroup) * kJwsLayerGroups;
    std::array<std::size_t, kKindBlock + 1> open_{};  // the counts of the open section
    bool any_ = false;
};

}  // namespace morvane
