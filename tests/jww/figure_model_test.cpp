#include <gtest/gtest.h>

#include "jww/jws_figure.h"

namespace morvane {
namespace {

TEST(FigureModel, NewDocumentIsEmpty) {
    JwsFigure doc;
    EXPECT_TRUE(doc.signature.empty());
    EXPECT_EQ(doc.version, 0);
    EXPECT_TRUE(doc.layerGroups.empty());
    EXPECT_EQ(doc.ElementCount(), 0);
    EXPECT_EQ(doc.entityCount, 0);
    EXPECT_EQ(doc.blockDefCount, 0);
    EXPECT_EQ(doc.usedBlockCount, 0);
}

TEST(FigureModel, ListsGrowInStepsAndCutBackToTheirCount) {
    CountedList<JwwLine> list;
    list.Add(1000).x1 = 5;
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.items.size(), 1000u);
    for (int i = 1; i < 1000; ++i) list.Add(1000);
    EXPECT_EQ(list.items.size(), 1000u);
    JwwLine& fresh = list.Add(1000);
    EXPECT_EQ(list.items.size(), 2000u);
    EXPECT_EQ(fresh.x1, 0.0);  // new room is zero-filled
    list.DropLast();
    list.CutBack();
    EXPECT_EQ(list.items.size(), 1000u);
    EXPECT_EQ(list[0].x1, 5.0);
    // Only the first count elements are visited.
    int visited = 0;
    for ([[maybe_unused]] auto& e : list) ++visited;
    EXPECT_EQ(visited, 1000);
}

TEST(FigureModel, ClearAllLeavesNothingOfAnyBlockDefinition) {
    JwsFigure doc;
    doc.signature = "JwsData";
    doc.version = 600;
    doc.layerGroups.resize(16);
    doc.lines.Add(kListStep);
    doc.order.push_back({kKindLine, 0});
    doc.entityCount = 1;
    doc.blockDefs.resize(2);
    doc.blockDefCount = 2;
    doc.blockDefs[0].texts.Add(kBlockTextStep).text = "abc";
    doc.blockDefs[1].lines.Add(kListStep);

    JwwBlockDefinition& kept = doc.blockDefs[0];
    doc.ClearAll();
    EXPECT_EQ(kept.texts.count, 0);  // emptied before the list itself goes
    EXPECT_TRUE(doc.blockDefs.empty());
    EXPECT_TRUE(doc.layerGroups.empty());
    EXPECT_TRUE(doc.order.empty());
    EXPECT_EQ(doc.lines.count, 0);
    EXPECT_EQ(doc.version, 0);
    EXPECT_TRUE(doc.signature.empty());
}

}  // namespace
}  // namespace morvane
