/*
 * Checks how raw .jwk bytes become a JwkFigure. Most tests assemble a file in memory with
 * JwkFixtureBuilder, hand it to LoadFromBytes and compare the header, the record vectors and the
 * returned IoStatus. Sections follow the header in a fixed order, namely lines, arcs, points,
 * texts and the text pool, so a failure leaves the sections before it loaded and reports the
 * offset where reading stopped. The memory tests go one step further and pass accepted figures
 * through ComputeExtents and JwkTranslator.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "jwk/jwk_figure.h"
#include "jwk/jwk_fixture_builder.h"
#include "jwk/jwk_sample_figures.h"
#include "jwk/jwk_translator.h"
#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

using namespace std::string_literals;
using namespace morvane::testing;

// Copies by iterator range, so zero bytes inside the string survive; going through a C string
// would cut the text at the first zero.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The signature is the twelve characters "jw_cad(c)sym" and eight dots, 20 bytes in all, compared
// with regard to case. Bytes after the twentieth do not matter, but a file of 19 bytes is already
// too short to match.
TEST(JwkReader, IsJwkFileNeedsTheExactSignatureInTheFirstTwentyBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        bool expected;
    };
    // In "zero inside" the twentieth byte is a zero where a dot belongs. The s suffix is needed
    // there, since it keeps that zero in the string before "x" is appended.
    const Case cases[] = {
        {"exact", "jw_cad(c)sym........", true},
        {"longer", "jw_cad(c)sym........rest of the header", true},
        {"capitals", "JW_CAD(C)SYM........", false},
        {"nineteen", "jw_cad(c)sym.......", false},
        {"zero inside", "jw_cad(c)sym.......\0"s + "x", false},
        {"other", "JwsData and more bytes here", false},
        {"empty", "", false},
    };
    ScratchFolder folder;
    for (const auto& c : cases)
        EXPECT_EQ(JwkFigure::IsJwkFile(WriteAll(folder / c.name, Bytes(c.bytes))), c.expected) << c.name;
    EXPECT_FALSE(JwkFigure::IsJwkFile(folder.path() / "no such file.jwk"));
    // A path that cannot be read as a file, here the folder itself, gives false just like a
    // missing file, so callers need not check the path first.
    EXPECT_FALSE(JwkFigure::IsJwkFile(folder.path()));
}

// One header text with the values expected from it. The four counts are compared with the sizes of
// the loaded vectors, while the pool size and the scale are compared with the header fields.
struct HeaderCase {
    const char* name;
    std::string block;
    int lines, arcs;  // records put after the header
    std::int32_t lineCount, arcCount, pointCount, textCount, textPoolSize;
    float scale;
};

// The header is comma-separated text: the line, arc, point and text counts come first, the pool
// size is the eighth field and the scale the ninth. Missing fields count as 0, a missing scale as
// 1, and a tenth field is ignored.
TEST(JwkReader, HeaderFieldsReadInTheirKnownForms) {
    // Blanks before a number are accepted, blanks after it are not: "1 " reads as 0, and 250
    // followed by 181 blanks, which fills 19 + 181 = 200 bytes, falls back to scale 1. A scale
    // must also be greater than 1e-14, so 1e-14 becomes 1 while 1e-13 is used as it stands.
    const HeaderCase cases[] = {
        {"eight zeros and a one", "0,0,0,0,0,0,0,0,1", 0, 0, 0, 0, 0, 0, 0, 1},
        {"zero bytes only", "", 0, 0, 0, 0, 0, 0, 0, 1},
        {"scale followed by zero padding", "0,0,0,0,0,0,0,0,250", 0, 0, 0, 0, 0, 0, 0, 250},
        {"scale followed by blanks", "0,0,0,0,0,0,0,0,250" + std::string(181, ' '), 0, 0, 0, 0, 0, 0, 0, 1},
        {"four fields", "2,1,0,0", 2, 1, 2, 1, 0, 0, 0, 1},
        {"ten fields", "1,0,0,0,0,0,0,0,2,7", 1, 0, 1, 0, 0, 0, 0, 2},
        {"leading zeros and blanks", "  002, 01,0,0,0,0,0,0,  0.5", 2, 1, 2, 1, 0, 0, 0, 0.5f},
        {"trailing comma", "1,", 1, 0, 1, 0, 0, 0, 0, 1},
        {"count with a trailing blank", "1 ,0,0,0,0,0,0,0,3", 0, 0, 0, 0, 0, 0, 0, 3},
        {"unreadable scale", "0,0,0,0,0,0,0,0,abc", 0, 0, 0, 0, 0, 0, 0, 1},
        {"negative scale", "0,0,0,0,0,0,0,0,-4", 0, 0, 0, 0, 0, 0, 0, 1},
        {"scale at the limit", "0,0,0,0,0,0,0,0,1e-14", 0, 0, 0, 0, 0, 0, 0, 1},
        {"tiny but usable scale", "0,0,0,0,0,0,0,0,1e-13", 0, 0, 0, 0, 0, 0, 0, 1e-13f},
        {"hexadecimal count", "$1,0,0,0,0,0,0,0,1", 1, 0, 1, 0, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        JwkFixtureBuilder builder;
        builder.Header(c.block);
        // The records put here match the counts the header should yield. A count read too high
        // would ask for records that are not there, and the load would fail instead of giving a
        // wrong size.
        for (int i = 0; i < c.lines; ++i) builder.Add(LineRecord{.x2 = 1});
        for (int i = 0; i < c.arcs; ++i) builder.Add(ArcRecord{.radius = 1});
        JwkFigure doc;
        EXPECT_THAT(doc.LoadFromBytes(builder.Bytes()), Succeeds()) << c.name;
        EXPECT_EQ(doc.header.textPoolSize, c.textPoolSize) << c.name;
        EXPECT_EQ(doc.header.scale, c.scale) << c.name;
        EXPECT_EQ(doc.lines.size(), static_cast<std::size_t>(c.lineCount)) << c.name;
        EXPECT_EQ(doc.arcs.size(), static_cast<std::size_t>(c.arcCount)) << c.name;
        EXPECT_EQ(doc.points.size(), static_cast<std::size_t>(c.pointCount)) << c.name;
        EXPECT_EQ(doc.texts.size(), static_cast<std::size_t>(c.textCount)) << c.name;
    }
}

// The reader does not interpret the attribute bytes: layer 0x5A stays one byte and the curve bits
// of 0xC0 stay together. Splitting and masking them is left to the translator. The coordinates are
// values a single holds exactly, so plain equality is enough.
TEST(JwkReader, LinesAndPointsKeepTheirBytes) {
    JwkFixtureBuilder builder;
    builder.Add(LineRecord{1.5f, -2, 3, 4.25f, 7, 9, 0x5A, 0xC0, 0xFF}).Add(PointRecord{-1, 2.5f, 0x21, 6, 0xF3});
    JwkFigure doc;
    ASSERT_TRUE(doc.LoadFromBytes(builder.Bytes()));
    ASSERT_EQ(doc.lines.size(), 1u);
    const JwkLine& l = doc.lines[0];
    EXPECT_EQ(l.x1, 1.5f);
    EXPECT_EQ(l.y1, -2.0f);
    EXPECT_EQ(l.x2, 3.0f);
    EXPECT_EQ(l.y2, 4.25f);
    EXPECT_EQ(l.lineType, 7);
    EXPECT_EQ(l.color, 9);
    EXPECT_EQ(l.layerByte, 0x5A);
    EXPECT_EQ(l.curveFlags, 0xC0);
    EXPECT_EQ(l.flagsHigh, 0xFF);
    ASSERT_EQ(doc.points.size(), 1u);
    const JwkPoint& p = doc.points[0];
    EXPECT_EQ(p.x, -1.0f);
    EXPECT_EQ(p.y, 2.5f);
    EXPECT_EQ(p.layerByte, 0x21);
    EXPECT_EQ(p.color, 6);
    EXPECT_EQ(p.flags, 0xF3);
}

// Angles are stored as whole 65536ths of a degree, so 5898240 / 65536 = 90 and a stored 1 is
// 1/65536 of a degree. Flatness is stored in ten-thousandths, so 10000 becomes 1.0 and 5000
// becomes 0.5.
TEST(JwkReader, ArcAnglesBecomeDegreesAndFlatnessARatio) {
    JwkFixtureBuilder builder;
    builder.Add(ArcRecord{1, 2, 3, 10000, 5898240, -5898240, Degrees(30), 2, 7, 0x13, 0xA5})
        .Add(ArcRecord{.radius = 1, .flatness = 5000, .startAngle = Degrees(12.5), .endAngle = 1});
    JwkFigure doc;
    ASSERT_TRUE(doc.LoadFromBytes(builder.Bytes()));
    ASSERT_EQ(doc.arcs.size(), 2u);
    const JwkArc& a = doc.arcs[0];
    EXPECT_EQ(a.centerX, 1.0f);
    EXPECT_EQ(a.centerY, 2.0f);
    EXPECT_EQ(a.radius, 3.0f);
    EXPECT_EQ(a.flatness, 1.0f);
    EXPECT_EQ(a.startAngle, 90.0f);
    EXPECT_EQ(a.endAngle, -90.0f);
    EXPECT_EQ(a.tiltAngle, 30.0f);
    EXPECT_EQ(a.lineType, 2);
    EXPECT_EQ(a.color, 7);
    EXPECT_EQ(a.layerByte, 0x13);
    EXPECT_EQ(a.flags, 0xA5);
    EXPECT_EQ(doc.arcs[1].flatness, 0.5f);
    EXPECT_EQ(doc.arcs[1].startAngle, 12.5f);
    EXPECT_EQ(doc.arcs[1].endAngle, 1.0f / 65536);
}

TEST(JwkReader, AngleIntegersTooWideForASingleAreRoundedFirst) {
    // 16777217 is not a single; it becomes 16777216 before the division.
    JwkFixtureBuilder builder;
    // A single has 24 significant bits, which makes 2^24 + 1 = 16777217 the first whole number it
    // cannot hold. After rounding, 16777216 / 65536 = 256 exactly.
    builder.Add(ArcRecord{.radius = 1, .startAngle = 16777217});
    JwkFigure doc;
    ASSERT_TRUE(doc.LoadFromBytes(builder.Bytes()));
    EXPECT_EQ(doc.arcs[0].startAngle, 256.0f);
}

// A text record holds only an offset into the shared pool. Its text runs from there to the next
// zero byte or to the pool's end, so records may share a text or start in the middle of one.
TEST(JwkReader, TextsComeFromThePoolWithoutControlCharacters) {
    // Pool: "AB\nC\0" at 0, cp932 "漢字" at 5, "tail" without a terminator at 10.
    const std::string pool = "AB\nC\0\x8A\xBF\x8E\x9A\0tail"s;
    JwkFixtureBuilder builder;
    builder.Pool(pool)
        .Add(TextRecord{.poolOffset = 0, .textType = 3, .layerByte = 0x12, .flags = 0x30, .flagsHigh = 0x81})
        .Add(TextRecord{.poolOffset = 0})
        .Add(TextRecord{.poolOffset = 5})
        .Add(TextRecord{.poolOffset = 10})
        .Add(TextRecord{.poolOffset = 12})
        .Add(TextRecord{.poolOffset = static_cast<std::uint16_t>(pool.size())})
        .Add(TextRecord{.poolOffset = 60000})
        .Add(TextRecord{.poolOffset = 4});
    JwkFigure doc;
    ASSERT_THAT(doc.LoadFromBytes(builder.Bytes()), Succeeds());
    // The pool is 14 bytes long: the cp932 text takes bytes 5 to 8, its zero is byte 9 and "tail"
    // fills 10 to 13. Offset 12 therefore gives "il", and offset 14 is the first one outside the
    // pool.
    ASSERT_EQ(doc.texts.size(), 8u);
    EXPECT_EQ(doc.texts[0].text, "ABC");  // the line feed is dropped
    EXPECT_EQ(doc.texts[1].text, "ABC");  // same offset, same text
    EXPECT_EQ(doc.texts[2].text, "\x8A\xBF\x8E\x9A");
    EXPECT_EQ(doc.texts[3].text, "tail");  // ends at the pool's end
    EXPECT_EQ(doc.texts[4].text, "il");
    EXPECT_EQ(doc.texts[5].text, "");  // at the end of the pool
    EXPECT_EQ(doc.texts[6].text, "");  // past it
    EXPECT_EQ(doc.texts[7].text, "");  // on a terminator
    EXPECT_EQ(doc.texts[0].poolOffset, 0);
    EXPECT_EQ(doc.texts[6].poolOffset, 60000);
    EXPECT_EQ(doc.texts[0].textType, 3);
    EXPECT_EQ(doc.texts[0].layerByte, 0x12);
    EXPECT_EQ(doc.texts[0].flags, 0x30);
    EXPECT_EQ(doc.texts[0].flagsHigh, 0x81);
}

// 0x82 opens a two-byte cp932 character, and here the pool ends before the second byte. Keeping it
// would leave half a character at the end of the text.
TEST(JwkReader, ALoneLeadByteAtThePoolEndIsDropped) {
    JwkFixtureBuilder builder;
    builder.Pool("ab\x82").Add(TextRecord{.poolOffset = 0});
    JwkFigure doc;
    ASSERT_TRUE(doc.LoadFromBytes(builder.Bytes()));
    EXPECT_EQ(doc.texts[0].text, "ab");
}

TEST(JwkReader, NoPoolLeavesEveryTextEmpty) {
    JwkFixtureBuilder builder;
    // The header declares one text and a pool size of 0. The four bytes behind the record look
    // like a pooled text at offset 0, yet without a declared size they are not taken as one.
    builder.Header("0,0,0,1,0,0,0,0,1").Add(TextRecord{.poolOffset = 0}).Trailer("abc"s + '\0');
    JwkFigure doc;
    ASSERT_TRUE(doc.LoadFromBytes(builder.Bytes()));
    ASSERT_EQ(doc.texts.size(), 1u);
    EXPECT_EQ(doc.texts[0].text, "");
}

TEST(JwkReader, BytesAfterThePoolAreNotRead) {
    JwkFixtureBuilder builder;
    builder.Add(TextRecord{.text = "x"}).Trailer("garbage that no section claims");
    JwkFigure doc;
    ASSERT_TRUE(doc.LoadFromBytes(builder.Bytes()));
    EXPECT_EQ(doc.texts[0].text, "x");
}

// A broken file with the error it must give and the number of records of each kind that must still
// be there afterwards.
struct FailureCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    IoError code;
    std::size_t lines, arcs, points, texts;  // what is kept
    std::uint64_t offset;                    // where reading stopped
};

// Drops the last removed bytes of a copy, so the caller's bytes stay whole. removed must not
// exceed the size, because the unsigned subtraction would wrap around to a huge length.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t removed) {
    bytes.resize(bytes.size() - removed);
    return bytes;
}

// A section is kept whole or not at all. When its count is negative or needs more bytes than are
// left, reading stops at the start of that section, and that position becomes the reported offset.
TEST(JwkReader, DamagedFilesFailWithAReasonAndKeepOnlyWholeSections) {
    JwkFixtureBuilder twoLinesThreeArcs;
    twoLinesThreeArcs.Add(LineRecord{.x2 = 1}).Add(LineRecord{.x2 = 2});
    for (int i = 0; i < 3; ++i) twoLinesThreeArcs.Add(ArcRecord{.radius = 1});
    // The builder stores "hello" with its closing zero, a pool of 6 bytes. Cutting 2 of them below
    // leaves the line and text records intact but makes the pool too short.
    JwkFixtureBuilder textWithPool;
    textWithPool.Add(LineRecord{.x2 = 1}).Add(TextRecord{.text = "hello"});

    // The offsets follow from the sizes: the header is two blocks of 200 bytes, a line record
    // takes 22 and a text record 24. Two lines end at 400 + 2 * 22 = 444, one line and one text at
    // 400 + 22 + 24 = 446. The huge counts also guard the size arithmetic: 100000000 * 22 is
    // 2200000000, more than a signed 32-bit number holds.
    const FailureCase cases[] = {
        {"shorter than header block 1", std::vector<std::uint8_t>(150, 0), IoError::EndsEarly, 0, 0, 0, 0, 0},
        {"shorter than header block 2", Cut(JwkFixtureBuilder().Bytes(), 50), IoError::EndsEarly, 0, 0, 0, 0, 200},
        {"negative line count", JwkFixtureBuilder().Header("-1,0,0,0,0,0,0,0,1").Bytes(), IoError::CountTooLarge, 0, 0,
         0, 0, 400},
        {"negative point count after good lines",
         JwkFixtureBuilder().Header("1,0,-5,0,0,0,0,0,1").Add(LineRecord{}).Bytes(), IoError::CountTooLarge, 1, 0, 0, 0,
         422},
        {"line count beyond the file", JwkFixtureBuilder().Header("100000000,0,0,0,0,0,0,0,1").Bytes(),
         IoError::CountTooLarge, 0, 0, 0, 0, 400},
        {"largest text count", JwkFixtureBuilder().Header("0,0,0,2147483647,0,0,0,0,1").Bytes(), IoError::CountTooLarge,
         0, 0, 0, 0, 400},
        {"file cut inside the arcs", Cut(twoLinesThreeArcs.Bytes(), 40), IoError::CountTooLarge, 2, 0, 0, 0, 444},
        {"file cut inside the pool", Cut(textWithPool.Bytes(), 2), IoError::CountTooLarge, 1, 0, 0, 1, 446},
        {"pool size beyond the file", JwkFixtureBuilder().Header("0,0,0,0,0,0,0,2147483647,1").Bytes(),
         IoError::CountTooLarge, 0, 0, 0, 0, 400},
        {"scale beyond a single", JwkFixtureBuilder().Header("0,0,0,0,0,0,0,0,1e39").Bytes(), IoError::BadValue, 0, 0,
         0, 0, 400},
    };
    for (const auto& c : cases) {
        JwkFigure doc;
        // The second argument is only a label for the status, since the bytes come from memory; it
        // must come back unchanged in status.file.
        const IoStatus status = doc.LoadFromBytes(c.bytes, "bad.jwk");
        EXPECT_THAT(status, FailsWith(c.code)) << c.name;
        EXPECT_FALSE(status.reason.empty()) << c.name;
        EXPECT_EQ(status.file, "bad.jwk") << c.name;
        EXPECT_EQ(status.offset, c.offset) << c.name << ": " << status.Describe();
        EXPECT_EQ(doc.lines.size(), c.lines) << c.name;
        EXPECT_EQ(doc.arcs.size(), c.arcs) << c.name;
        EXPECT_EQ(doc.points.size(), c.points) << c.name;
        EXPECT_EQ(doc.texts.size(), c.texts) << c.name;
        // A section that did not fit was never allocated.
        if (c.arcs == 0) {
            // Capacity is checked because size would not show the difference: a vector that was
            // sized and then cleared has size 0 but still holds its memory.
            EXPECT_EQ(doc.arcs.capacity(), 0u) << c.name;
        }
        if (c.lines == 0) {
            EXPECT_EQ(doc.lines.capacity(), 0u) << c.name;
        }
        if (c.texts == 0) {
            EXPECT_EQ(doc.texts.capacity(), 0u) << c.name;
        }
    }
}

// The records are read before the pool, so a pool that is one byte short costs the texts their
// content but not their coordinates. The header keeps the declared size of 6, not the 5 bytes that
// are present.
TEST(JwkReader, ACutPoolKeepsTheRecordsWithEmptyTexts) {
    JwkFixtureBuilder builder;
    builder.Add(TextRecord{.x1 = 4, .text = "hello"});
    JwkFigure doc;
    EXPECT_THAT(doc.LoadFromBytes(Cut(builder.Bytes(), 1)), FailsWith(IoError::CountTooLarge));
    ASSERT_EQ(doc.texts.size(), 1u);
    EXPECT_EQ(doc.texts[0].x1, 4.0f);
    EXPECT_EQ(doc.texts[0].text, "");
    EXPECT_EQ(doc.header.textPoolSize, 6);
}

// The same object is loaded twice, and the second figure has no lines, no texts and another scale,
// so anything left over from the first would show.
TEST(JwkReader, LoadReplacesThePreviousFigure) {
    JwkFigure doc;
    JwkFixtureBuilder first;
    first.Add(LineRecord{.x2 = 1}).Add(TextRecord{.text = "a"}).Scale("5");
    ASSERT_TRUE(doc.LoadFromBytes(first.Bytes()));
    doc.ComputeExtents();
    JwkFixtureBuilder second;
    second.Add(PointRecord{.x = 3});
    ASSERT_TRUE(doc.LoadFromBytes(second.Bytes()));
    EXPECT_TRUE(doc.lines.empty());
    EXPECT_TRUE(doc.texts.empty());
    EXPECT_EQ(doc.header.scale, 1.0f);
    EXPECT_EQ(doc.points.size(), 1u);
    // ComputeExtents is not called after the second load. A value of 0, and not the 3 of the new
    // point, shows that loading resets the extents without computing new ones.
    EXPECT_EQ(doc.maxX, 0.0);  // the previous extents are gone too
}

// The cleared scale is 1 and not 0, the same value a header without a usable scale gives.
// Coordinates are divided by the scale during translation, so 0 would not be a neutral value.
TEST(JwkReader, ClearEmptiesEverythingAndResetsTheScale) {
    JwkFigure doc;
    JwkFixtureBuilder builder;
    builder.Add(LineRecord{.x2 = 10})
        .Add(ArcRecord{.radius = 1})
        .Add(PointRecord{})
        .Add(TextRecord{.text = "t"})
        .Scale("20");
    ASSERT_TRUE(doc.LoadFromBytes(builder.Bytes()));
    doc.ComputeExtents();
    doc.Clear();
    EXPECT_TRUE(doc.lines.empty() && doc.arcs.empty() && doc.points.empty() && doc.texts.empty());
    EXPECT_EQ(doc.header.textPoolSize, 0);
    EXPECT_EQ(doc.header.scale, 1.0f);
    EXPECT_EQ(doc.maxX, 0.0);
}

TEST(JwkReader, LoadFromFileReadsTheFileAndNamesItInTheStatus) {
    JwkFixtureBuilder builder;
    builder.Add(LineRecord{.x2 = 1});
    ScratchFolder folder;
    JwkFigure doc;
    EXPECT_THAT(doc.LoadFromFile(WriteAll(folder / "good.jwk", builder.Bytes())), Succeeds());
    EXPECT_EQ(doc.lines.size(), 1u);

    // Even one missing byte leaves the single line record incomplete, so this load fails and its
    // status must carry the path as it was passed in.
    const auto cut = WriteAll(folder / "cut.jwk", Cut(builder.Bytes(), 1));
    EXPECT_EQ(doc.LoadFromFile(cut).file, cut.string());

    const auto missing = folder.path() / "missing.jwk";
    const IoStatus status = doc.LoadFromFile(missing);
    EXPECT_THAT(status, FailsWith(IoError::CannotOpen));
    EXPECT_EQ(status.file, missing.string());
    EXPECT_TRUE(doc.lines.empty());
}

// 30 000 texts naming one 65 535-byte pooled text, a file of 786 KB, took 3.9 GB and wrote a 2 GB
// figure: the translation gives every text its own copy. What the translated figure will take is
// counted from the records and the pool before any array is sized: the copies of the texts are
// held to the budget of the file, beside the records' own translation, so a figure that is only
// large is read and translated.
TEST(JwkReaderMemory, AFigureOverItsMemoryBudgetIsRefusedBeforeAnythingIsAllocated) {
    // Text i copies 65535 - i bytes, so the 2000 texts together need 129071000 bytes, about 129
    // MB, from a pool of 64 KB. No two records share an offset, so counting equal offsets once
    // would miss this case.
    JwkFixtureBuilder tails;  // each text names the pool one byte further on, and runs to its end
    tails.Pool(std::string(65535, 'A'));
    for (std::uint16_t i = 0; i < 2000; ++i) tails.Add(TextRecord{.x2 = 10, .poolOffset = i});
    JwkFixtureBuilder points;
    for (int i = 0; i < 120000; ++i) points.Add(PointRecord{.x = static_cast<float>(i)});
    // The two 60 000-byte cases bracket the limit: 20 copies are 1200000 bytes and pass, 23 copies
    // are 1380000 bytes and do not. MessageId::Count only fills the why field of the accepted
    // cases, where it is not compared.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool read;
        MessageId why;
    } cases[] = {
        {"30 000 texts naming one 65 535-byte text", TextsNamingOnePooledText(30000, std::string(65535, 'A')).Bytes(),
         false, MessageId::JwkTextsTooLargeForMemory},
        {"2 000 texts naming the tails of one long text", tails.Bytes(), false, MessageId::JwkTextsTooLargeForMemory},
        {"23 texts naming one 60 000-byte text", TextsNamingOnePooledText(23, std::string(60000, 'A')).Bytes(), false,
         MessageId::JwkTextsTooLargeForMemory},
        {"20 texts naming one 60 000-byte text, just inside",
         TextsNamingOnePooledText(20, std::string(60000, 'A')).Bytes(), true, MessageId::Count},
        {"5 000 texts naming one short text", TextsNamingOnePooledText(5000, "a short text"s + '\0').Bytes(), true,
         MessageId::Count},
        {"120 000 points: large, but each record takes only its own translation", points.Bytes(), true,
         MessageId::Count},
    };
    for (const auto& c : cases) {
        JwkFigure doc;
        const IoStatus status = doc.LoadFromBytes(c.bytes, "many.jwk");
        if (c.read) {
            EXPECT_THAT(status, Succeeds()) << c.what;
            // Accepted figures are also translated, because the budget is about the memory the
            // translated copies take and not about the size of the file.
            doc.ComputeExtents();
            JwsFigure translated;
            EXPECT_THAT(JwkTranslator().Translate(doc, translated), Succeeds()) << c.what;
            EXPECT_EQ(translated.texts.size(), doc.texts.size()) << c.what;
            continue;
        }
        EXPECT_THAT(status, FailsWith(IoError::FigureTooLarge)) << c.what;
        EXPECT_EQ(status.why.id, c.why) << c.what << ": " << status.reason;
        // The refusal concerns the figure as a whole, so it carries offset 0, unlike a section
        // that does not fit, which reports where it starts.
        EXPECT_EQ(status.offset, 0u) << c.what;
        EXPECT_EQ(status.file, "many.jwk");
        if (c.why == MessageId::JwkTextsTooLargeForMemory) {
            EXPECT_NE(doc.header.textPoolSize, 0) << c.what << ": the header values stay";
        }
        // A sum of 0 means that neither vector was ever given memory: the decision falls before
        // the arrays are sized.
        EXPECT_EQ(doc.texts.capacity() + doc.points.capacity(), 0u) << c.what << ": nothing else";
    }
}

}  // namespace
}  // namespace morvane
