#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "jwk/jw_trans.h"
#include "jwk/jwc_text_types.h"
#include "jwk/jwk_data.h"
#include "jwk/jwk_fixture_builder.h"
#include "jwk/temp_folder.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_data.h"
#include "jww/jws_writer_defaults.h"

namespace morvane {
namespace {

using namespace std::string_literals;
using fixture::Degrees;
using fixture::JwkArc;
using fixture::JwkFixtureBuilder;
using fixture::JwkLine;
using fixture::JwkPoint;
using fixture::JwkText;
using fixture::TempFolder;

// A figure with every kind, curves, snapped and dropped entities, several text types, a cp932
// text and image references.
JwkFixtureBuilder MixedFigure() {
    JwkFixtureBuilder figure;
    figure.Add(JwkLine{0, 0, 1000, 0.00004f, 1, 2, 0x12, 0x40, 0x08})
        .Add(JwkLine{1000, 0, 1000, 500, 2, 7, 0x12, 0x80, 0x00})
        .Add(JwkLine{5, 5, 5, 5, 1, 1, 0, 0x40, 0})  // dropped
        .Add(JwkLine{-250, 300, 1234, 5678, 9, 0, 0xF0, 0x20, 0xB8})
        .Add(JwkArc{100, 100, 50, 10000, 0, Degrees(360), 0, 3, 4, 0x01, 0x30})
        .Add(JwkArc{-100, 0, 80, 6000, Degrees(350), Degrees(10), Degrees(45), 1, 8, 0x23, 0})
        .Add(JwkArc{.radius = 0.00001f})  // dropped
        .Add(JwkText{0, 0, 300, 0, "\x90\x7D\x8C\x60 figure"s, {}, 3, 0x11, 0x10, 0x81})
        .Add(JwkText{.x1 = 10, .y1 = 10, .x2 = 10, .y2 = -90, .text = "down", .textType = 10})
        .Add(JwkText{.x2 = 50, .y2 = 50, .text = "^@BM%temp%pic.bmp,200,100,0", .textType = 12})
        .Add(JwkText{.x2 = 1, .text = "^@BMlogo.bmp,40"})
        .Add(JwkPoint{0, 0, 0x05, 6, 0x70})
        .Add(JwkPoint{1234, 5678, 0, 7, 0})
        .Scale("100");
    return figure;
}

template <class T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(JwkToJws, TranslatedFigureIsWrittenAsVersion420AndReadsBackCompletely) {
    InitJwcTextTypes();
    SetJwsWriterDefaults(1, 1);
    TempFolder folder;
    const auto source = folder.path() / "b.jwk";
    const auto target = folder.path() / "b.JWS";
    folder.Write("b.jwk", MixedFigure().Bytes());

    // The JWK route of a conversion run.
    TJwkData jwk;
    TJwTrans trans;
    TJwsData doc;
    ASSERT_TRUE(TJwkData::IsJwkFile(source));
    ASSERT_TRUE(jwk.LoadFromFile(source)) << jwk.LastStatus().Describe();
    jwk.ComputeExtents();
    trans.SetPrecision(6);
    trans.SetTruncate(0);
    trans.SetKeepDegenerate(0);
    trans.SetTolerance(6);
    trans.source = &jwk;
    trans.target = &doc;
    ASSERT_TRUE(trans.Convert()) << trans.LastStatus().Describe();
    StampCurveAttribute(doc);
    ASSERT_TRUE(doc.SaveToFile(target, doc.version)) << doc.LastStatus().Describe();

    ASSERT_TRUE(TJwsData::IsJwsFile(target));
    TJwsData back;
    ASSERT_TRUE(back.LoadFromFile(target)) << back.LastStatus().Describe();
    EXPECT_EQ(back.signature, "JwsData");
    EXPECT_EQ(back.version, 420);
    EXPECT_EQ(back.extentMinX, jwk.minX);
    EXPECT_EQ(back.extentMinY, jwk.minY);
    EXPECT_EQ(back.extentMaxX, jwk.maxX);
    EXPECT_EQ(back.extentMaxY, jwk.maxY);
    ASSERT_EQ(back.layerGroups.size(), 16u);
    EXPECT_EQ(back.layerGroups[15].scale, 100.0);

    ASSERT_EQ(back.lines.count, 3);
    ASSERT_EQ(back.arcs.count, 2);
    ASSERT_EQ(back.texts.count, 4);
    ASSERT_EQ(back.points.count, 2);
    ASSERT_EQ(back.entityCount, 11);
    for (std::int32_t i = 0; i < back.entityCount; ++i) {
        EXPECT_EQ(back.order[static_cast<std::size_t>(i)].kind, doc.order[static_cast<std::size_t>(i)].kind) << i;
        EXPECT_EQ(back.order[static_cast<std::size_t>(i)].index, doc.order[static_cast<std::size_t>(i)].index) << i;
    }
    // Byte-equal records: negative zeros and the narrowed singles survive the file.
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(SameBytes(back.lines[i], doc.lines[i])) << "line " << i;
        EXPECT_EQ(back.lines[i].header.curveAttr, 1u);
    }
    for (std::int32_t i = 0; i < 2; ++i) EXPECT_TRUE(SameBytes(back.arcs[i], doc.arcs[i])) << "arc " << i;
    for (std::int32_t i = 0; i < 2; ++i) EXPECT_TRUE(SameBytes(back.points[i], doc.points[i])) << "point " << i;
    for (std::int32_t i = 0; i < 4; ++i) {
        const TEntJwwMojiFixed& a = back.texts[i];
        const TEntJwwMojiFixed& b = doc.texts[i];
        EXPECT_TRUE(SameBytes(a, b)) << "text " << i;
        EXPECT_EQ(back.texts[i].fontName, doc.texts[i].fontName) << "text " << i;
        EXPECT_EQ(back.texts[i].text, doc.texts[i].text) << "text " << i;
    }
    EXPECT_EQ(back.texts[0].text.bytes, "\x90\x7D\x8C\x60 figure");
    EXPECT_EQ(back.texts[1].angle, 270.0);
    EXPECT_EQ(back.texts[2].text.bytes, "^@BMpic.bmp,2,1,0");
    EXPECT_EQ(back.texts[3].text.bytes, "^@BMlogo.bmp,0.4");
    EXPECT_EQ(back.points[1].y, 56.779999);
    EXPECT_TRUE(std::signbit(back.points[0].x));

    // The bytes in memory are those of the file.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(doc.SaveToBytes(bytes, 420));
    EXPECT_EQ(std::filesystem::file_size(target), bytes.size());
}

}  // namespace
}  // namespace morvane
