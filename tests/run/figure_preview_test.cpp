// The figure files the window's preview and the thumbnailer read: a .jwk comes out as the run
// writes it, and every file that is no complete figure says why.
#include "run/figure_preview.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/byte_writer.h"
#include "figures/example_figures.h"
#include "jwk/jwk_figure.h"
#include "jwk/jwk_sample_figures.h"
#include "jwk/jwk_translator.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"
#include "run/jwk_route.h"
#include "support/io_status_matchers.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::ScratchFolder;
using testing::WriteAll;
using testing::WriteText;

// Takes one .jwk down two roads and compares the bytes at the end: ProduceJwkResult translates,
// stamps and saves into written, while ReadFigureForPreview only hands back the figure. Stamping
// and saving that figure here must give the same bytes, or the preview would show something other
// than what a run writes.
TEST(FigurePreview, AJwkIsTheFigureTheRunWritesForItBeforeTheStamp) {
    ScratchFolder dir;
    // Named like a .jws: the first bytes decide.
    const fs::path source = dir / "window.jws";
    WriteAll(source, examples::WindowJwkBytes());
    JwkFigure jwk;
    JwkTranslator translator;
    JwsFigure converted;
    std::vector<std::uint8_t> written;
    MemorySink sink(written);
    ASSERT_EQ(ProduceJwkResult(ReadAll(source), "window.jws", jwk, translator, converted, sink).outcome,
              FileOutcome::Converted);

    JwsFigure previewed;
    const FigurePreviewRead read = ReadFigureForPreview(source, previewed);
    ASSERT_TRUE(read.status) << read.status.Describe();
    EXPECT_FALSE(read.notAFigureFile);
    EXPECT_EQ(previewed.version, 420);
    EXPECT_GT(previewed.ElementCount(), 0u);
    StampCurveAttribute(previewed);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(previewed.SaveToBytes(bytes, previewed.version));
    EXPECT_EQ(bytes, written);
}

TEST(FigurePreview, AJwsIsReadAsItIs) {
    ScratchFolder dir;
    // A Jww figure under a .jwk name: its content has to decide, or the wrong reader would refuse
    // it.
    WriteAll(dir / "door.jwk", examples::DoorFigureBytes(600));
    JwsFigure figure;
    const FigurePreviewRead read = ReadFigureForPreview(dir / "door.jwk", figure);
    ASSERT_TRUE(read.status) << read.status.Describe();
    EXPECT_EQ(figure.version, 600);
    std::vector<std::uint8_t> bytes;
    // No stamp is applied before saving, so equal bytes show that the preview read changes nothing
    // in a .jws, its curve attributes included.
    ASSERT_TRUE(figure.SaveToBytes(bytes, figure.version));
    EXPECT_EQ(bytes, examples::DoorFigureBytes(600));
}

TEST(FigurePreview, WhatIsNoCompleteFigureSaysWhy) {
    ScratchFolder dir;
    const std::vector<std::uint8_t> door = examples::DoorFigureBytes(600);
    WriteAll(dir / "cut.jws",
             std::vector<std::uint8_t>(door.begin(), door.begin() + static_cast<std::ptrdiff_t>(door.size() / 2)));
    WriteText(dir / "notes.jws", "a text about a figure\n");
    WriteText(dir / "empty.jwk", "");
    // A folder with a figure's extension must be told from a file that cannot be opened.
    fs::create_directory(dir / "folder.jws");
    // Texts whose copies of one pooled text would take 131 MB, from a file of 113 KB.
    WriteAll(dir / "many-texts.jwk", testing::TextsNamingOnePooledText(2000, std::string(65535, 'A')).Bytes());
    struct Case {
        const char* name;
        IoError code;
        bool notAFigureFile;
    };
    // notAFigureFile is true only where the first bytes settle the matter. cut.jws starts
    // correctly and gives false although it is incomplete; empty.jwk has no first bytes and gives
    // true. missing.jws is never created, and many-texts.jwk is a real .jwk refused for its size:
    // 2000 texts of 65535 bytes make 131,070,000 bytes.
    for (const Case& c :
         {Case{"cut.jws", IoError::EndsEarly, false}, Case{"notes.jws", IoError::BadValue, true},
          Case{"empty.jwk", IoError::BadValue, true}, Case{"missing.jws", IoError::CannotOpen, false},
          Case{"folder.jws", IoError::IsFolder, false}, Case{"many-texts.jwk", IoError::FigureTooLarge, false}}) {
        JwsFigure figure;
        const FigurePreviewRead read = ReadFigureForPreview(dir / c.name, figure);
        EXPECT_EQ(read.status.code, c.code) << c.name << ": " << read.status.Describe();
        EXPECT_EQ(read.notAFigureFile, c.notAFigureFile) << c.name;
        // The status also has to name the file, so that a message built from it tells which one
        // was refused.
        EXPECT_NE(read.status.file.find(c.name), std::string::npos) << c.name << ": " << read.status.file;
    }
}

}  // namespace
}  // namespace morvane
