/*
 * Saves small figures built in memory and compares the result with exact bytes, with computed file
 * sizes, or with the figure read back from those bytes. The offsets rest on one layout: a 452-byte
 * header, an element count, the tagged elements, then a count of block definitions. An element's
 * tag either introduces its class by name or refers back to an earlier introduction, so the
 * expected sums depend on which element of a class comes first. Later tests cover header
 * normalisation, text cleaning, block renumbering, refusal of inconsistent figures and a sink that
 * stops taking bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/byte_writer.h"
#include "figure_builder.h"
#include "figure_matchers.h"
#include "jws_fixture_builder.h"
#include "jww/jws_figure.h"
#include "save_and_load.h"
#include "support/io_status_matchers.h"

namespace morvane {
namespace {

using namespace morvane::testing;

// Drops the 452-byte header, leaving the element count as the first bytes. The file must hold at
// least 452 bytes, otherwise the start iterator lies past the end.
std::vector<std::uint8_t> Body(const std::vector<std::uint8_t>& file) { return {file.begin() + 452, file.end()}; }

TEST(JwsWriter, EmptyFigureIsTheHeaderAndTwoZeroCounts) {
    JwsFigure doc = EmptyFigure(600);
    const auto bytes = Save(doc, 600);
    // 452 header bytes plus two 16-bit counts, elements and block definitions, make 456. The
    // assertion stops the test here, so the slices below cannot run past a shorter result.
    ASSERT_EQ(bytes.size(), 456u);
    JwsFixture expected(600);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 7), "JwsData");
    // The filler runs from the end of the 7-byte signature to offset 200, where the version number
    // starts.
    EXPECT_EQ(std::string(bytes.begin() + 7, bytes.begin() + 200), std::string(193, '.'));
    EXPECT_EQ(Body(bytes), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    JwsFigure back;
    ASSERT_TRUE(back.LoadFromBytes(bytes));
    EXPECT_THAT(back, IsSameFigureAs(doc));
}

TEST(JwsWriter, TwoLinesAtVersion420ExactBytes) {
    JwsFigure doc = EmptyFigure(420);
    // The last Hdr argument comes out first in the file: Hdr(2, 3, 4, 5, 6, 1) is expected as
    // Attr{1, 2, 3, 4, 5, 6, ...}. Using a different number in each place exposes swapped fields.
    AddLine(doc, 1, Hdr(2, 3, 4, 5, 6, 1));
    AddLine(doc, 7, Hdr(1, 1, 0, 0, 0, 1));
    const auto bytes = Save(doc, 420);
    JwsFixture f(420);
    f.Count(2).NewClass("CDataSen");
    f.Line(1, 2, 4, 4, Attr{1, 2, 3, 4, 5, 6, 0x0102});
    f.Ref(1).Line(7, 2, 10, 4, Attr{1, 1, 1, 0, 0, 0, 0x0102});
    f.Count(0);
    EXPECT_EQ(Body(bytes), Body(f.bytes));
    // Spelled out by hand so that the check does not depend on JwsFixture: count 2, the new-class
    // mark 0xFFFF, schema 420 (0x01A4, low byte first) and the name length 8 of "CDataSen".
    const std::vector<std::uint8_t> tag = {0x02, 0x00, 0xFF, 0xFF, 0xA4, 0x01, 0x08, 0x00};
    EXPECT_TRUE(std::equal(tag.begin(), tag.end(), bytes.begin() + 452));
}

TEST(JwsWriter, ClassTagsNumberClassesAndObjectsTogether) {
    // Two lines then an arc: new CDataSen (1; lines 2, 3), 0x8001, new CDataEnko (4; arc 5); a
    // second arc refers to 4 (arcs are objects 5 and 6), the first point introduces CDataTen as 7.
    JwsFigure doc = EmptyFigure(600);
    AddLine(doc, 1);
    AddLine(doc, 2);
    AddArc(doc, 1);
    AddArc(doc, 2);
    AddPoint(doc, 1);
    AddPoint(doc, 2);
    JwsFixture f(600);
    f.Count(6)
        .NewClass("CDataSen")
        .Line(1, 2, 4, 4, Attr{0, 1, 1, 0, 0, 0, 0x0102})
        .Ref(1)
        .Line(2, 2, 5, 4, Attr{0, 1, 1, 0, 0, 0, 0x0102});
    const auto bytes = Save(doc, 600);
    ASSERT_TRUE(std::equal(f.bytes.begin() + 452, f.bytes.end(), bytes.begin() + 452));
    // The fixture ends after the two lines, so its size is the offset of the first arc's tag. From
    // here the test steps over each element by its length.
    std::size_t at = f.size();
    const auto u16 = [&](std::size_t p) { return static_cast<std::uint16_t>(bytes[p] | (bytes[p + 1] << 8)); };
    EXPECT_EQ(u16(at), 0xFFFF);
    EXPECT_EQ(u16(at + 2), 600);  // schema number: the target version
    // A new-class tag takes 6 bytes (mark, schema, name length), followed by the 9 letters of
    // CDataEnko and 75 bytes of arc. A reference tag, as in the next step, takes only 2.
    at += 6 + 9 + 75;
    EXPECT_EQ(u16(at), 0x8004);
    at += 2 + 75;
    EXPECT_EQ(u16(at), 0xFFFF);
    at += 6 + 8 + 35;
    EXPECT_EQ(u16(at), 0x8007);
}

// From index 0x7FFF on, a class is referred to as 0x7FFF and the index with the top bit set.
TEST(JwsWriter, ClassIndexesFrom0x7FFFUseTheLongReference) {
    // The first class takes index 1 and the lines the indexes from 2 on, so the arc class gets the
    // number of lines plus 2. With 32764 lines that is 0x7FFE, which still fits the short form
    // 0xFFFE; one more line gives 0x7FFF and needs the six-byte form.
    const struct {
        std::int32_t lines;
        std::vector<std::uint8_t> arcTag;
    } cases[] = {
        {32764, {0xFE, 0xFF}},                          // CDataEnko gets 32766
        {32765, {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80}},  // CDataEnko gets 32767
    };
    for (const auto& c : cases) {
        JwsFigure doc = EmptyFigure(600);
        for (std::int32_t i = 0; i < c.lines; ++i) AddLine(doc, i);
        AddArc(doc, 1);
        AddArc(doc, 2);
        const auto bytes = Save(doc, 600);
        // Offset of the second arc's tag, the first one that refers back to CDataEnko: header,
        // count, the first line with its class name, the other lines at 2 + 47 bytes each, then
        // the first arc with its class name.
        const std::size_t secondArc =
            452 + 2 + (6 + 8 + 47) + static_cast<std::size_t>(c.lines - 1) * (2 + 47) + (6 + 9 + 75);
        EXPECT_TRUE(
            std::equal(c.arcTag.begin(), c.arcTag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(secondArc)))
            << c.lines;
        JwsFigure back;
        ASSERT_THAT(back.LoadFromBytes(bytes), Succeeds());
        EXPECT_EQ(back.arcs.size(), 2u);
        // The second arc was added with 2. Getting that radius back shows that the reader resolved
        // the long reference and stayed in step with the bytes after it.
        EXPECT_EQ(back.arcs[1].radius, 2);
    }
}

TEST(JwsWriter, CountsFrom65535UseThe32BitForm) {
    for (const std::int32_t n : {65534, 65535}) {
        JwsFigure doc = EmptyFigure(600);
        for (std::int32_t i = 0; i < n; ++i) AddPoint(doc, i);
        const auto bytes = Save(doc, 600);
        // 0xFFFF in the 16-bit count is the escape for a 32-bit count, so 65534 is the largest
        // count the short form can hold. 65535 itself must be written as the escape followed by
        // 0x0000FFFF.
        const std::vector<std::uint8_t> expected = n == 65534
                                                       ? std::vector<std::uint8_t>{0xFE, 0xFF}
                                                       : std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin() + 452)) << n;
        JwsFigure back;
        ASSERT_THAT(back.LoadFromBytes(bytes), Succeeds());
        ASSERT_EQ(back.points.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(back.points.back().x, n - 1);
    }
}

TEST(JwsWriter, VersionIsAdjustedAndDecidesTheLayout) {
    // Versions 180 and 300 are raised to 230 and 351, while 250 and 350 stay as asked. A line
    // takes 45 bytes up to 350 and 47 from 351, so a request for 300 gets the longer layout.
    const struct {
        std::int32_t requested, written;
        std::size_t lineBytes;
    } cases[] = {{180, 230, 45}, {230, 230, 45}, {250, 250, 45}, {300, 351, 47},
                 {350, 350, 45}, {351, 351, 47}, {600, 600, 47}};
    for (const auto& c : cases) {
        JwsFigure doc = EmptyFigure(c.requested);
        AddLine(doc, 1, Hdr(1, 1, 9));
        const auto bytes = Save(doc, c.requested);
        std::int32_t version = 0;
        std::memcpy(&version, bytes.data() + 200, 4);
        EXPECT_EQ(version, c.written) << c.requested;
        std::uint16_t schema = 0;
        // The schema number follows the 2-byte count and the 2-byte new-class mark. It must carry
        // the adjusted version, the same one as in the header.
        std::memcpy(&schema, bytes.data() + 452 + 4, 2);
        EXPECT_EQ(schema, c.written) << c.requested;
        EXPECT_EQ(bytes.size(), 452u + 2 + 6 + 8 + c.lineBytes + 2) << c.requested;
        EXPECT_EQ(doc.version, c.requested);  // the document keeps its own version
    }
}

// Normalisation of attribute headers, read back from the written file.
TEST(JwsWriter, AttributeHeadersAreNormalised) {
    // Names the one header field a case changes; the others keep the defaults of Hdr(), so a wrong
    // result points to a single rule.
    enum Field { Style, Color, Width, Layer, Group };
    const struct {
        std::int32_t kind, version;
        Field field;
        unsigned in, out;
    } cases[] = {
        {kKindLine, 600, Style, 10, 1},      {kKindLine, 600, Style, 20, 1},
        {kKindLine, 600, Style, 19, 19},     {kKindLine, 600, Style, 62, 62},
        {kKindLine, 600, Style, 63, 1},      {kKindLine, 600, Color, 10, 1},
        {kKindLine, 600, Color, 356, 356},   {kKindLine, 600, Color, 357, 1},
        {kKindLine, 600, Color, 0, 1},       {kKindLine, 400, Style, 44, 17},
        {kKindLine, 400, Style, 50, 1},      {kKindLine, 400, Style, 31, 1},
        {kKindLine, 400, Color, 116, 2},     {kKindLine, 400, Color, 200, 1},
        {kKindArc, 400, Color, 109, 5},      {kKindArc, 400, Style, 35, 8},
        {kKindArc, 600, Style, 35, 35},      {kKindArc, 600, Color, 109, 109},
        {kKindPoint, 600, Style, 7, 1},      {kKindPoint, 600, Style, 100, 100},
        {kKindPoint, 400, Color, 101, 2},    {kKindText, 600, Style, 9, 9},
        {kKindText, 600, Style, 10, 1},      {kKindText, 400, Style, 44, 1},
        {kKindText, 400, Color, 103, 3},     {kKindSolid, 600, Color, 10, 10},
        {kKindSolid, 600, Color, 11, 1},     {kKindSolid, 400, Color, 101, 2},
        {kKindSolid, 600, Style, 77, 77},    {kKindBlock, 600, Style, 77, 77},
        {kKindBlock, 400, Color, 500, 500},  {kKindDimension, 600, Style, 77, 77},
        {kKindDimension, 600, Color, 10, 1}, {kKindLine, 600, Width, 30000, 30000},
        {kKindLine, 600, Width, 30001, 0},   {kKindLine, 600, Layer, 16, 0},
        {kKindLine, 600, Layer, 15, 15},     {kKindLine, 600, Group, 255, 0},
        {kKindBlock, 600, Layer, 16, 0},
    };
    for (const auto& c : cases) {
        JwwEntityHeader h = Hdr();
        switch (c.field) {
            case Style: h.penStyle = static_cast<std::uint8_t>(c.in); break;
            case Color: h.penColor = static_cast<std::uint16_t>(c.in); break;
            case Width: h.penWidth = static_cast<std::uint16_t>(c.in); break;
            case Layer: h.layer = static_cast<std::uint16_t>(c.in); break;
            case Group: h.layerGroup = static_cast<std::uint16_t>(c.in); break;
        }
        JwsFigure doc = EmptyFigure(c.version);
        switch (c.kind) {
            case kKindLine: AddLine(doc, 1, h); break;
            case kKindArc: AddArc(doc, 1, h); break;
            case kKindPoint: AddPoint(doc, 1, h); break;
            case kKindText: AddText(doc, "t", "f", h); break;
            case kKindDimension: AddDimension(doc, "d", c.version, h); break;
            case kKindSolid: AddSolid(doc, h); break;
            default: AddBlock(doc, 0, h); break;
        }
        JwsFigure back = SaveAndLoad(doc, c.version);
        // An empty result gives kind 0, so the assertion below fails before any list is indexed at
        // 0. It also guarantees that the list chosen for got has an element.
        const std::int32_t kind = back.order.empty() ? 0 : back.order[0].kind;
        ASSERT_EQ(kind, c.kind);
        const JwwEntityHeader& got = c.kind == kKindLine        ? back.lines[0].header
                                     : c.kind == kKindArc       ? back.arcs[0].header
                                     : c.kind == kKindPoint     ? back.points[0].header
                                     : c.kind == kKindText      ? back.texts[0].header
                                     : c.kind == kKindDimension ? back.dims[0].header
                                     : c.kind == kKindSolid     ? back.solids[0].header
                                                                : back.blocks[0].header;
        const unsigned value = c.field == Style   ? got.penStyle
                               : c.field == Color ? got.penColor.value()
                               : c.field == Width ? got.penWidth.value()
                               : c.field == Layer ? got.layer.value()
                                                  : got.layerGroup.value();
        EXPECT_EQ(value, c.out) << "kind " << c.kind << " version " << c.version << " field " << c.field << " in "
                                << c.in;
    }
}

TEST(JwsWriter, NormalisationWorksOnACopyAndUsesTheDefaults) {
    JwsFigure doc = EmptyFigure(600);
    // Style 10 and colour 0 are both outside what a line may have, so both fall back to the
    // options. The table above shows the fallback to be 1 when no options are given.
    AddLine(doc, 1, Hdr(10, 0));
    JwsFigure back = SaveAndLoad(doc, 600, JwsWriteOptions{.defaultPenStyle = 3, .defaultPenColor = 4});
    EXPECT_EQ(back.lines[0].header.penStyle, 3);
    EXPECT_EQ(back.lines[0].header.penColor, 4);
    EXPECT_EQ(doc.lines[0].header.penStyle, 10);  // the document is not changed
}

TEST(JwsWriter, PointCodePartAndSolidColourFollowTheDocument) {
    JwsFigure doc = EmptyFigure(600);
    AddPoint(doc, 1, Hdr(100));
    AddPoint(doc, 2, Hdr(7));
    AddSolid(doc, Hdr(1, 10));
    AddSolid(doc, Hdr(1, 2));
    const auto bytes = Save(doc, 600);
    // A point with pen style 100 takes 55 bytes instead of 35, and a solid with colour 10 takes 83
    // instead of 79. The second point's style 7 is normalised to 1, so it gets the short form. The
    // sum is 742 bytes.
    EXPECT_EQ(bytes.size(), 452u + 2 + (6 + 8 + 55) + (2 + 35) + (6 + 10 + 83) + (2 + 79) + 2);
    JwsFigure back;
    ASSERT_TRUE(back.LoadFromBytes(bytes));
    EXPECT_EQ(back.points[0].pointCode, 42);
    EXPECT_EQ(back.points[1].header.penStyle, 1);
    EXPECT_EQ(back.solids[0].color, 0x00FF8040);
}

TEST(JwsWriter, DimensionAuxiliaryPartOnlyFrom420) {
    for (const std::int32_t version : {351, 420}) {
        JwsFigure doc = EmptyFigure(version);
        // The builder gets 420 in both rounds, so the difference in size comes from the version of
        // the figure and of the save, not from this argument.
        AddDimension(doc, "12", 420);
        const auto bytes = Save(doc, version);
        // 83 fixed bytes and two short strings, each with a one-byte length; the 2-character one
        // is the text "12".
        const std::size_t textPart = 83 + (1 + 4) + (1 + 2);
        // Two lines, two short points and two long points after 2 bytes of their own, 276 in all.
        // Their sizes include no class tags. The whole file is 626 bytes at 351 and 902 at 420.
        const std::size_t aux = version >= 420 ? 2 + 2 * 47 + 35 + 35 + 55 + 55 : 0;
        EXPECT_EQ(bytes.size(), 452u + 2 + 6 + 11 + 15 + 47 + textPart + aux + 2) << version;
    }
}

TEST(JwsWriter, TextLengthForms) {
    const struct {
        std::size_t length;
        std::vector<std::uint8_t> prefix;
    } cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0x2C, 0x01}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},  // 0xFFFE would mark a Unicode text
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},  // 0xFFFF announces a 32-bit length
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        JwsFigure doc = EmptyFigure(600);
        const std::string text(c.length, 'q');
        AddText(doc, text, "f");
        const auto bytes = Save(doc, 600);
        // Offset of the text's length prefix: header, count, new-class tag, the 9-letter class
        // name, 83 fixed bytes, and the font name "f" with its length byte, which comes before the
        // text.
        const std::size_t at = 452 + 2 + 6 + 9 + 83 + 2;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at)))
            << c.length;
        EXPECT_EQ(bytes.size(), at + c.prefix.size() + c.length + 2) << c.length;
        JwsFigure back;
        ASSERT_TRUE(back.LoadFromBytes(bytes)) << c.length;
        EXPECT_EQ(back.texts[0].text, JwwString(text)) << c.length;  // never cut
    }
}

TEST(JwsWriter, EveryTextIsCleanedBeforeWriting) {
    JwsFigure doc = EmptyFigure(600);
    // The pair ^m and control characters are removed. The other inputs mark the limits of that
    // rule: a capital ^M stays, and so does the ^ in "n^ame", because no m follows it.
    AddText(doc, "a^mb\x01", std::string("\x01\x02", 2));
    AddText(doc, "^M kept", "");
    AddDimension(doc, "1^m0", 600);
    AddBlock(doc, 0);
    AddBlockDef(doc, 0, "n^ame\x1F");
    // Called once the block and its definition are both in the figure, since only definitions
    // marked as used are written.
    doc.MarkUsedBlocks();
    JwsFigure back = SaveAndLoad(doc, 600);
    EXPECT_EQ(back.texts[0].text, JwwString("ab"));
    EXPECT_EQ(back.texts[0].fontName, JwwString(" "));  // nothing kept: a single blank
    EXPECT_EQ(back.texts[1].text, JwwString("^M kept"));
    EXPECT_EQ(back.texts[1].fontName, JwwString(""));  // empty stays empty
    EXPECT_EQ(back.dims[0].dimText.text, JwwString("10"));
    EXPECT_EQ(back.blockDefs[0].name, JwwString("n^ame"));
}

TEST(JwsWriter, TemporaryImagePathIsDroppedOnlyFromEntityTexts) {
    JwsFigure doc = EmptyFigure(600);
    // Only the exact opening ^@BM%temp% loses its %temp% part. The next two texts show that case
    // matters and that the closing percent sign is required.
    AddText(doc, "^@BM%temp%pic.bmp,1,2");
    AddText(doc, "^@BM%TEMP%pic.bmp");
    AddText(doc, "^@BM%temp", "^@BM%temp%font");
    // Removing ^m first turns this into ^@BM%temp%x.bmp, which then matches. With the two steps
    // the other way round the temporary path would stay in the file.
    AddText(doc, "^@B^mM%temp%x.bmp");  // matched after cleaning
    AddDimension(doc, "^@BM%temp%dim", 600);
    AddBlock(doc, 0);
    AddBlockDef(doc, 0, "^@BM%temp%name");
    doc.MarkUsedBlocks();
    JwsFigure back = SaveAndLoad(doc, 600);
    EXPECT_EQ(back.texts[0].text, JwwString("^@BMpic.bmp,1,2"));
    EXPECT_EQ(back.texts[1].text, JwwString("^@BM%TEMP%pic.bmp"));
    EXPECT_EQ(back.texts[2].text, JwwString("^@BM%temp"));
    EXPECT_EQ(back.texts[2].fontName, JwwString("^@BM%temp%font"));
    EXPECT_EQ(back.texts[3].text, JwwString("^@BMx.bmp"));
    EXPECT_EQ(back.dims[0].dimText.text, JwwString("^@BM%temp%dim"));
    EXPECT_EQ(back.blockDefs[0].name, JwwString("^@BM%temp%name"));
}

TEST(JwsWriter, OnlyUsedDefinitionsAreWrittenUnderDenseNumbers) {
    JwsFigure doc = EmptyFigure(600);
    AddBlock(doc, 70);
    AddBlock(doc, 90);
    AddBlock(doc, 12345);  // no such definition
    AddLine(AddBlockDef(doc, 70, "first"), 1);
    AddLine(AddBlockDef(doc, 80, "unused"), 2);
    // This reference sits inside a definition, so renumbering has to reach nested blocks too: 70
    // becomes 0 here as well as at the top level.
    AddBlock(AddBlockDef(doc, 90, "third"), 70);
    doc.MarkUsedBlocks();
    JwsFigure back = SaveAndLoad(doc, 600);
    ASSERT_EQ(back.blockDefs.size(), 2u);
    EXPECT_EQ(back.blockDefs[0].number, 0);
    EXPECT_EQ(back.blockDefs[0].name, JwwString("first"));
    EXPECT_EQ(back.blockDefs[1].number, 1);
    EXPECT_EQ(back.blockDefs[1].name, JwwString("third"));
    EXPECT_EQ(back.blocks[0].blockNumber, 0);
    EXPECT_EQ(back.blocks[1].blockNumber, 1);
    // A reference to a number without a definition is written as 0, which is also the number of
    // "first" here, so the reloaded block points to that definition.
    EXPECT_EQ(back.blocks[2].blockNumber, 0);
    EXPECT_EQ(back.blockDefs[1].blocks[0].blockNumber, 0);
    EXPECT_EQ(back.UsedBlockCount(), 2u);
}

TEST(JwsWriter, DuplicateAndSelfReferencingDefinitionsRoundTrip) {
    JwsFigure doc = EmptyFigure(600);
    AddBlock(doc, 5);
    // Definition 5 places itself and definition 6, which places 5 again, so marking must stop at
    // definitions it has already visited. The reference self is last used before the next
    // definition is added.
    JwwBlockDefinition& self = AddBlockDef(doc, 5, "self");
    AddBlock(self, 5);
    AddBlock(self, 6);
    AddLine(AddBlockDef(doc, 5, "duplicate"), 1);
    AddBlock(AddBlockDef(doc, 6, "back"), 5);
    doc.MarkUsedBlocks();
    std::vector<std::uint8_t> first;
    ASSERT_TRUE(doc.SaveToBytes(first, 600));
    JwsFigure back;
    ASSERT_TRUE(back.LoadFromBytes(first));
    // The first definition with number 5 wins and the duplicate is dropped, leaving 5 as 0 and 6
    // as 1.
    ASSERT_EQ(back.blockDefs.size(), 2u);
    EXPECT_EQ(back.blockDefs[0].name, JwwString("self"));
    EXPECT_EQ(back.blockDefs[0].blocks[0].blockNumber, 0);
    EXPECT_EQ(back.blockDefs[0].blocks[1].blockNumber, 1);
    EXPECT_EQ(back.blockDefs[1].blocks[0].blockNumber, 0);
    std::vector<std::uint8_t> second;
    // Saved without another MarkUsedBlocks call, so loading must leave the definitions marked as
    // used. Equal bytes show that the dense numbers do not change on a second save.
    ASSERT_TRUE(back.SaveToBytes(second, 600));
    EXPECT_EQ(first, second);
}

TEST(JwsWriter, EntriesOfNoKindWriteNothing) {
    JwsFigure doc = EmptyFigure(600);
    AddLine(doc, 1);
    doc.order.push_back(JwwOrderEntry{kKindNone, 0});
    // 9 is no known kind. Such entries must also be left out of the element count, or the reader
    // would look for three elements where one follows.
    doc.order.push_back(JwwOrderEntry{9, 0});
    JwsFigure back = SaveAndLoad(doc, 600);
    EXPECT_EQ(back.order.size(), 1u);
    EXPECT_EQ(back.lines.size(), 1u);
}

// A figure whose order and lists disagree would give a corrupt file; it is refused instead.
TEST(JwsWriter, InconsistentFiguresAreRefused) {
    const struct {
        const char* what;
        std::function<void(JwsFigure&)> spoil;
    } cases[] = {
        {"index past the list", [](JwsFigure& d) { d.order[0].index = 5; }},
        {"element named by no entry", [](JwsFigure& d) { d.order[0].kind = kKindNone; }},
        {"element past the order", [](JwsFigure& d) { d.lines.emplace_back(); }},
        {"fewer layer groups", [](JwsFigure& d) { d.layerGroups.resize(15); }},
        {"used definition with a bad order",
         [](JwsFigure& d) {
             AddBlock(d, 0);
             AddLine(AddBlockDef(d, 0, "b"), 1);
             // The definition holds a single line, so only index 0 is valid. It is then marked as
             // used so that the save has to deal with its order.
             d.blockDefs[0].order[0].index = 2;
             d.MarkUsedBlocks();
         }},
    };
    for (const auto& c : cases) {
        JwsFigure doc = EmptyFigure(600);
        AddLine(doc, 1);
        c.spoil(doc);
        // Filled beforehand, so the check below proves that a refused save empties the vector
        // instead of leaving old content in it.
        std::vector<std::uint8_t> out{1, 2, 3};
        EXPECT_THAT(doc.SaveToBytes(out, 600), FailsWith(IoError::InconsistentFigure)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

// A sink that takes only so many bytes, as a full disk does: the save fails at the writer's
// offset and says so, however much of the figure is left.
class ShortSink final : public ByteSink {
public:
    // The room is a total over all calls, not a limit for each write.
    explicit ShortSink(std::size_t room) : room_(room) {}
    bool Write(const void*, std::size_t n) override {
        // A block that does not fit is refused whole and the room stays as it was. Testing before
        // subtracting also keeps the unsigned counter from wrapping round.
        if (n > room_) return false;
        room_ -= n;
        return true;
    }

private:
    std::size_t room_;
};

TEST(JwsWriter, ASinkThatTakesFewerBytesFailsTheSave) {
    JwsFigure doc = EmptyFigure(600);
    for (int i = 0; i < 5000; ++i) AddLine(doc, i);  // more than one buffer
    // 100 bytes do not even hold the 452-byte header, while the whole figure needs 245468, so the
    // save cannot succeed however the writer divides its output.
    ShortSink sink(100);
    EXPECT_THAT(doc.SaveToSink(sink, 600), FailsWith(IoError::WriteFailed));
}

}  // namespace
}  // namespace morvane
