#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "jws_fixture_builder.h"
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

// n dimensions of the oldest layout: of the objects of real figures, the largest in memory for
// their size in the file (the auxiliary part is filled in on reading).
JwsFixture OldDimensions(std::int32_t n) {
    JwsFixture f(350);
    f.Count(n);
    for (std::int32_t i = 0; i < n; ++i) (i == 0 ? f.NewClass("CDataSunpou") : f.Ref(1)).Dimension("");
    return f.Count(0);
}

// 2 million empty block definitions in a 64 MB file once took 725 MB. A figure whose objects
// would take more memory than kMemoryPerFileByte times its file and an allowance is refused
// after the counting pass, before anything is allocated for it; real figures stay well inside.
TEST(JwsReaderMemory, AFigureOverItsMemoryBudgetIsRefusedBeforeAnythingIsAllocated) {
    const struct {
        const char* what;
        std::function<JwsFixture()> file;
        bool read;
    } cases[] = {
        {"100 000 empty definitions", [] { return EmptyDefinitions(100000); }, false},
        {"1000 empty definitions, within the allowance", [] { return EmptyDefinitions(1000); }, true},
        {"20 000 dimensions of version 350", [] { return OldDimensions(20000); }, true},
    };
    for (const auto& c : cases) {
        const JwsFixture f = c.file();
        JwsFigure doc;
        const IoStatus status = doc.LoadFromBytes(f.bytes);
        if (c.read) {
            EXPECT_THAT(status, Succeeds()) << c.what;
            continue;
        }
        EXPECT_THAT(status, FailsWith(IoError::FigureTooLarge)) << c.what;
        EXPECT_NE(status.reason.find("of memory, more than the"), std::string::npos) << status.reason;
        EXPECT_EQ(doc.version, f.version) << c.what << ": the header is read";
        EXPECT_EQ(doc.layerGroups.size(), 16u) << c.what;
        EXPECT_TRUE(doc.blockDefs.empty()) << c.what << ": nothing else";
    }
}

}  // namespace
}  // namespace morvane
