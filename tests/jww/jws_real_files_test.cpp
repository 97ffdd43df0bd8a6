// Figure files whose object streams Jw_cad wrote itself (version 600 with Shift-JIS texts,
// version 700 with Unicode texts, block definitions and an image section).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_bytes.h"
#include "figure_matchers.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"
#include "support/io_status_matchers.h"
#include "support/shared_samples.h"

namespace morvane {
namespace {

using namespace morvane::testing;

namespace fs = std::filesystem;

// The version is read from the first 204 bytes alone, so picking the samples needs no parser. A
// missing folder gives an empty list, which the callers turn into a skip rather than a failure.
std::vector<fs::path> Samples(std::int32_t version) {
    std::vector<fs::path> found;
    const fs::path folder = SharedSamplesFolder();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".jws") continue;
        std::vector<std::uint8_t> head;
        // The size check keeps the copy below in bounds: the version takes four bytes at offset
        // 200, so 204 bytes are the least that will do. Shorter files are passed over without a
        // message.
        if (!ReadFilePrefix(entry.path(), 204, head) || head.size() < 204) continue;
        std::int32_t v = 0;
        std::memcpy(&v, head.data() + 200, 4);
        if (v == version) found.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes failures come in the same order on
    // every run.
    std::sort(found.begin(), found.end());
    return found;
}

// Every object accounted for: no order entry left unfilled, every element named once.
void ExpectComplete(const JwwEntitySet& set, const std::string& where) {
    // The two checks complement each other: the sizes differ when an entry is missing or surplus,
    // and kKindNone shows an entry that was counted but never tied to an element.
    EXPECT_EQ(set.order.size(), set.ElementCount()) << where;
    for (const auto& entry : set.order) EXPECT_NE(entry.kind, kKindNone) << where;
}

// Covers one set only. A block definition is a set as well but also has a header of its own, which
// the caller has to check apart from this.
void ExpectCurveAttributeOne(const JwwEntitySet& set, const std::string& where) {
    const auto one = [&](const JwwEntityHeader& h) { EXPECT_EQ(h.curveAttr, 1u) << where; };
    for (const auto& e : set.lines) one(e.header);
    for (const auto& e : set.arcs) one(e.header);
    for (const auto& e : set.points) one(e.header);
    for (const auto& e : set.texts) one(e.header);
    for (const auto& e : set.solids) one(e.header);
    for (const auto& e : set.blocks) one(e.header);
    for (const auto& e : set.dims) {
        // A dimension carries nine headers: its own and those of its line, text, two auxiliary
        // lines and four auxiliary points. A stamp that missed a nested one would show only here.
        for (const auto* h : {&e.header, &e.dimLine.header, &e.dimText.header, &e.auxLine1.header, &e.auxLine2.header,
                              &e.auxPoint1.header, &e.auxPoint2.header, &e.auxPoint3.header, &e.auxPoint4.header}) {
            one(*h);
        }
    }
}

// The conversion of one file: read completely, unchanged it is written back byte for byte, and
// stamped it is read back completely as the same figure with every curve attribute 1.
void ExpectConvertsWithoutLoss(const fs::path& path) {
    const std::string name = path.filename().string();
    std::vector<std::uint8_t> source;
    // A failed ASSERT leaves this function only, so the loop in the calling test still goes on to
    // the next file.
    ASSERT_THAT(ReadFileBytes(path, source), Succeeds()) << name;
    JwsFigure doc;
    ASSERT_THAT(doc.LoadFromFile(path), Succeeds()) << name;
    ExpectComplete(doc, name);
    for (const auto& def : doc.blockDefs) ExpectComplete(def, name);
    // Needed for the byte comparison below: saving drops unused definitions, so a file holding one
    // could not come back unchanged. The marks have to be set by the load, as nothing here calls
    // MarkUsedBlocks.
    EXPECT_EQ(doc.UsedBlockCount(), doc.blockDefs.size()) << name << ": Jw_cad writes only definitions in use";

    std::vector<std::uint8_t> unchanged;
    // Saved under the version that was read, and before the stamp, because StampCurveAttribute
    // changes doc in place and the source bytes could then no longer be expected.
    ASSERT_TRUE(doc.SaveToBytes(unchanged, doc.version)) << name;
    EXPECT_EQ(unchanged, source) << name << ": texts, records and trailing section as Jw_cad wrote them";

    StampCurveAttribute(doc);
    std::vector<std::uint8_t> stamped;
    ASSERT_TRUE(doc.SaveToBytes(stamped, doc.version)) << name;
    // The stamp may alter values but not the layout, so the length has to stay that of the source.
    EXPECT_EQ(stamped.size(), source.size()) << name;
    JwsFigure back;
    ASSERT_THAT(back.LoadFromBytes(stamped, name), Succeeds()) << name;
    // The comparison is with the stamped doc, so it covers everything besides the curve attributes
    // too; the checks after it make sure that the stamp itself took effect.
    EXPECT_THAT(back, IsSameFigureAs(doc)) << name;
    ExpectCurveAttributeOne(back, name);
    for (const auto& def : back.blockDefs) {
        EXPECT_EQ(def.header.curveAttr, 1u) << name;
        ExpectCurveAttributeOne(def, name);
    }
}

TEST(JwsRealFiles, Version600FilesReadCompletelyAndRoundTrip) {
    const auto files = Samples(600);
    if (files.empty()) GTEST_SKIP() << SharedSamplesMissing("version-600 .jws samples");
    for (const auto& path : files) ExpectConvertsWithoutLoss(path);
}

TEST(JwsRealFiles, Version700FilesConvertWithoutLoss) {
    const auto files = Samples(700);
    if (files.empty()) GTEST_SKIP() << SharedSamplesMissing("version-700 .jws samples");
    for (const auto& path : files) {
        ExpectConvertsWithoutLoss(path);
        // Loaded a second time because the helper keeps its figure to itself.
        JwsFigure doc;
        ASSERT_TRUE(doc.LoadFromFile(path));
        // The count-and-character constructor is needed here: a literal made of zero characters
        // would convert to an empty string.
        EXPECT_EQ(doc.trailingBytes, std::string(4, '\0')) << path.filename();
        std::size_t unicodeTexts = 0;
        for (const auto& t : doc.texts) unicodeTexts += t.text.form == TextForm::Unicode ? 1 : 0;
        for (const auto& def : doc.blockDefs) {
            EXPECT_EQ(def.name.form, TextForm::Unicode) << path.filename();
            for (const auto& t : def.texts) unicodeTexts += t.text.form == TextForm::Unicode ? 1 : 0;
        }
        // Each sample must hold at least one Unicode string, or it would prove nothing about them.
        // Definitions count through their names, checked above: a file with no texts and one
        // definition gives 0 + 1 and passes.
        EXPECT_GT(unicodeTexts + doc.blockDefs.size(), 0u) << path.filename();
    }
}

TEST(JwsRealFiles, BlockDefinitionNameFromJwCad) {
    const fs::path path = SharedSamplesFolder() / "block_regressions_2blocks.jws";
    if (!fs::exists(path)) GTEST_SKIP() << SharedSamplesMissing("block_regressions_2blocks.jws");
    JwsFigure doc;
    ASSERT_THAT(doc.LoadFromFile(path), Succeeds());
    bool found = false;
    const std::u16string expected = u"2lines@@SfigorgFlag@@4";
    std::string units;
    // Spells each character as two bytes, low byte first, so '2' becomes 0x32 0x00. The high byte
    // is always written as zero, which is right only while the expected name stays within ASCII.
    // The braced list appends both bytes, where a C string would end at the zero.
    for (const char16_t c : expected) units += {static_cast<char>(c), '\0'};
    for (const auto& def : doc.blockDefs) found = found || def.name == JwwString(units, TextForm::Unicode);
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace morvane
