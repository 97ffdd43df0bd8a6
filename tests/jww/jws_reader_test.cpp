/*
 * Checks how JwsFigure turns .jws bytes into lists of entities, block definitions and header
 * values, and what it reports and keeps when the bytes run out. The usual path is a JwsFixture
 * that composes the bytes, Load that parses them from memory, then checks on the figure and its
 * IoStatus. Class tags refer to a running index, so the order of calls on a fixture decides which
 * Ref number is right. Failure tests compare the wording of the reason as well as the error code,
 * so rewording a message in the reader breaks them. A few tests use real files through
 * ScratchFolder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <span>

#include "figure_matchers.h"
#include "jws_fixture_builder.h"
#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

using namespace morvane::testing;

// The name passed along is only a label for error reports; CutOffFileKeepsWhatWasReadAndSaysWhere
// expects it back in status.file.
IoStatus Load(JwsFigure& doc, const JwsFixture& f) { return doc.LoadFromBytes(f.bytes, "fixture.jws"); }

// Adds up from the fixture's constructor: 200 bytes of signature and filler, 4 of version, 16 of
// base point, 128 of scales, 24 of integers, 48 of reals and 32 of extents make 452.
constexpr std::uintmax_t kJwsHeaderSizeForTest = 452;

// The seven signature bytes must match in full and in case, and nothing need follow them. The
// "zero.jws" entry gives its length explicitly because a plain literal would stop at the embedded
// zero and test a six-byte file instead.
TEST(JwsReader, IsJwsFileWantsTheExactSignature) {
    ScratchFolder dir;
    const struct {
        const char* name;
        std::string bytes;
        bool expected;
    } cases[] = {
        {"good.jws", "JwsData and more", true},
        {"exact.jws", "JwsData", true},
        {"zero.jws", std::string("JwsDat\0a", 8), false},
        {"lower.jws", "jwsdata.....", false},
        {"short.jws", "JwsDat", false},
        {"empty.jws", "", false},
    };
    for (const auto& c : cases) {
        WriteText(dir / c.name, c.bytes);
        EXPECT_EQ(JwsFigure::IsJwsFile(dir / c.name), c.expected) << c.name;
    }
    // A path that cannot be read as a file gives a plain false; neither a missing name nor a
    // folder with the right extension may throw.
    EXPECT_FALSE(JwsFigure::IsJwsFile(dir / "missing.jws"));
    std::filesystem::create_directory(dir / "folder.jws");
    EXPECT_FALSE(JwsFigure::IsJwsFile(dir / "folder.jws"));
}

// Expected values follow from the fixture's formulas: scale g + 1 gives 16 for group 15, 10 * i +
// 1 gives 51 for integer 5, and 0.25 * i gives 0.5 for real 2. The two zero counts are still
// needed, since a file without them ends early.
TEST(JwsReader, HeaderValuesAndAnEmptyFigure) {
    JwsFixture f(600);
    f.Count(0).Count(0);
    JwsFigure doc;
    ASSERT_THAT(Load(doc, f), Succeeds());
    EXPECT_EQ(doc.signature, "JwsData");
    EXPECT_EQ(doc.version, 600);
    EXPECT_EQ(doc.basePointX, 1.5);
    EXPECT_EQ(doc.basePointY, -2.5);
    ASSERT_EQ(doc.layerGroups.size(), 16u);
    EXPECT_EQ(doc.layerGroups[0].scale, 1.0);
    EXPECT_EQ(doc.layerGroups[15].scale, 16.0);
    EXPECT_EQ(doc.headerInts[5], 51);
    EXPECT_EQ(doc.headerReals[2], 0.5);
    EXPECT_EQ(doc.extentMinX, -100);
    EXPECT_EQ(doc.extentMaxY, 50);
    EXPECT_EQ(doc.order.size(), 0u);
    EXPECT_EQ(doc.blockDefs.size(), 0u);
    EXPECT_TRUE(doc.trailingBytes.empty());
}

TEST(JwsReader, ClassIndexesAndObjectsShareOneCounter) {
    // Line (CDataSen = 1, object 2), arc (CDataEnko = 3, object 4), line (0x8001, object 5):
    // a class introduced next gets 6, and a point referring to 6 is a point.
    JwsFixture f(420);
    f.Count(5);
    f.NewClass("CDataSen").Line(1, 0, 0, 0);
    f.NewClass("CDataEnko").Arc(0, 0, 3);
    f.Ref(1).Line(2, 0, 0, 0);
    f.NewClass("CDataTen").Point(1, 1);
    f.Ref(6).Point(2, 2);
    f.Count(0);
    JwsFigure doc;
    ASSERT_THAT(Load(doc, f), Succeeds());
    EXPECT_EQ(doc.lines.size(), 2u);
    EXPECT_EQ(doc.arcs.size(), 1u);
    EXPECT_EQ(doc.points.size(), 2u);
    EXPECT_EQ(doc.lines[1].x1, 2);
    EXPECT_EQ(doc.points[1].x, 2);
    // An order entry pairs a kind with an index into that kind's own list, so the third entity in
    // the file, the second line, is {kKindLine, 1}. This is what preserves the drawing order
    // across the separate lists.
    EXPECT_EQ(doc.order, (std::vector<JwwOrderEntry>{
                             {kKindLine, 0}, {kKindArc, 0}, {kKindLine, 1}, {kKindPoint, 0}, {kKindPoint, 1}}));
}

TEST(JwsReader, UnknownClassNamesTakeAnIndexAndYieldNoObject) {
    JwsFixture f(600);
    // Counts only the two lines. The two introductions of unknown classes and the later reference
    // to one of them do not use up the count; if they did, the load would stop before the second
    // line.
    f.Count(2);
    f.NewClass("CDataFoo");                   // index 1, no body: the next two bytes are a tag
    f.NewClass(std::string(300, 'X'));        // index 2, longer than any buffer for a name
    f.NewClass("CDataSen").Line(1, 0, 0, 0);  // index 3, object 4
    f.Ref(1);                                 // names the unknown class: nothing is read, not counted
    f.Ref(3).Line(2, 0, 0, 0);
    f.Count(0);
    JwsFigure doc;
    ASSERT_THAT(Load(doc, f), Succeeds());
    EXPECT_EQ(doc.lines.size(), 2u);
    EXPECT_EQ(doc.lines[1].x1, 2);
}

TEST(JwsReader, LongClassReferencesClearTheTopBit) {
    JwsFixture f(600);
    // The long form stores 0x80000001 after 0x7FFF. With the top bit cleared that is index 1, the
    // same class a short Ref(1) names.
    f.Count(2).NewClass("CDataSen").Line(1, 0, 0, 0).LongRef(1).Line(2, 0, 0, 0).Count(0);
    JwsFigure doc;
    ASSERT_THAT(Load(doc, f), Succeeds());
    EXPECT_EQ(doc.lines.size(), 2u);
}

// Headers in these files are two bytes shorter, so the value after a missed width would be read
// from the wrong place. The text's angle is the last of its fixed fields and would show such a
// shift, and the 999 given as pen width must come back as 0.
TEST(JwsReader, VersionBelow351WidensEveryFixedPart) {
    JwsFixture f(350);
    const Attr a{5, 2, 3, 999, 4, 6, 0x0708};  // penWidth is not in the file
    f.Count(3);
    f.NewClass("CDataSen").Line(1, 2, 3, 4, a);
    f.NewClass("CDataMoji").Text(7, "font", "text", a);
    f.NewClass("CDataSunpou").Dimension("150", a);
    f.Count(1).NewClass("CDataList").BlockDefFixed(9, 0, a).AnsiText("def").Count(0);
    JwsFigure doc;
    ASSERT_THAT(Load(doc, f), Succeeds());
    const JwwEntityHeader expected{5, 2, 3, 0, 4, 6, 0x0708};
    EXPECT_THAT(doc.lines[0], HasBytesOf(JwwLine{expected, 1, 2, 3, 4}));
    EXPECT_EQ(doc.texts[0].angle, 90);
    EXPECT_EQ(doc.texts[0].text, JwwString("text"));
    // The cast limits the byte comparison to the fixed part; the name and lists of a definition
    // live outside it. The 77 is the constant BlockDefFixed writes after the number.
    EXPECT_THAT(static_cast<const JwwBlockDefinitionFixed&>(doc.blockDefs[0]),
                HasBytesOf(JwwBlockDefinitionFixed{expected, 9, 77, 0}));
}

// Before 420 a dimension has no auxiliary part: it gets the dimension's header, points with pen
// style 0, and zero values. From 351 the headers carry their pen widths.
TEST(JwsReader, DimensionsBefore420GetTheirAuxiliaryPartFilledIn) {
    // Both versions lack the auxiliary part, but they lie on either side of 351, so the width
    // copied into the filled-in headers is 0 for 350 and 8 for 400.
    for (const std::int32_t version : {350, 400}) {
        JwsFixture f(version);
        const Attr a{5, 2, 3, 8, 4, 6, 0x0708};
        f.Count(1).NewClass("CDataSunpou").Dimension("150", a).Count(0);
        JwsFigure doc;
        ASSERT_THAT(Load(doc, f), Succeeds()) << version;
        const JwwDimension& d = doc.dims[0];
        const JwwEntityHeader header{5, 2, 3, static_cast<std::uint16_t>(version >= 351 ? 8 : 0), 4, 6, 0x0708};
        EXPECT_THAT(d.header, HasBytesOf(header));
        EXPECT_EQ(d.dimText.text, JwwString("150"));
        EXPECT_EQ(d.auxMode, 0);
        for (const JwwLine* line : {&d.auxLine1, &d.auxLine2})
            EXPECT_THAT(*line, HasBytesOf(JwwLine{header, 0, 0, 0, 0}));
        // Only the points lose the pen style: the dimension's style 2 stays on the two auxiliary
        // lines and becomes 0 on the four points.
        JwwEntityHeader pointHeader = header;
        pointHeader.penStyle = 0;
        for (const JwwPoint* p : {&d.auxPoint1, &d.auxPoint2, &d.auxPoint3, &d.auxPoint4}) {
            EXPECT_THAT(*p, HasBytesOf(JwwPoint{pointHeader, 0, 0, 0, 0, 0, 0}));
        }
    }
}

TEST(JwsReader, DimensionFrom420CarriesItsAuxiliaryPart) {
    JwsFixture f(420);
    Attr coded;
    coded.penStyle = 100;
    f.Count(1).NewClass("CDataSunpou");
    // Written out by hand because Dimension gives its four points the same attributes, while here
    // only the second one carries a code part. That part adds 20 bytes, so the x of the fourth
    // point comes out as 4 only if the reader consumed it for that point alone.
    f.Header().Line(0, 0, 10, 0).Text(1, "font", "75").U16(3).Line(0, 1, 0, 2).Line(10, 1, 10, 2);
    f.Point(1, 1).Point(2, 2, coded, 12).Point(3, 3).Point(4, 4);
    f.Count(0);
    JwsFigure doc;
    ASSERT_THAT(Load(doc, f), Succeeds());
    const JwwDimension& d = doc.dims[0];
    EXPECT_EQ(d.auxMode, 3);
    EXPECT_EQ(d.auxLine2.x1, 10);
    EXPECT_EQ(d.auxPoint2.pointCode, 12);
    EXPECT_EQ(d.auxPoint2.pointScale, 2.0);
    EXPECT_EQ(d.auxPoint3.pointScale, 0.0);  // no code part: code, angle and scale 0
    EXPECT_EQ(d.auxPoint4.x, 4);
}

// A point without a code part gets a default scale that depends on where it stands: 1.0 in the
// main list, 0.0 inside a block definition. The point in the definition uses Ref(1), the class
// introduced in the entity section.
TEST(JwsReader, PointCodePartOnlyWithPenStyle100) {
    JwsFixture f(600);
    Attr coded;
    coded.penStyle = 100;
    f.Count(2).NewClass("CDataTen").Point(1, 1, coded, 33).Ref(1).Point(2, 2);
    f.Count(1).NewClass("CDataList").BlockDefFixed(0).AnsiText("b");
    f.Count(1).Ref(1).Point(3, 3);
    JwsFigure doc;
    ASSERT_THAT(Load(doc, f), Succeeds());
    EXPECT_EQ(doc.points[0].pointCode, 33);
    EXPECT_EQ(doc.points[0].pointAngle, 0.75);
    EXPECT_EQ(doc.points[0].pointScale, 2.0);
    EXPECT_EQ(doc.points[1].pointFlag, 7);
    EXPECT_EQ(doc.points[1].pointCode, 0);
    EXPECT_EQ(doc.points[1].pointScale, 1.0);  // main list
    const JwwPoint& inner = doc.blockDefs[0].points[0];
    EXPECT_EQ(inner.x, 3);
    EXPECT_EQ(inner.pointScale, 0.0);  // inside a block definition
}

TEST(JwsReader, SolidColourOnlyWithPenColour10) {
    JwsFixture f(600);
    Attr own;
    own.penColor = 10;
    // Only the first solid is followed by four colour bytes. Reading a colour for the second would
    // run into the definition count, which has just two bytes. The corners are written as 0 to 7,
    // hence y4 is 7.
    f.Count(2).NewClass("CDataSolid").Solid(own, 0x123456).Ref(1).Solid().Count(0);
    JwsFigure doc;
    ASSERT_THAT(Load(doc, f), Succeeds());
    EXPECT_EQ(doc.solids[0].color, 0x123456);
    EXPECT_EQ(doc.solids[0].y4, 7);
    EXPECT_EQ(doc.solids[1].color, 0);
}

TEST(JwsReader, StampWithTopBitSkipsEightBytesAndBecomesThePosition) {
    JwsFixture f(600);
    f.Count(0).Count(2);
    f.NewClass("CDataList").BlockDefFixed(3, 5).AnsiText("a").Count(0);
    // The eight characters stand for the extra stamp bytes and must be skipped, or the name would
    // be read from them. The low bits, here 5, are discarded too: the stamp becomes the
    // definition's place counted from one, so 2.
    f.Ref(1).BlockDefFixed(4, 0x80000005u).Raw("12345678").AnsiText("b").Count(0);
    JwsFigure doc;
    ASSERT_THAT(Load(doc, f), Succeeds());
    EXPECT_EQ(doc.blockDefs[0].stamp, 5u);
    EXPECT_EQ(doc.blockDefs[1].stamp, 2u);
    EXPECT_EQ(doc.blockDefs[1].name, JwwString("b"));
}

TEST(JwsReader, BlockDefinitionTagsOfAnyFormAndEntitiesSharingTheClassTable) {
    // The entity section's CDataSen (1) is referred to from inside a definition; CDataList is
    // introduced in full (2) and then referred to in the long form.
    JwsFixture f(600);
    // The class takes index 1 and its line index 2, which makes CDataList index 3, the number
    // LongRef uses below.
    f.Count(1).NewClass("CDataSen").Line(1, 0, 0, 0);
    f.Count(2);
    f.NewClass("CDataList").BlockDefFixed(0).AnsiText("first").Count(1).Ref(1).Line(2, 0, 0, 0);
    f.LongRef(3)
        .BlockDefFixed(1)
        .AnsiText("second")
        .Count(2)
        .Ref(1)
        .Line(3, 0, 0, 0)
        .NewClass("CDataEnko")
        .Arc(0, 0, 1);
    JwsFigure doc;
    ASSERT_THAT(Load(doc, f), Succeeds());
    ASSERT_EQ(doc.blockDefs.size(), 2u);
    EXPECT_EQ(doc.blockDefs[0].lines[0].x1, 2);
    EXPECT_EQ(doc.blockDefs[1].lines[0].x1, 3);
    EXPECT_EQ(doc.blockDefs[1].arcs.size(), 1u);
    EXPECT_EQ(doc.blockDefs[1].order.size(), 2u);
}

// The entity count fits what is left (each object needs at least its tag and fixed part), but
// the file ends inside the third of five entities.
TEST(JwsReader, CutOffFileKeepsWhatWasReadAndSaysWhere) {
    // Five entities are announced but three written. The third line has 47 bytes after its tag, a
    // header of 15 and four reals of 8, so cutting 20 leaves 27 of them.
    JwsFixture f(600);
    const std::string longText(200, 't');
    f.Count(5)
        .NewClass("CDataSen")
        .Line(1, 0, 0, 0)
        .NewClass("CDataMoji")
        .Text(2, "font", longText)
        .Ref(1)
        .Line(3, 0, 0, 0);
    f.bytes.resize(f.size() - 20);  // in the middle of the third entity
    JwsFigure doc;
    const IoStatus status = Load(doc, f);
    EXPECT_THAT(status, FailsWith(IoError::EndsEarly));
    EXPECT_EQ(status.reason, "the file ends inside entity 3 of 5");
    EXPECT_EQ(status.file, "fixture.jws");
    // The header takes 452 bytes, so the reported offset must lie in the entity data.
    EXPECT_GT(status.offset, 452u);
    EXPECT_EQ(doc.lines.size(), 1u);
    EXPECT_EQ(doc.texts.size(), 1u);
    EXPECT_EQ(doc.texts[0].text, JwwString(longText));
    // The order keeps the announced five entries, and the three that were not read stay empty.
    // Code that walks the order after a failed load must expect entries of no kind.
    EXPECT_EQ(doc.order, (std::vector<JwwOrderEntry>{{kKindLine, 0}, {kKindText, 0}, {}, {}, {}}));
    EXPECT_EQ(doc.blockDefs.size(), 0u);
    EXPECT_EQ(doc.layerGroups.size(), 16u);
}

// The last object of a file cut short is lost, so the load must not report a complete read.
TEST(JwsReader, LastEntityCutShortStillMakesTheLoadFail) {
    // Runs the same cut in the main list and inside a definition, as the reason must name the
    // definition in the second case. Dropping three bytes leaves five of the text's eight
    // characters, and the incomplete text must not be added to its list.
    for (const bool inDefinition : {false, true}) {
        JwsFixture f(600);
        if (inDefinition) {
            f.Count(0).Count(1).NewClass("CDataList").BlockDefFixed(0).AnsiText("b").Count(1);
        } else {
            f.Count(1);
        }
        f.NewClass("CDataMoji").Text(1, "font", "cut here");
        f.bytes.resize(f.size() - 3);
        JwsFigure doc;
        const IoStatus status = Load(doc, f);
        EXPECT_THAT(status, FailsWith(IoError::EndsEarly)) << inDefinition;
        EXPECT_EQ(doc.texts.size(), 0u);
        EXPECT_EQ(status.reason, inDefinition ? "the file ends inside entity 1 of 1 of block definition 1 of 1"
                                              : "the file ends inside entity 1 of 1");
        if (inDefinition) {
            // The definition itself was read, so it is present with an empty list.
            EXPECT_EQ(doc.blockDefs[0].texts.size(), 0u);
        }
    }
}

// A cut inside the second of three definitions: the first definition and the main list are
// whole, the second keeps its entities before the cut (its order ends in entries of no kind),
// the third stays empty, and the used marks are still set.
TEST(JwsReader, CutInsideADefinitionKeepsEverythingBeforeIt) {
    JwsFixture f(600);
    f.Count(2).NewClass("CDataSen").Line(1, 0, 0, 0).NewClass("CDataBlock").Block(5);  // 1, 2, 3, 4
    f.Count(3).NewClass("CDataList").BlockDefFixed(5).AnsiText("first").Count(1).Ref(1).Line(2, 0, 0, 0);
    f.Ref(5).BlockDefFixed(6).AnsiText("second").Count(3).Ref(1).Line(3, 0, 0, 0);
    f.NewClass("CDataMoji").Text(0, "font", std::string(100, 'x')).Ref(1).Line(4, 0, 0, 0);
    f.Ref(5).BlockDefFixed(7).AnsiText("third").Count(0);
    // The third definition takes 37 bytes and the line before it 49, so a cut of 150 removes 64 of
    // the 100 characters and leaves 36.
    f.bytes.resize(f.size() - 150);  // inside the text of the second definition
    JwsFigure doc;
    const IoStatus status = Load(doc, f);
    EXPECT_THAT(status, FailsWith(IoError::EndsEarly));
    EXPECT_EQ(status.reason, "the file ends inside entity 2 of 3 of block definition 2 of 3");
    EXPECT_EQ(doc.lines.size(), 1u);
    EXPECT_EQ(doc.blocks.size(), 1u);
    ASSERT_EQ(doc.blockDefs.size(), 3u);
    EXPECT_EQ(doc.blockDefs[0].lines.size(), 1u);
    EXPECT_EQ(doc.blockDefs[0].lines[0].x1, 2);
    const JwwBlockDefinition& cut = doc.blockDefs[1];
    EXPECT_EQ(cut.name, JwwString("second"));
    EXPECT_EQ(cut.lines.size(), 1u);
    EXPECT_EQ(cut.lines[0].x1, 3);
    EXPECT_EQ(cut.texts.size(), 0u);
    EXPECT_EQ(cut.order, (std::vector<JwwOrderEntry>{{kKindLine, 0}, {}, {}}));
    const JwwBlockDefinition& unread = doc.blockDefs[2];
    EXPECT_EQ(unread.number, 0);
    EXPECT_TRUE(unread.name.empty());
    EXPECT_EQ(unread.order.size(), 0u);
    EXPECT_EQ(unread.ElementCount(), 0u);
    // The insertion in the main list names number 5, the first definition, and nothing inserts the
    // second, so one definition counts as used. The marks must therefore be set on the failing
    // path as well.
    EXPECT_EQ(doc.blockDefs[0].used, 1);
    EXPECT_EQ(doc.UsedBlockCount(), 1u);
}

// A fixture that must fail to load, the kind of failure and the start of the reason it must give.
struct FailingFile {
    const char* what;
    std::function<void(JwsFixture&)> build;
    IoError code;
    const char* reasonStart;
};

// Each case starts from a fresh fixture with a complete version 600 header, which build then
// extends or cuts. Reasons are compared by their start only, so details after it may vary. The
// bound on the order's size shows that a refused count did not size the list.
void ExpectLoadFails(std::span<const FailingFile> cases) {
    for (const auto& c : cases) {
        JwsFixture f(600);
        c.build(f);
        JwsFigure doc;
        const IoStatus status = Load(doc, f);
        EXPECT_THAT(status, FailsWith(c.code)) << c.what;
        EXPECT_THAT(status.reason, ::testing::StartsWith(c.reasonStart)) << c.what;
        EXPECT_LE(doc.order.size(), 3u) << c.what;
    }
}

TEST(JwsReader, FailuresOutsideEntityBodiesEndTheLoad) {
    // Each fixture stops partway through one field: 300 of the 452 header bytes, one byte of a
    // two-byte count, 60 of 200 class name characters, no definition count at all, and three of
    // nine name characters.
    const FailingFile cases[] = {
        {"header", [](JwsFixture& f) { f.bytes.resize(300); }, IoError::EndsEarly, "the file ends inside the header"},
        {"entity count", [](JwsFixture& f) { f.U8(1); }, IoError::EndsEarly, "the file ends inside the entity count"},
        {"class name", [](JwsFixture& f) { f.Count(1).U16(0xFFFF).U16(600).U16(200).Raw(std::string(60, 'C')); },
         IoError::EndsEarly, "the file ends inside the class tag of entity 1 of 1"},
        {"definition count", [](JwsFixture& f) { f.Count(0); }, IoError::EndsEarly,
         "the file ends inside the block definition count"},
        {"definition name",
         [](JwsFixture& f) { f.Count(0).Count(1).NewClass("CDataList").BlockDefFixed(0).U8(9).Raw("abc"); },
         IoError::EndsEarly, "the file ends inside the name of block definition 1 of 1"},
    };
    ExpectLoadFails(cases);
}

// A count the rest of the file cannot hold is refused before anything is allocated for it.
TEST(JwsReader, CountsBeyondTheFileFailBeforeAllocation) {
    // The negative count is written as raw fields because Count(-5) would emit the 16-bit value
    // 0xFFFB, a count of 65531. For the definitions, 100 bytes have room for three of the smallest
    // at 32 bytes each, far below 60000.
    const FailingFile cases[] = {
        {"entities", [](JwsFixture& f) { f.Count(0x7FFFFFFF); }, IoError::CountTooLarge,
         "entity count 2147483647 cannot fit"},
        {"negative", [](JwsFixture& f) { f.U16(0xFFFF).I32(-5); }, IoError::CountTooLarge,
         "entity count -5 is negative"},
        {"two lines in 80 bytes", [](JwsFixture& f) { f.Count(3).NewClass("CDataSen").Line(1, 0, 0, 0); },
         IoError::CountTooLarge, "entity count 3 cannot fit"},
        {"definitions", [](JwsFixture& f) { f.Count(0).Count(60000).Raw(std::string(100, '\0')); },
         IoError::CountTooLarge, "block definition count 60000 cannot fit"},
        {"definition entities",
         [](JwsFixture& f) {
             f.Count(0).Count(1).NewClass("CDataList").BlockDefFixed(0).AnsiText("b").Count(0x10000000);
         },
         IoError::CountTooLarge, "entity count 268435456 of block definition 1 of 1 cannot fit"},
    };
    ExpectLoadFails(cases);
}

TEST(JwsReader, TextLengthBeyondTheFileIsACutEntity) {
    JwsFixture f(600);
    // The length is close to the 32-bit limit, so adding it to a position in 32 bits would wrap
    // round. It must be compared with the bytes left, and the failure counts as a cut entity, not
    // as a count too large.
    f.Count(1).NewClass("CDataMoji").TextFixed(1).AnsiText("font").U8(0xFF).U16(0xFFFF).U32(0xFFFFFFF0u).Raw("abc");
    JwsFigure doc;
    EXPECT_EQ(Load(doc, f).reason, "the file ends inside entity 1 of 1");
    EXPECT_EQ(doc.texts.size(), 0u);
}

TEST(JwsReader, AnsiTextLengthForms) {
    // The lengths sit at the borders of the forms: 254 is the last that fits one byte, 255 needs
    // the 0xFF marker and 16 bits, and 70000 exceeds 16 bits.
    const std::string t254(254, 'a'), t255(255, 'b'), t300(300, 'c'), t70000(70000, 'd');
    JwsFixture f(600);
    f.Count(4).NewClass("CDataMoji").TextFixed(0).AnsiText("").AnsiText(t254);
    f.Ref(1).TextFixed(1).AnsiText("x").AnsiText(t255);
    f.Ref(1).TextFixed(2).AnsiText("y").AnsiText(t300);
    f.Ref(1).TextFixed(3).AnsiText("z").AnsiText(t70000);  // 0xFF, 0xFFFF and a 32-bit length
    f.Count(0);
    // Checks the fixture itself: back from the end lie the 2-byte count, the 70000 characters and
    // the 7 bytes of marker, 0xFFFF and length, so this byte must be the 0xFF marker.
    ASSERT_EQ(f.bytes[f.size() - 2 - 70000 - 7], 0xFF);
    JwsFigure doc;
    ASSERT_THAT(Load(doc, f), Succeeds());
    EXPECT_EQ(doc.texts[0].fontName, JwwString(""));
    EXPECT_EQ(doc.texts[0].text, JwwString(t254));
    EXPECT_EQ(doc.texts[1].text, JwwString(t255));
    EXPECT_EQ(doc.texts[2].text, JwwString(t300));
    EXPECT_EQ(doc.texts[3].text, JwwString(t70000));
}

TEST(JwsReader, ControlCharactersAreRemovedFromTexts) {
    JwsFixture f(600);
    // The stored lengths count the bytes before removal, so the font field advances by five
    // although three characters remain; otherwise the text after it would be misread.
    f.Count(1)
        .NewClass("CDataMoji")
        .TextFixed(0)
        .AnsiText(std::string("f\x01o\x1Fn", 5))
        .AnsiText("a\tb^m\x82")
        .Count(0);
    JwsFigure doc;
    ASSERT_TRUE(Load(doc, f));
    EXPECT_EQ(doc.texts[0].fontName, JwwString("fon"));
    EXPECT_EQ(doc.texts[0].text, JwwString("ab^m"));  // "^m" kept, lone lead byte at the end dropped
}

TEST(JwsReader, LoadFromFileReadsAndReportsAMissingFile) {
    ScratchFolder dir;
    JwsFixture f(600);
    f.Count(1).NewClass("CDataSen").Line(1, 2, 3, 4).Count(0);
    WriteAll(dir / "a.jws", f.bytes);
    JwsFigure doc;
    ASSERT_THAT(doc.LoadFromFile(dir / "a.jws"), Succeeds());
    EXPECT_EQ(doc.lines[0].y2, 4);
    // Uses the figure that already holds a line, so the checks below also show that a failed open
    // does not leave the earlier content in place.
    const IoStatus missing = doc.LoadFromFile(dir / "missing.jws");
    EXPECT_THAT(missing, FailsWith(IoError::CannotOpen));
    EXPECT_EQ(missing.file, (dir / "missing.jws").string());
    EXPECT_EQ(doc.lines.size(), 0u);
    EXPECT_TRUE(doc.layerGroups.empty());  // left empty, as Clear leaves it
}

// A file that cannot give the bytes its size promises (here a system file whose stated size is
// larger than its content) did not end early: the reason must say the read failed.
TEST(JwsReader, AFailedReadIsNotReportedAsAShortFile) {
    std::filesystem::path promising;
    for (const char* candidate : {"/sys/devices/system/cpu/online", "/sys/kernel/mm/transparent_hugepage/enabled"}) {
        // The error_code overload returns an error for a path that does not exist instead of
        // throwing, so the loop moves on to the next candidate.
        std::error_code ec;
        const auto stated = std::filesystem::file_size(candidate, ec);
        // A stated size below the header's would be a short file by its size alone and would not
        // reach the failing read.
        if (!ec && stated >= kJwsHeaderSizeForTest) {
            promising = candidate;
            break;
        }
    }
    if (promising.empty()) GTEST_SKIP() << "no system file that states more bytes than it holds";
    JwsFigure doc;
    const IoStatus status = doc.LoadFromFile(promising);
    EXPECT_THAT(status, FailsWith(IoError::ReadError));
    EXPECT_EQ(status.reason, "a read error inside the header");
}

TEST(JwsReader, NothingOfThePreviousFileSurvivesALoad) {
    JwsFixture first(700);
    // Fills a line, a definition and four trailing bytes, the parts the second, empty figure has
    // nothing to overwrite with. Whatever the reader fails to clear would still be there after the
    // second load.
    first.Count(1)
        .NewClass("CDataSen")
        .Line(1, 2, 3, 4)
        .Count(1)
        .NewClass("CDataList")
        .BlockDefFixed(0)
        .AnsiText("b")
        .Count(0)
        .U32(0);
    JwsFixture second(600);
    second.Count(0).Count(0);
    JwsFigure doc;
    ASSERT_TRUE(Load(doc, first));
    EXPECT_EQ(doc.trailingBytes.size(), 4u);
    ASSERT_TRUE(Load(doc, second));
    EXPECT_EQ(doc.lines.size(), 0u);
    EXPECT_EQ(doc.blockDefs.size(), 0u);
    EXPECT_TRUE(doc.trailingBytes.empty());
}

}  // namespace
}  // namespace morvane
