/*
 * Checks the two ways a figure comes to be empty: newly constructed, and after Clear on one whose
 * main list, block definitions and trailing bytes were filled.
 */
#include <gtest/gtest.h>

#include "jww/jws_figure.h"

namespace morvane {
namespace {

TEST(FigureModel, NewDocumentIsEmpty) {
    JwsFigure doc;
    EXPECT_TRUE(doc.signature.empty());
    EXPECT_EQ(doc.version, 0);
    EXPECT_TRUE(doc.layerGroups.empty());
    EXPECT_EQ(doc.ElementCount(), 0u);
    EXPECT_TRUE(doc.order.empty());
    EXPECT_TRUE(doc.blockDefs.empty());
    EXPECT_EQ(doc.UsedBlockCount(), 0u);
}

TEST(FigureModel, ClearLeavesNothingOfAnyBlockDefinition) {
    JwsFigure doc;
    doc.signature = "JwsData";
    doc.version = 600;
    doc.layerGroups.resize(16);
    doc.lines.emplace_back();
    doc.order.push_back({kKindLine, 0});
    doc.blockDefs.resize(2);
    doc.blockDefs[0].texts.emplace_back().text = "abc";
    doc.blockDefs[1].lines.emplace_back();
    doc.trailingBytes = "images";

    doc.Clear();
    EXPECT_TRUE(doc.blockDefs.empty());
    EXPECT_EQ(doc.blockDefs.capacity(), 0u);  // the definitions and all they held are gone
    EXPECT_TRUE(doc.layerGroups.empty());
    EXPECT_TRUE(doc.order.empty());
    EXPECT_EQ(doc.ElementCount(), 0u);
    // A vector's clear() keeps its storage, so zero capacity shows that the memory was given up
    // too.
    EXPECT_EQ(doc.lines.capacity(), 0u);
    EXPECT_EQ(doc.version, 0);
    EXPECT_TRUE(doc.signature.empty());
    EXPECT_TRUE(doc.trailingBytes.empty());
}

}  // namespace
}  // namespace morvane
