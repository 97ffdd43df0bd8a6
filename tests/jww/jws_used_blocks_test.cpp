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
    EXPECT_EQ(doc.usedBlockCount, 2);
}

TEST(MarkUsedBlocks, OnlyTheFirstDefinitionOfADuplicateNumberIsReached) {
    JwsFigure doc = EmptyFigure(600);
    AddBlock(doc, 5);
    AddBlock(doc, 5);
    AddBlockDef(doc, 5, "first");
    AddBlockDef(doc, 5, "second");
    doc.MarkUsedBlocks();
    EXPECT_EQ(UsedIndexes(doc), (std::vector<std::int32_t>{0, -1}));
    EXPECT_EQ(doc.usedBlockCount, 1);
}

TEST(MarkUsedBlocks, NoInsertionInTheMainListUsesNothing) {
    JwsFigure doc = EmptyFigure(600);
    AddLine(doc, 1);
    AddBlock(AddBlockDef(doc, 1, "a"), 2);
    AddBlock(AddBlockDef(doc, 2, "b"), 1);
    doc.MarkUsedBlocks();
    EXPECT_EQ(UsedIndexes(doc), (std::vector<std::int32_t>{-1, -1}));
    EXPECT_EQ(doc.usedBlockCount, 0);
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
    EXPECT_EQ(doc.usedBlockCount, 3);
    // Two main insertions, then the insertions of each reached definition once: 1, 2; 3; 2.
    EXPECT_EQ(doc.blockTreeCount, 6);
    EXPECT_EQ(doc.blockTree[2].depth, 1);
    EXPECT_EQ(doc.blockTree[2].parent, 0);
}

TEST(MarkUsedBlocks, InsertionOfAMissingNumberReachesNothing) {
    JwsFigure doc = EmptyFigure(600);
    AddBlock(doc, 99);
    AddBlockDef(doc, 1, "a");
    doc.MarkUsedBlocks();
    EXPECT_EQ(doc.usedBlockCount, 0);
    ASSERT_EQ(doc.blockTreeCount, 1);
    EXPECT_EQ(doc.blockTree[0].defIndex, -1);
}

// A second pass after the insertions are gone must not leave a count of definitions that are
// no longer marked (the writer would announce definitions it does not write).
TEST(MarkUsedBlocks, CountFollowsTheMarksOnEveryPass) {
    JwsFigure doc = EmptyFigure(600);
    AddBlock(doc, 1);
    AddBlockDef(doc, 1, "a");
    doc.MarkUsedBlocks();
    EXPECT_EQ(doc.usedBlockCount, 1);
    doc.blocks.Clear();
    doc.order.clear();
    doc.entityCount = 0;
    doc.MarkUsedBlocks();
    EXPECT_EQ(doc.usedBlockCount, 0);
    EXPECT_EQ(doc.blockDefs[0].used, 0);
}

}  // namespace
}  // namespace morvane
