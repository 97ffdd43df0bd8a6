#include <gtest/gtest.h>

#include <vector>

#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"

namespace morvane {
namespace {

using namespace morvane::testing;

template <class T>
void ExpectLittleRoom(const std::vector<T>& list, const char* what, std::size_t def) {
    EXPECT_LE(list.capacity(), 2 * list.size()) << what << " of definition " << def;
}

// The reader grows its lists in steps of 500 or 1000 elements. A figure of many small block
// definitions once kept a whole step for every list of every definition: a 2.4 MB file of 5000
// definitions, each with one dimension, held 1.4 GB after loading. Cut back, a list keeps at most
// twice its count.
TEST(JwsReaderMemory, ListsOfManySmallDefinitionsKeepNoWholeGrowthStep) {
    constexpr std::int32_t kDefinitions = 200;
    JwsFigure doc;
    doc.signature = "JwsData";
    doc.version = 600;
    doc.layerGroups.resize(16);
    doc.blockDefs.resize(kDefinitions);
    for (std::int32_t i = 0; i < kDefinitions; ++i) {
        JwwBlockInsertion& insertion = doc.blocks.emplace_back();
        insertion.blockNumber = i;
        doc.order.push_back({kKindBlock, i});
        JwwBlockDefinition& def = doc.blockDefs[static_cast<std::size_t>(i)];
        def.number = i;
        def.dims.emplace_back();
        def.texts.emplace_back();
        def.lines.emplace_back();
        def.order = {{kKindDimension, 0}, {kKindText, 0}, {kKindLine, 0}};
    }
    doc.MarkUsedBlocks();
    std::vector<std::uint8_t> bytes;
    ASSERT_THAT(doc.SaveToBytes(bytes, 600), Succeeds());

    JwsFigure back;
    ASSERT_THAT(back.LoadFromBytes(bytes), Succeeds());
    ASSERT_EQ(back.blockDefs.size(), static_cast<std::size_t>(kDefinitions));
    for (std::size_t d = 0; d < back.blockDefs.size(); ++d) {
        const JwwBlockDefinition& def = back.blockDefs[d];
        ExpectLittleRoom(def.dims, "dims", d);
        ExpectLittleRoom(def.texts, "texts", d);
        ExpectLittleRoom(def.lines, "lines", d);
        ExpectLittleRoom(def.points, "points", d);
    }
}

}  // namespace
}  // namespace morvane
