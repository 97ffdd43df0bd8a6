#include <gtest/gtest.h>

#include <vector>

#include "figure_builder.h"
#include "jww/jws_figure.h"

namespace morvane {
namespace {

using namespace morvane::testing;

std::vector<std::int32_t> UsedIndexes(const JwsFigure& doc) {
    std::vector<std::int32_t> out;
    for (const auto& def : doc.blockDefs) out.push_back(def.usedIndex);
    return out;
}

TEST(MarkUsedBlocks, DefinitionsReachedDirectlyOrThroughOthersAreUsed) {
    JwsFigure doc = EmptyFigure(600);
    AddBlock(doc, 30);
    AddBlockDef(doc, 10, "alone");
    AddBlock(AddBlockDef(doc, 30, "outer"), 40);
    AddLine(AddBlockDef(doc, 40, "inner"), 1);
    doc.MarkUsedBlocks();
    EXPECT_EQ(UsedIndexes(doc), (std::vector<std::int32_t>{-1, 0, 1}));
    EXPECT_EQ(doc.blockDefs[0].used, 0);
    EXPECT_EQ(doc.blockDefs[2].used, 1);
    EXPECT_EQ(doc.UsedBlockCount(), 2u);
}

TEST(MarkUsedBlocks, OnlyTheFirstDefinitionOfADuplicateNumberIsReached) {
    JwsFigure doc = EmptyFigure(600);
    AddBlock(doc, 5);
    AddBlock(doc, 5);
    AddBlockDef(doc, 5, "first");
    AddBlockDef(doc, 5, "second");
    doc.MarkUsedBlocks();
    EXPECT_EQ(UsedIndexes(doc), (std::vector<std::int32_t>{0, -1}));
    EXPECT_EQ(doc.UsedBlockCount(), 1u);
}

TEST(MarkUsedBlocks, NoInsertionInTheMainListUsesNothing) {
    JwsFigure doc = EmptyFigure(600);
    AddLine(doc, 1);
    AddBlock(AddBlockDef(doc, 1, "a"), 2);
    AddBlock(AddBlockDef(doc, 2, "b"), 1);
    doc.MarkUsedBlocks();
    EXPECT_EQ(UsedIndexes(doc), (std::vector<std::int32_t>{-1, -1}));
    EXPECT_EQ(doc.UsedBlockCount(), 0u);
}

// Definitions that reach themselves, directly or through others, end the walk: each definition
// is walked once, and the used set is what the main list reaches.
TEST(MarkUsedBlocks, SelfReferencingDefinitionsEndTheWalk) {
    JwsFigure doc = EmptyFigure(600);
    AddBlock(doc, 1);
    AddBlock(doc, 1);
    JwwBlockDefinition& self = AddBlockDef(doc, 1, "self");
    AddBlock(self, 1);
    AddBlock(self, 2);
    AddBlock(AddBlockDef(doc, 2, "two"), 3);
    AddBlock(AddBlockDef(doc, 3, "three"), 2);  // 2 -> 3 -> 2
    AddBlock(AddBlockDef(doc, 4, "unreached"), 4);
    doc.MarkUsedBlocks();
    EXPECT_EQ(UsedIndexes(doc), (std::vector<std::int32_t>{0, 1, 2, -1}));
    EXPECT_EQ(doc.UsedBlockCount(), 3u);
}

TEST(MarkUsedBlocks, InsertionOfAMissingNumberReachesNothing) {
    JwsFigure doc = EmptyFigure(600);
    AddBlock(doc, 99);
    AddBlockDef(doc, 1, "a");
    doc.MarkUsedBlocks();
    EXPECT_EQ(UsedIndexes(doc), (std::vector<std::int32_t>{-1}));
    EXPECT_EQ(doc.UsedBlockCount(), 0u);
}

// A second pass after the insertions are gone must not leave a count of definitions that are
// no longer marked (the writer would announce definitions it does not write).
TEST(MarkUsedBlocks, CountFollowsTheMarksOnEveryPass) {
    JwsFigure doc = EmptyFigure(600);
    AddBlock(doc, 1);
    AddBlockDef(doc, 1, "a");
    doc.MarkUsedBlocks();
    EXPECT_EQ(doc.UsedBlockCount(), 1u);
    doc.blocks.clear();
    doc.order.clear();
    doc.MarkUsedBlocks();
    EXPECT_EQ(doc.UsedBlockCount(), 0u);
    EXPECT_EQ(doc.blockDefs[0].used, 0);
}

}  // namespace
}  // namespace morvane
