// The stamped copy against the full road (load, stamp, save): on every file at hand, on generated
// figures of every version, on fixtures of each case the copy patches or refuses, and on
// mutations of small figures. Wherever the copy says Copied, its bytes must be the full road's
// (figures/stamped_copy_check.h); where it refuses, the reason says which rule of the writer
// applies.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/byte_source.h"
#include "common/byte_writer.h"
#include "common/file_bytes.h"
#include "figures/figure_generator.h"
#include "figures/stamped_copy_check.h"
#include "jws_fixture_builder.h"
#include "jww/jws_figure.h"
#include "jww/jws_grammar.h"
#include "jww/jws_stamped_copy.h"
#include "support/io_status_matchers.h"
#include "support/shared_samples.h"

namespace morvane {
namespace {

using namespace morvane::testing;
namespace fs = std::filesystem;

// The copy's outcome with the default tuning, after checking that every tuning agrees with the
// full road and gives the same outcome, and that the count without the figure agrees with the
// reader's.
JwsCopyOutcome CheckedCopy(std::span<const std::uint8_t> bytes, const std::string& what,
                           const JwsWriteOptions& options = {}) {
    EXPECT_EQ(StampCountDifference(bytes), "") << what;
    JwsCopyOutcome first;
    EXPECT_EQ(StampedCopyDifference(bytes, {}, options, &first), "") << what;
    for (const JwsCopyTuning& tuning : CopyTuningsToCompare()) {
        JwsCopyOutcome outcome;
        EXPECT_EQ(StampedCopyDifference(bytes, tuning, options, &outcome), "")
            << what << ", chunks of " << tuning.chunkSize;
        // Only a text longer than a small chunk may change the answer.
        if (outcome.refusal != JwsCopyRefusal::LargeText) {
            EXPECT_EQ(outcome.refusal, first.refusal) << what << ", chunks of " << tuning.chunkSize;
        }
    }
    return first;
}

// Lists the .jws files directly inside a folder, without going into subfolders. A folder that is
// not there gives an empty list instead of an error, so the callers have to tell "nothing to test"
// from success themselves: one counts the files, the other skips.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string ext = entry.path().extension().string();
        // std::tolower is undefined for negative values other than EOF, hence the step through
        // unsigned char. Lowering the extension lets ".JWS" match too.
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (entry.is_regular_file() && ext == ".jws") files.push_back(entry.path());
    }
    // directory_iterator promises no order; sorting makes the order of checks and messages the
    // same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// A failed read marks the test as failed but does not stop it: the caller goes on with whatever
// the vector holds.
std::vector<std::uint8_t> Bytes(const fs::path& path) {
    std::vector<std::uint8_t> bytes;
    EXPECT_THAT(ReadFileBytes(path, bytes), Succeeds()) << path;
    return bytes;
}

TEST(StampedCopy, AgreesWithTheFullRoadOnTheProjectsFiles) {
    std::size_t files = 0;
    for (const fs::path& folder :
         {fs::path(MORVANE_EXAMPLES), fs::path(MORVANE_TEST_DATA) / "cli" / "expected",
          fs::path(MORVANE_TEST_DATA) / "jws_regressions", fs::path(MORVANE_FUZZ_CORPUS) / "fuzz_jws_load"}) {
        for (const fs::path& path : FilesIn(folder)) {
            CheckedCopy(Bytes(path), path.string());
            ++files;
        }
    }
    // Missing folders yield empty lists, so without this floor the test could pass having compared
    // nothing. At least 16 files must have been seen.
    EXPECT_GT(files, 15u);
}

// The drawings' streams and the genuine figure files, those with block definitions no insertion
// reaches included, are all copied.
TEST(StampedCopyRealFiles, CopiesTheRealFiles) {
    auto files = FilesIn(SharedSamplesFolder());
    const auto figures = FilesIn(SharedSamplesFolder().parent_path() / "figures");
    if (files.empty() && figures.empty()) GTEST_SKIP() << SharedSamplesMissing(".jws samples");
    files.insert(files.end(), figures.begin(), figures.end());
    for (const fs::path& path : files) {
        EXPECT_TRUE(CheckedCopy(Bytes(path), path.string()).Copied()) << path.filename();
    }
}

// The writer's own files are copied at every version it writes (300 is written as 351); texts
// that the writer's cleaning leaves for the next one to change take the full road.
TEST(StampedCopy, AgreesOnGeneratedFiguresOfEveryVersion) {
    for (const std::int32_t version : {230, 250, 300, 350, 351, 400, 419, 420, 600, 700}) {
        for (const bool raw : {false, true}) {
            for (const bool awkward : {false, true}) {
                FigureRecipe recipe;
                recipe.version = version;
                recipe.entities = 300;
                recipe.seed = static_cast<std::uint64_t>(version) * 4 + (raw ? 2 : 0) + (awkward ? 1 : 0);
                recipe.rawAttributes = raw;
                recipe.awkwardBlocks = awkward;
                JwsFigure doc;
                GenerateFigure(recipe, doc);
                if (version >= 700) {  // Unicode texts, as Jw_cad writes them from version 700 on
                    for (std::size_t i = 0; i < doc.texts.size(); i += 3) {
                        doc.texts[i].text = JwwString(Utf16Bytes(u"\u5E73\u9762\u56F3 A-1"), TextForm::Unicode);
                    }
                }
                std::vector<std::uint8_t> bytes;
                ASSERT_THAT(doc.SaveToBytes(bytes, version), Succeeds());
                const std::string what =
                    "version " + std::to_string(version) + (raw ? " raw" : "") + (awkward ? " awkward" : "");
                // The raw texts include two the writer leaves for the next cleaning to change
                // ("^^mm" becomes "^m", a lone lead byte at the end stays).
                const JwsCopyRefusal expected = raw ? JwsCopyRefusal::TextCleaned : JwsCopyRefusal::None;
                EXPECT_EQ(CheckedCopy(bytes, what).refusal, expected) << what;
            }
        }
    }
}

// Figures as Jw_cad saves them: definitions no insertion reaches before, between and after those
// in use, one inserting another unreached one and one a used one, numbered with gaps, and a main
// list that may be no more than its insertions. The copy leaves the unreached ones out and
// numbers the rest as the writer does, at every version; with texts the writer cleans it copies
// where they are all in definitions left out.
TEST(StampedCopy, LeavesOutTheDefinitionsNoInsertionReaches) {
    std::size_t raw = 0;
    std::size_t rawCopied = 0;
    for (const std::int32_t version : {250, 351, 420, 700}) {
        for (const std::int64_t entities : {1, 2, 60}) {
            for (const bool awkward : {false, true}) {
                for (const bool rawAttributes : {false, true}) {
                    FigureRecipe recipe;
                    recipe.version = version;
                    recipe.entities = entities;
                    recipe.awkwardBlocks = awkward;
                    recipe.rawAttributes = rawAttributes;
                    recipe.unreachedDefinitions = static_cast<std::int32_t>(1 + entities % 7) + (awkward ? 3 : 0);
                    recipe.seed = static_cast<std::uint64_t>(version + entities) * 4 + (awkward ? 2 : 0) +
                                  (rawAttributes ? 1 : 0);
                    JwsFigure doc;
                    GenerateFigure(recipe, doc);
                    MarkEveryDefinitionWritten(doc);
                    std::vector<std::uint8_t> bytes;
                    ASSERT_THAT(doc.SaveToBytes(bytes, version), Succeeds());
                    const std::string what = "version " + std::to_string(version) + ", " + std::to_string(entities) +
                                             " entities" + (awkward ? ", awkward" : "") +
                                             (rawAttributes ? ", raw" : "");
                    JwsFigure read;
                    ASSERT_THAT(read.LoadFromBytes(bytes), Succeeds()) << what;
                    ASSERT_LT(read.UsedBlockCount(), read.blockDefs.size()) << what;
                    const JwsCopyOutcome outcome = CheckedCopy(bytes, what);
                    if (rawAttributes) {
                        ++raw;
                        rawCopied += outcome.Copied() ? 1u : 0u;
                    } else {
                        EXPECT_TRUE(outcome.Copied()) << what;
                    }
                }
            }
        }
    }
    EXPECT_GT(rawCopied, 0u);
    EXPECT_LT(rawCopied, raw);
}

// Files as other programs may write them: one case of each rule, built byte by byte.
struct FixtureCase {
    const char* what;
    std::function<void(JwsFixture&)> body;  // everything after the header
    // The fields are filled by position, so a case that expects a refusal has to spell out the
    // version even when it is the default 600.
    std::int32_t version = 600;
    JwsCopyRefusal refusal = JwsCopyRefusal::None;  // None: copied
};

// Writes just the main list. The definition count that has to follow is left to the caller, so
// that a case can put definitions or trailing bytes of its own there; OneText works the same way.
void OneLine(JwsFixture& f) { f.Count(1).NewClass("CDataSen").Line(0, 0, 1, 1); }
void OneText(JwsFixture& f, std::string_view font, std::string_view text) {
    f.Count(1).NewClass("CDataMoji").Text(0, font, text);
}
// One insertion of number `inserted` and `defs` definitions numbered from `first`, the first
// holding an insertion of `nested`.
void Blocks(JwsFixture& f, std::int32_t inserted, std::int32_t defs, std::int32_t first = 0, std::int32_t nested = -1) {
    // Classes and objects share one run of index numbers: CDataBlock becomes 1, the insertion 2
    // and CDataList 3. The fixed references below, Ref(3) for a further definition and Ref(1) for
    // a nested insertion, hold only as long as exactly one insertion precedes the definitions.
    f.Count(1).NewClass("CDataBlock").Block(inserted).Count(static_cast<std::uint32_t>(defs));
    for (std::int32_t j = 0; j < defs; ++j) {
        // A class is introduced once and then referred to by index; introducing CDataList again
        // for the second definition would turn the case into a ClassTag refusal.
        j == 0 ? f.NewClass("CDataList") : f.Ref(3);
        f.BlockDefFixed(first + j, 100 + static_cast<std::uint32_t>(j)).AnsiText("def");
        // The default of -1 means no nested insertion. With inserted 0, defs 2 and nested 1,
        // definition 0 reaches definition 1 and both are used; without the nesting, definition 1
        // is unreached and the copy is refused.
        if (j == 0 && nested >= 0) {
            f.Count(1).Ref(1).Block(nested);
        } else {
            f.Count(0);
        }
    }
}

// A library as figure files hold it: the main list inserts number 10 only; definitions numbered
// 7 (unreached, inserting 13), 10 (inserting 13), 13 (reached through 10) and 16 (unreached,
// inserting 7), each with entities of their own. Class indexes: CDataBlock 1, CDataList 3,
// CDataSen 5, CDataMoji 8, CDataEnko 12, CDataSolid 17.
void Library(JwsFixture& f) {
    f.Count(1).NewClass("CDataBlock").Block(10).Count(4);
    f.NewClass("CDataList").BlockDefFixed(7).AnsiText("lib").Count(3);
    f.NewClass("CDataSen").Line(0, 0, 1, 1).Ref(1).Block(13).NewClass("CDataMoji").Text(0, "f", "seven");
    f.Ref(3).BlockDefFixed(10).AnsiText("used").Count(3);
    f.Ref(5).Line(1, 1, 2, 2).NewClass("CDataEnko").Arc(0, 0, 2).Ref(1).Block(13);
    f.Ref(3).BlockDefFixed(13).AnsiText("nested").Count(2);
    f.Ref(8).Text(1, "f", "thirteen").NewClass("CDataSolid").Solid(Attr{0, 1, 10}, 0x445566);
    f.Ref(3).BlockDefFixed(16).AnsiText("tail").Count(2).Ref(17).Solid().Ref(1).Block(7);
}

// One insertion of number 1 and two definitions, 0 holding `left` (left out) and 1 `kept`;
// class indexes CDataBlock 1, CDataList 3.
void OneLeftOut(JwsFixture& f, const std::function<void(JwsFixture&)>& left,
                const std::function<void(JwsFixture&)>& kept) {
    f.Count(1).NewClass("CDataBlock").Block(1).Count(2);
    f.NewClass("CDataList").BlockDefFixed(0).AnsiText("left");
    left(f);
    f.Ref(3).BlockDefFixed(1).AnsiText("kept");
    kept(f);
}

const FixtureCase kFixtureCases[] = {
    {"an empty figure", [](JwsFixture& f) { f.Count(0).Count(0); }},
    {"a filler that is not full stops",
     [](JwsFixture& f) {
         // At this moment the fixture holds nothing but its header, so the offsets 7 up to but not
         // including 200 count from the start of the file.
         std::fill(f.bytes.begin() + 7, f.bytes.begin() + 200, 0x41);
         OneLine(f);
         f.Count(0);
     }},
    {"attribute values the writer normalises",
     [](JwsFixture& f) {
         // No refusal is expected although the writer changes these values: the copy has to make
         // the same changes, and the comparison with the full road shows whether it did.
         f.Count(4).NewClass("CDataSen").Line(0, 0, 1, 1, Attr{5000, 0, 357, 30001, 16, 255, 7});
         f.NewClass("CDataTen").Point(1, 1, Attr{0, 7, 0});
         f.NewClass("CDataSolid").Solid(Attr{0, 0, 65535});
         f.NewClass("CDataMoji").Text(0, "f", "t", Attr{0, 44, 109}).Count(0);
     }},
    {"old pen styles and colours mapped below 420",
     [](JwsFixture& f) {
         // Style 44 with colour 109 also occurs in the case above, there at version 600. Together
         // the two cases show that the treatment depends on the file's version.
         f.Count(2).NewClass("CDataSen").Line(0, 0, 1, 1, Attr{0, 44, 109}).Ref(1).Line(0, 0, 1, 1, Attr{0, 50, 200});
         f.Count(0);
     },
     400},
    {"a point with a code part and a solid with its colour",
     [](JwsFixture& f) {
         // Whether these extra parts are present depends on the attributes: style 100 brings the
         // point's code, pen colour 10 the solid's colour. A wrong decision would shift the
         // reading of all that follows.
         f.Count(2).NewClass("CDataTen").Point(1, 1, Attr{0, 100}, 12);
         f.NewClass("CDataSolid").Solid(Attr{0, 1, 10}, 0x123456).Count(0);
     }},
    {"a dimension, its auxiliary part included",
     [](JwsFixture& f) { f.Count(1).NewClass("CDataSunpou").Dimension("12.5").Count(0); }},
    {"a dimension without auxiliary part",
     [](JwsFixture& f) { f.Count(1).NewClass("CDataSunpou").Dimension("12.5").Count(0); }, 351},
    {"Unicode texts",
     [](JwsFixture& f) {
         f.Count(1).NewClass("CDataMoji").TextFixed(0).UnicodeText(u"MS").UnicodeText(u"\u6587\u5B57");
         f.Count(0).U32(0);
     },
     700},
    {"texts in the long length form",
     [](JwsFixture& f) {
         // 300 characters do not fit the one-byte length and take the 16-bit form; 70000 exceed
         // 65535 and take the 32-bit form. The default tuning has to copy both, while a tuning
         // with small chunks may answer LargeText.
         f.Count(1)
             .NewClass("CDataMoji")
             .TextFixed(0)
             .AnsiText(std::string(300, 'a'))
             .AnsiText(std::string(70000, 'b'));
         f.Count(0);
     }},
    {"a \"^@BM%temp%\" font name or dimension text",
     [](JwsFixture& f) {
         // The prefix matters in the text of a text entity alone. In a font name or a dimension's
         // text it is expected to pass through, unlike the ImageReference cases further down.
         f.Count(2).NewClass("CDataMoji").Text(0, "^@BM%temp%f", "t");
         f.NewClass("CDataSunpou").Dimension("^@BM%temp%d").Count(0);
     }},
    {"a \"^@BM%temp%\" text with its image",
     [](JwsFixture& f) {
         // The image count of 1 is what lets the reference stay. The same text is refused at
         // version 600 and at version 700 with a count of 0.
         OneText(f, "f", "^@BM%temp%pic.bmp");
         f.Count(0).U32(1).Raw("image data");
     },
     700},
    {"an image section after the definitions",
     [](JwsFixture& f) {
         OneLine(f);
         f.Count(0).U32(0);
     },
     700},
    {"block definitions all used and numbered in order", [](JwsFixture& f) { Blocks(f, 0, 2, 0, 1); }},
    {"an insertion of a negative number in the main list", [](JwsFixture& f) { Blocks(f, -5, 0); }},
    {"an insertion of a missing number inside a definition",
     [](JwsFixture& f) {
         // Definition 0 is inserted from the main list and so is used; its own insertion of 99
         // finds nothing. That is copied, whereas a missing number in the main list is refused as
         // BlockNumbering.
         f.Count(1).NewClass("CDataBlock").Block(0).Count(1).NewClass("CDataList").BlockDefFixed(0).AnsiText("d");
         f.Count(1).Ref(1).Block(99);
     }},
    {"a class referred to in the long form from index 0x7FFF on",
     [](JwsFixture& f) {
         // CDataSen takes index 1 and the 0x7FFD lines take 2 to 0x7FFE, which leaves 0x7FFF for
         // CDataEnko. The count adds 2 for the arcs. One line fewer would make the long reference
         // one that the writer does not use.
         constexpr std::uint32_t kLines = 0x7FFD;  // the class after them gets index 0x7FFF
         f.Count(kLines + 2).NewClass("CDataSen");
         for (std::uint32_t i = 0; i < kLines; ++i) (i == 0 ? f : f.Ref(1)).Line(i, 0, 1, 1);
         f.NewClass("CDataEnko").Arc(0, 0, 1).LongRef(0x7FFF).Arc(1, 1, 1).Count(0);
     }},
    {"bytes after the definitions below version 700, written back as read",
     [](JwsFixture& f) {
         OneLine(f);
         f.Count(0).U32(0);
     },
     600},
    {"no image section at version 700, none added",
     [](JwsFixture& f) {
         OneLine(f);
         f.Count(0);
     },
     700},

    {"version 350, without pen widths",
     [](JwsFixture& f) {
         OneLine(f);
         f.Count(0);
     },
     350},
    {"version 300",
     [](JwsFixture& f) {
         OneLine(f);
         f.Count(0);
     },
     300, JwsCopyRefusal::Version},
    {"a file that ends inside an entity", [](JwsFixture& f) { f.Count(2).NewClass("CDataSen").Line(0, 0, 1, 1); }, 600,
     JwsCopyRefusal::Unreadable},
    {"a negative count", [](JwsFixture& f) { f.U16(0xFFFF).I32(-1); }, 600, JwsCopyRefusal::Unreadable},
    {"a class the reader does not know",
     [](JwsFixture& f) {
         f.Count(1).NewClass("CDataOther").NewClass("CDataSen").Line(0, 0, 1, 1);
         f.Count(0);
     },
     600, JwsCopyRefusal::UnknownClass},
    {"a class introduced twice",
     [](JwsFixture& f) {
         f.Count(2).NewClass("CDataSen").Line(0, 0, 1, 1).NewClass("CDataSen").Line(0, 0, 1, 1);
         f.Count(0);
     },
     600},
    {"another schema number",
     [](JwsFixture& f) {
         f.Count(1).U16(0xFFFF).U16(420).U16(8).Raw("CDataSen").Line(0, 0, 1, 1);
         f.Count(0);
     },
     600},
    {"a class referred to in the long form below 0x7FFF",
     [](JwsFixture& f) {
         f.Count(2).NewClass("CDataSen").Line(0, 0, 1, 1).LongRef(1).Line(0, 0, 1, 1);
         f.Count(0);
     },
     600},
    {"a count in the long form", [](JwsFixture& f) { f.U16(0xFFFF).I32(0).Count(0); }, 600, JwsCopyRefusal::LengthForm},
    {"a short text in the long length form",
     [](JwsFixture& f) {
         f.Count(1).NewClass("CDataMoji").TextFixed(0).U8(0xFF).U16(2).Raw("ab").AnsiText("t");
         f.Count(0);
     },
     600, JwsCopyRefusal::LengthForm},
    {"a \"^m\" pair",
     [](JwsFixture& f) {
         OneText(f, "f", "a^mb");
         f.Count(0);
     },
     600, JwsCopyRefusal::TextCleaned},
    {"a control byte",
     [](JwsFixture& f) {
         OneText(f, "f\t", "t");
         f.Count(0);
     },
     600, JwsCopyRefusal::TextCleaned},
    {"a text cleaned to nothing",
     [](JwsFixture& f) {
         OneText(f, "f", "\x01");
         f.Count(0);
     },
     600, JwsCopyRefusal::TextCleaned},
    {"a lone lead byte at the end",
     [](JwsFixture& f) {
         OneText(f, "f", "ab\x82");
         f.Count(0);
     },
     600, JwsCopyRefusal::TextCleaned},
    {"a Unicode control character",
     [](JwsFixture& f) {
         f.Count(1).NewClass("CDataMoji").TextFixed(0).UnicodeText(u"MS").UnicodeText(u"a\u0009b");
         f.Count(0);
     },
     700, JwsCopyRefusal::TextCleaned},
    {"a \"^@BM%temp%\" text",
     [](JwsFixture& f) {
         OneText(f, "f", "^@BM%temp%pic.bmp");
         f.Count(0);
     },
     600, JwsCopyRefusal::ImageReference},
    {"a \"^@BM%temp%\" text without images",
     [](JwsFixture& f) {
         OneText(f, "f", "^@BM%temp%pic.bmp");
         f.Count(0).U32(0);
     },
     700, JwsCopyRefusal::ImageReference},
    {"a stamp in the 64-bit form",
     [](JwsFixture& f) {
         f.Count(1).NewClass("CDataBlock").Block(0).Count(1).NewClass("CDataList");
         f.BlockDefFixed(0, 0x80000000u).U32(1).U32(2).AnsiText("d").Count(0);
     },
     600, JwsCopyRefusal::LongStamp},
    {"a text that cleaning changes, in a definition in use after one left out",
     [](JwsFixture& f) {
         OneLeftOut(
             f, [](JwsFixture& d) { d.Count(0); },
             [](JwsFixture& d) { d.Count(1).NewClass("CDataMoji").Text(0, "f", "a^mb"); });
     },
     600, JwsCopyRefusal::TextCleaned},
    {"a class the reader skips, in a definition in use",
     [](JwsFixture& f) {
         OneLeftOut(
             f, [](JwsFixture& d) { d.Count(0); },
             [](JwsFixture& d) { d.Count(1).NewClass("CDataOther").NewClass("CDataSen").Line(0, 0, 1, 1); });
     },
     600, JwsCopyRefusal::UnknownClass},
    {"a figure the reader refuses for the memory it would take", [](JwsFixture& f) { f = EmptyDefinitions(40000); },
     600, JwsCopyRefusal::Unreadable},
    {"definitions not numbered from 0", [](JwsFixture& f) { Blocks(f, 5, 1, 5); }},
    {"an insertion of a missing number in the main list", [](JwsFixture& f) { Blocks(f, 3, 1); }},
    {"a definition no insertion reaches", [](JwsFixture& f) { Blocks(f, 0, 2); }},
    {"definitions numbered with gaps, some unreached, some nested", Library},
    {"classes first introduced in a definition left out",
     [](JwsFixture& f) {
         OneLeftOut(
             f, [](JwsFixture& d) { d.Count(1).NewClass("CDataSen").Line(0, 0, 1, 1); },
             [](JwsFixture& d) { d.Count(2).Ref(5).Line(1, 1, 2, 2).NewClass("CDataEnko").Arc(0, 0, 1); });
     }},
    {"what the writer would change, in a definition left out",
     [](JwsFixture& f) {
         // A 64-bit stamp, a name and texts that cleaning changes, a class the reader skips, a
         // text longer than the smallest chunk. Indexes: CDataOther 5, CDataMoji 6.
         f.Count(1).NewClass("CDataBlock").Block(1).Count(2);
         f.NewClass("CDataList").BlockDefFixed(0, 0x80000000u).U32(1).U32(2).AnsiText("a\tb").Count(2);
         f.NewClass("CDataOther").NewClass("CDataMoji").Text(0, "f", "a^mb");
         f.Ref(6).TextFixed(0).AnsiText(std::string(700, 'x')).AnsiText("^@BM%temp%pic.bmp");
         f.Ref(3).BlockDefFixed(1).AnsiText("kept").Count(1).NewClass("CDataSen").Line(0, 0, 1, 1);
     }},
    {"class references in the long form that the definitions left out bring below 0x7FFF",
     [](JwsFixture& f) {
         constexpr std::uint32_t kLines = 0x7FFF;  // the definition left out ends at index 0x8005
         OneLeftOut(
             f,
             [](JwsFixture& d) {
                 d.Count(kLines).NewClass("CDataSen");
                 for (std::uint32_t i = 0; i < kLines; ++i) (i == 0 ? d : d.Ref(5)).Line(i, 0, 1, 1);
             },
             [](JwsFixture& d) { d.Count(2).NewClass("CDataEnko").Arc(0, 0, 1).LongRef(0x8006).Arc(1, 1, 1); });
     }},
};

TEST(StampedCopy, PatchesOrRefusesEachCaseAsTheWriterRequires) {
    for (const FixtureCase& c : kFixtureCases) {
        JwsFixture f(c.version);
        c.body(f);
        const JwsCopyOutcome outcome = CheckedCopy(f.bytes, c.what);
        EXPECT_EQ(outcome.refusal, c.refusal)
            << c.what << ": " << Message(Language::English, RefusalMessage(outcome.refusal));
        EXPECT_EQ(outcome.Copied(), c.refusal == JwsCopyRefusal::None) << c.what;
    }
}

// With a default pen colour of 10 the writer would give a solid of pen colour 0 a colour it does
// not have.
TEST(StampedCopy, RefusesAnOptionalPartTheWritersDefaultsWouldAdd) {
    JwsFixture f;
    f.Count(1).NewClass("CDataSolid").Solid(Attr{0, 1, 0}).Count(0);
    JwsWriteOptions options;
    // Pen colour 0 would be replaced by 10, the colour at which a solid carries an extra colour
    // value that this file lacks. The second check below uses the same bytes with default options,
    // so the refusal can be put down to this setting.
    options.defaultPenColor = 10;
    EXPECT_EQ(CheckedCopy(f.bytes, "solid", options).refusal, JwsCopyRefusal::OptionalPart);
    EXPECT_TRUE(CheckedCopy(f.bytes, "solid").Copied());
}

// Every byte of a small figure changed in turn: wherever the copy still applies, it agrees, and
// the count without the figure agrees with the reader's.
void ExpectAgreementOnEveryOneByteChange(const std::vector<std::uint8_t>& bytes) {
    std::size_t copied = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        for (const unsigned delta : {0x01u, 0x80u, 0xFFu}) {
            std::vector<std::uint8_t> changed = bytes;
            changed[i] = static_cast<std::uint8_t>(changed[i] + delta);
            JwsCopyOutcome outcome;
            ASSERT_EQ(StampedCopyDifference(changed, {}, {}, &outcome), "") << "byte " << i << " + " << +delta;
            ASSERT_EQ(StampedCopyDifference(changed, CopyTuningsToCompare()[1]), "") << "byte " << i;
            ASSERT_EQ(StampCountDifference(changed), "") << "byte " << i << " + " << +delta;
            // The threads see the same walk in other hands: once per byte is enough, and
            // starting threads for each change is slow under Wine.
            if (delta == 0x80u) {
                ASSERT_EQ(StampedCopyDifference(changed, CopyTuningsToCompare()[2]), "") << "byte " << i;
            }
            copied += outcome.Copied() ? 1u : 0u;
        }
    }
    EXPECT_GT(copied, bytes.size()) << "most changes to values leave the copy applicable";
}

// One test per version, so that they run side by side (under the thread checker they take a
// minute).
class StampedCopyOfVersion : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(StampedCopyOfVersion, AgreesOnEveryOneByteChangeOfASmallFigure) {
    const std::int32_t version = GetParam();
    FigureRecipe recipe;
    recipe.version = version;
    recipe.entities = 12;
    recipe.seed = 7;
    JwsFigure doc;
    GenerateFigure(recipe, doc);
    std::vector<std::uint8_t> bytes;
    ASSERT_THAT(doc.SaveToBytes(bytes, version), Succeeds());
    ExpectAgreementOnEveryOneByteChange(bytes);
}

INSTANTIATE_TEST_SUITE_P(Versions, StampedCopyOfVersion, ::testing::Values(420, 700),
                         [](const auto& param) { return "Version" + std::to_string(param.param); });

// The same on a figure whose definitions are numbered with gaps, some unreached, some nested.
TEST(StampedCopy, AgreesOnEveryOneByteChangeOfALibrary) {
    JwsFixture library;
    Library(library);
    ExpectAgreementOnEveryOneByteChange(library.bytes);
}

// A sink that takes the first `room` bytes and fails after.
class FullSink final : public RestartableSink {
public:
    explicit FullSink(std::size_t room) : room_(room), left_(room) {}
    bool Write(const void* /*data*/, std::size_t n) override {
        if (n > left_) return false;
        left_ -= n;
        return true;
    }
    void StartOver() override { left_ = room_; }

private:
    std::size_t room_;
    std::size_t left_;
};

// A source that reads up to `readable` bytes and fails after.
class FailingSource final : public ByteSource {
public:
    FailingSource(std::span<const std::uint8_t> bytes, std::size_t readable) : bytes_(bytes), readable_(readable) {}
    // Reports the full size whatever the limit, so that the failure shows up in a read and not as
    // a shorter file.
    std::uint64_t Size() const override { return bytes_.Size(); }
    bool ReadAt(std::uint64_t offset, void* dest, std::size_t n, std::size_t& got) override {
        // A read that crosses the limit fails entirely, even if it starts before it: with 1000
        // readable, 200 bytes from offset 900 give false and got 0.
        if (offset + n > readable_) {
            got = 0;
            return false;
        }
        return bytes_.ReadAt(offset, dest, n, got);
    }

private:
    MemorySource bytes_;
    std::size_t readable_;
};

TEST(StampedCopy, FailsWhenTheSinkOrTheSourceFails) {
    FigureRecipe recipe;
    recipe.entities = 5000;
    JwsFigure doc;
    GenerateFigure(recipe, doc);
    std::vector<std::uint8_t> bytes;
    ASSERT_THAT(doc.SaveToBytes(bytes, 600), Succeeds());
    for (const JwsCopyTuning& tuning : CopyTuningsToCompare()) {
        // The three limits make the copy fail at its first write, part of the way through, and at
        // the very end. The last one relies on the copy being as long as its input.
        for (const std::size_t room : {std::size_t{0}, std::size_t{1000}, bytes.size() - 1}) {
            FullSink sink(room);
            const JwsCopyOutcome outcome = WriteStampedCopy(bytes, sink, {}, tuning);
            EXPECT_EQ(outcome.result, JwsCopyResult::Failed) << room;
            EXPECT_EQ(outcome.status.code, IoError::WriteFailed) << room;
        }
        for (const std::size_t readable : {std::size_t{0}, std::size_t{1000}, bytes.size() - 1}) {
            FailingSource source(bytes, readable);
            std::vector<std::uint8_t> out;
            MemorySink sink(out);
            const JwsCopyOutcome outcome = WriteStampedCopy(source, sink, {}, tuning);
            EXPECT_EQ(outcome.result, JwsCopyResult::Failed) << readable;
            EXPECT_EQ(outcome.status.code, IoError::ReadError) << readable;
        }
    }
}

// A source far larger than the chunks, streamed with and without the reader and writer threads,
// gives the bytes it gives from memory.
TEST(StampedCopy, StreamsASourceAsItCopiesBytesInMemory) {
    FigureRecipe recipe;
    recipe.entities = 20000;
    JwsFigure doc;
    GenerateFigure(recipe, doc);
    std::vector<std::uint8_t> bytes;
    ASSERT_THAT(doc.SaveToBytes(bytes, 600), Succeeds());
    std::vector<std::uint8_t> fromBytes;
    MemorySink bytesSink(fromBytes);
    ASSERT_TRUE(WriteStampedCopy(bytes, bytesSink).Copied());
    for (const JwsCopyTuning& tuning : CopyTuningsToCompare()) {
        std::vector<std::uint8_t> streamed;
        MemorySink sink(streamed);
        StreamedSource source(bytes);
        const JwsCopyOutcome outcome = WriteStampedCopy(source, sink, {}, tuning);
        ASSERT_TRUE(outcome.Copied()) << Message(Language::English, RefusalMessage(outcome.refusal)) << " "
                                      << outcome.status.Describe();
        EXPECT_EQ(streamed, fromBytes) << "chunks of " << tuning.chunkSize;
    }
}

}  // namespace
}  // namespace morvane
