/*
 * Runs ConversionRun over figures written into a scratch folder and checks what it tells its front
 * end, what it records for the files and which bytes end up on disk. A test fills host.entries,
 * picks a destination and calls ConvertAll, which calls back into RecordingHost; the host logs
 * these calls as events, and its hooks let a test abort, throw, shorten the list or start a second
 * run from inside. The run keeps its last summary and abort request until the next ConvertAll, so
 * they are read in between.
 */
#include "run/conversion_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "figures/example_figures.h"
#include "jwk/jwk_figure.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"
#include "recording_host.h"
#include "run_figures.h"
#include "support/odd_second_time.h"
#include "support/scratch_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::Door;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::Into;
using testing::ReadAll;
using testing::RecordingHost;
using testing::ScratchFolder;
using testing::Stamped;
using testing::WriteAll;
using testing::WriteText;

class ConversionRunTest : public ::testing::Test {
protected:
    ScratchFolder dir;
    RecordingHost host;
    ConversionRun run;
};

TEST_F(ConversionRunTest, EmptyListOpensAndClosesTheProgressAndReportsZero) {
    EXPECT_TRUE(run.ConvertAll(host, Into(dir.path())));
    EXPECT_THAT(host.events, ElementsAre("show", "clear", "hide", "status 変換完了(0)"));
    EXPECT_FALSE(run.Running());
}

TEST_F(ConversionRunTest, NonFigureEntryIsPassedOverButCountsInPositions) {
    fs::create_directory(dir / "out");
    host.entries = {Door(dir / "a.jws"), dir / "a.txt", Door(dir / "c.jws")};
    WriteText(dir / "a.txt", "not a figure");
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));

    const std::string a = (dir / "a.jws").string(), c = (dir / "c.jws").string();
    // Position 2 leaves no event, but the count goes from 1/3 to 3/3 because positions follow the
    // list. The closing status splits the three entries into 2 converted and 1 passed over.
    EXPECT_THAT(host.events,
                ElementsAre("show", "clear", "line " + a, "pause", "status 変換中(1/3) " + a, "messages", "line " + c,
                            "pause", "status 変換中(3/3) " + c, "messages", "hide", "status 変換完了(2) 対象外(1)"));
    EXPECT_EQ(ReadAll(dir / "out" / "a.jws"), Stamped(dir / "a.jws"));
    EXPECT_EQ(ReadAll(dir / "out" / "c.jws"), Stamped(dir / "c.jws"));
    EXPECT_FALSE(fs::exists(dir / "out" / "a.txt"));
    const auto& files = run.LastSummary().files;
    ASSERT_EQ(files.size(), 3u);
    // A skipped entry still gets a summary record, so an index in files matches the position in
    // the list.
    EXPECT_EQ(files[1].outcome, FileOutcome::NotAFigureName);
    EXPECT_TRUE(files[1].target.empty());
}

TEST_F(ConversionRunTest, ExistingTargetIsKeptAsBackupWhenItIsReplaced) {
    fs::create_directory(dir / "out");
    Door(dir / "out" / "a.jws", 420);  // an older result
    const auto old = ReadAll(dir / "out" / "a.jws");
    host.entries = {Door(dir / "a.jws")};
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));

    // The result is made first; the backup when the old file is replaced.
    EXPECT_THAT(host.Statuses(), ElementsAre("変換中(1/1) " + (dir / "a.jws").string(),
                                             "バックアップ中(1/1) " + (dir / "out" / "a.jws").string(), "変換完了(1)"));
    EXPECT_EQ(ReadAll(dir / "out" / "a._JWS"), old);
    EXPECT_EQ(ReadAll(dir / "out" / "a.jws"), Stamped(dir / "a.jws"));
    EXPECT_EQ(run.LastSummary().files[0].backup, dir / "out" / "a._JWS");
}

TEST_F(ConversionRunTest, JwsSourceInItsOwnFolderIsItsOwnTarget) {
    // Both values are taken before the run: source and target are one file here, so afterwards the
    // original bytes are found only in the backup.
    const auto before = ReadAll(Door(dir / "a.jws"));
    const auto expected = Stamped(dir / "a.jws");
    host.entries = {dir / "a.jws"};
    ASSERT_TRUE(run.ConvertAll(host, {Destination::SourceFolder, {}}));
    EXPECT_EQ(ReadAll(dir / "a.jws"), expected);
    EXPECT_EQ(ReadAll(dir / "a._JWS"), before);
}

TEST_F(ConversionRunTest, DestinationFallsBackToEachSourcesFolder) {
    struct Case {
        const char* what;
        DestinationChoice choice;
        fs::path desktop;
        fs::path expectedFolder;
    };
    // An empty path stands for a folder that is not supplied. in/a.jws is on disk when the run
    // starts, so the case that types it shows that a destination must be a folder and not merely
    // exist.
    const Case cases[] = {
        {"typed folder without a trailing separator", Into(dir / "out"), {}, dir / "out"},
        {"typed folder missing", Into(dir / "missing"), {}, dir / "in"},
        {"typed folder empty", Into({}), {}, dir / "in"},
        {"typed folder is a file", Into(dir / "in" / "a.jws"), {}, dir / "in"},
        {"desktop", {Destination::Desktop, {}}, dir / "desk", dir / "desk"},
        {"desktop missing", {Destination::Desktop, {}}, dir / "no-desk", dir / "in"},
        {"no desktop at all", {Destination::Desktop, {}}, {}, dir / "in"},
        {"documents missing", {Destination::Documents, {}}, {}, dir / "in"},
    };
    for (const auto& c : cases) {
        host = RecordingHost{};
        host.desktop = c.desktop;
        // out and desk are emptied so that a result left by an earlier case cannot satisfy the
        // existence check below. in is removed as well and comes back when Door writes the source.
        fs::remove_all(dir / "in");
        fs::remove_all(dir / "out");
        fs::remove_all(dir / "desk");
        fs::create_directory(dir / "out");
        fs::create_directory(dir / "desk");
        host.entries = {Door(dir / "in" / "a.jws")};
        ASSERT_TRUE(run.ConvertAll(host, c.choice)) << c.what;
        EXPECT_EQ(run.LastSummary().files.at(0).target, c.expectedFolder / "a.jws") << c.what;
        EXPECT_TRUE(fs::exists(c.expectedFolder / "a.jws")) << c.what;
    }
}

TEST_F(ConversionRunTest, FigureNotReadCompletelyIsNotWritten) {
    fs::create_directory(dir / "out");
    auto bytes = examples::DoorFigureBytes(600);
    bytes.resize(bytes.size() - 300);  // ends inside the entity section or the block definitions
    WriteAll(dir / "cut.jws", bytes);
    Door(dir / "out" / "cut.jws", 420);
    const auto previous = ReadAll(dir / "out" / "cut.jws");
    WriteAll(dir / "own" / "cut.jws", bytes);
    // Both sources have the same file name and so the same target, out/cut.jws; the older result
    // there has to survive two failed attempts.
    host.entries = {dir / "cut.jws", dir / "own" / "cut.jws"};

    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    EXPECT_EQ(ReadAll(dir / "out" / "cut.jws"), previous);
    const auto& first = run.LastSummary().files.at(0);
    EXPECT_EQ(first.outcome, FileOutcome::Failed);
    EXPECT_THAT(first.reason, HasSubstr("the file ends inside"));
    EXPECT_THAT(first.reason, HasSubstr("nothing written"));
    EXPECT_EQ(host.Statuses().back(), "変換完了(0) 失敗(2)");

    // Converted into its own folder, the cut source stays whole.
    host = RecordingHost{};
    // Here the source is also the target, so writing the part that was read would destroy the only
    // copy.
    host.entries = {dir / "own" / "cut.jws"};
    ASSERT_TRUE(run.ConvertAll(host, {Destination::SourceFolder, {}}));
    EXPECT_EQ(ReadAll(dir / "own" / "cut.jws"), bytes);
    EXPECT_EQ(run.LastSummary().files.at(0).outcome, FileOutcome::Failed);
}

TEST_F(ConversionRunTest, ReadOnlyBackupIsNeverChangedAndItsTargetNotReplaced) {
    fs::create_directory(dir / "out");
    Door(dir / "out" / "a.jws", 420);
    const auto previous = ReadAll(dir / "out" / "a.jws");
    WriteText(dir / "out" / "a._JWS", "older backup");
    fs::last_write_time(dir / "out" / "a._JWS", testing::OddSecondTime());
    fs::permissions(dir / "out" / "a._JWS", fs::perms::owner_read);
    // Time and permissions are read back instead of reusing the values set above, because a file
    // system may round the one and map the other to what it supports.
    const auto backupTime = fs::last_write_time(dir / "out" / "a._JWS");
    const auto backupPermissions = fs::status(dir / "out" / "a._JWS").permissions();
    host.entries = {Door(dir / "a.jws"), Door(dir / "b.jws")};

    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    // The old target stays because replacing it would lose its bytes: the only place to keep them
    // is the backup that may not be changed.
    EXPECT_EQ(ReadAll(dir / "out" / "a.jws"), previous);
    EXPECT_EQ(testing::ReadText(dir / "out" / "a._JWS"), "older backup");
    EXPECT_EQ(fs::status(dir / "out" / "a._JWS").permissions(), backupPermissions);
    EXPECT_EQ(fs::last_write_time(dir / "out" / "a._JWS"), backupTime);
    const auto& a = run.LastSummary().files.at(0);
    EXPECT_EQ(a.outcome, FileOutcome::Failed);
    EXPECT_EQ(a.reason, "the backup " + (dir / "out" / "a._JWS").string() + " is read-only; " +
                            (dir / "out" / "a.jws").string() + " not replaced");
    EXPECT_EQ(run.LastSummary().files.at(1).outcome, FileOutcome::Converted);
    EXPECT_EQ(host.Statuses().back(), "変換完了(1) 失敗(1)");
}

TEST_F(ConversionRunTest, WrongSignatureWritesNothingAndKeepsNothing) {
    fs::create_directory(dir / "out");
    // The explicit length is needed because the literal holds a zero byte and would otherwise end
    // after six characters. That zero stands where a figure has the last letter of JwsData.
    WriteText(dir / "bad.jws", std::string("JwsDat\0a", 8));
    Door(dir / "out" / "bad.jws");
    const auto previous = ReadAll(dir / "out" / "bad.jws");
    host.entries = {dir / "bad.jws", dir / "missing.jws"};
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    EXPECT_EQ(ReadAll(dir / "out" / "bad.jws"), previous);
    EXPECT_FALSE(fs::exists(dir / "out" / "bad._JWS")) << "nothing is backed up for a file that fails";
    const auto& files = run.LastSummary().files;
    EXPECT_EQ(files.at(0).outcome, FileOutcome::NotAFigureFile);
    EXPECT_EQ(files.at(0).reason, "not a Jww figure file (its first bytes are not those of one)");
    EXPECT_EQ(files.at(1).outcome, FileOutcome::Failed);
    EXPECT_EQ(files.at(1).reason, "not found (no file or folder has this name)");
    EXPECT_FALSE(fs::exists(dir / "out" / "missing.jws"));
}

TEST_F(ConversionRunTest, EscapeHeldAtTheThirdPositionStopsAfterTheSecondFile) {
    fs::create_directory(dir / "out");
    for (const char* name : {"1.jws", "2.jws", "3.jws", "4.jws", "5.jws"}) host.entries.push_back(Door(dir / name));
    // The key counts as held at sample 3 alone. By then 1.jws and 2.jws are finished, and the run
    // leaves before 3.jws is written, so one sample is enough to stop it.
    host.abortKey = [](int sample) { return sample == 3; };
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    EXPECT_TRUE(fs::exists(dir / "out" / "2.jws"));
    EXPECT_FALSE(fs::exists(dir / "out" / "3.jws"));
    EXPECT_EQ(host.Statuses().back(), "変換を中断しました(ESC)");
    EXPECT_EQ(host.events.end()[-2], "hide");
    EXPECT_TRUE(run.AbortRequested());  // kept until the next run
    EXPECT_TRUE(run.LastSummary().aborted);

    host.abortKey = [](int) { return false; };
    host.events.clear();
    // The second run goes over all five files again. The results of 1.jws and 2.jws are already in
    // out with equal bytes and count as unchanged; the other three are converted.
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    EXPECT_FALSE(run.AbortRequested());
    EXPECT_EQ(host.Statuses().back(), "変換完了(3) 変更なし(2)");
}

TEST_F(ConversionRunTest, CloseRequestDuringAFileStopsBeforeTheNext) {
    fs::create_directory(dir / "out");
    host.entries = {Door(dir / "1.jws"), Door(dir / "2.jws")};
    // Called while a file is being worked on. The request takes effect at the next position, so
    // 1.jws is still completed; the closing status is the one used for the ESC key.
    host.onMessages = [this] {
        EXPECT_TRUE(run.Running());
        run.RequestAbort();
    };
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    EXPECT_TRUE(fs::exists(dir / "out" / "1.jws"));
    EXPECT_FALSE(fs::exists(dir / "out" / "2.jws"));
    EXPECT_EQ(host.Statuses().back(), "変換を中断しました(ESC)");
    EXPECT_FALSE(run.Running());
}

TEST_F(ConversionRunTest, SecondStartWhileRunningIsRefused) {
    fs::create_directory(dir / "out");
    host.entries = {Door(dir / "1.jws"), Door(dir / "2.jws")};
    int refused = 0;
    // The messages hook fires once per file, so two files give two refused starts. The inner call
    // must return false before it touches the other host, and the outer run still converts both
    // files.
    host.onMessages = [&] {
        RecordingHost other;
        other.entries = {dir / "1.jws"};
        if (!run.ConvertAll(other, Into(dir / "out"))) ++refused;
        EXPECT_TRUE(other.events.empty());
    };
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(host.Statuses().back(), "変換完了(2)");
}

TEST_F(ConversionRunTest, EntriesRemovedDuringTheRunAreNeverReadPastTheEnd) {
    fs::create_directory(dir / "out");
    host.entries = {Door(dir / "1.jws"), Door(dir / "2.jws"), Door(dir / "3.jws")};
    // During the first file the list shrinks from three entries to one. The next position, the
    // second, is then past the end, so the run stops and 3.jws, now first, is not visited. The
    // size test keeps the erase from running again.
    host.onMessages = [this] {
        if (host.entries.size() == 3) host.entries.erase(host.entries.begin(), host.entries.begin() + 2);
    };
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    EXPECT_EQ(run.LastSummary().files.size(), 1u);
    EXPECT_EQ(host.Statuses().back(), "変換完了(1)");  // the one file reached and converted
}

TEST_F(ConversionRunTest, UnexpectedErrorEndsOnlyThatFile) {
    fs::create_directory(dir / "out");
    host.entries = {Door(dir / "1.jws"), Door(dir / "2.jws")};
    host.onStatus = [](const std::string& text) {
        // rfind with position 0 matches only at the start of the text, so this throws for the
        // first position whatever the total and lets the second file's status through.
        if (text.rfind("変換中(1/", 0) == 0) throw std::runtime_error("overflow in a text");
    };
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    const auto& files = run.LastSummary().files;
    EXPECT_EQ(files.at(0).outcome, FileOutcome::Failed);
    EXPECT_THAT(files.at(0).reason, HasSubstr("overflow in a text"));
    EXPECT_FALSE(fs::exists(dir / "out" / "1.jws"));
    EXPECT_EQ(files.at(1).outcome, FileOutcome::Converted);
    EXPECT_EQ(ReadAll(dir / "out" / "2.jws"), Stamped(dir / "2.jws"));
    EXPECT_EQ(run.JwsDocument().order.size(), 0u);  // emptied after the failed file too
}

TEST_F(ConversionRunTest, FrontEndErrorLeavesTheRunIdleWithTheProgressHidden) {
    host.entries = {Door(dir / "1.jws")};
    // Unlike an exception from the status call, one from message processing is not turned into a
    // failed file: it leaves ConvertAll. Running is reset and the progress hidden on the way out,
    // and no closing status follows.
    host.onMessages = [] { throw std::runtime_error("window gone"); };
    EXPECT_THROW(run.ConvertAll(host, Into(dir.path())), std::runtime_error);
    EXPECT_FALSE(run.Running());
    EXPECT_EQ(host.events.back(), "hide");
}

TEST_F(ConversionRunTest, VersionsAreKeptWithinTheWritersAdjustment) {
    fs::create_directory(dir / "out");
    host.entries = {Door(dir / "v300.jws", 300), Door(dir / "v420.jws", 420), Door(dir / "v600.jws", 600)};
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));
    // Version 300 is raised to 351 on writing, while 420 and 600 stay. The first element spells
    // out std::pair because the type of the list is deduced from it.
    for (const auto& [name, version] : {std::pair{"v300.jws", 351}, {"v420.jws", 420}, {"v600.jws", 600}}) {
        JwsFigure doc;
        ASSERT_TRUE(doc.LoadFromFile(dir / "out" / name)) << name;
        EXPECT_EQ(doc.version, version) << name;
        for (const auto& line : doc.lines) EXPECT_EQ(line.header.curveAttr, 1u) << name;
        for (const auto& dim : doc.dims) EXPECT_EQ(dim.auxPoint4.header.curveAttr, 1u) << name;
        ASSERT_EQ(doc.blockDefs.size(), 1u) << "the unused definition is left out";
        EXPECT_EQ(doc.blockDefs[0].header.curveAttr, 1u) << name;
    }
}

// Every entity header of the document, nested ones included, carries curve attribute 1.
void ExpectAllStamped(const JwwEntitySet& set, const std::string& where) {
    // An empty list passes its loop, so a caller has to check the counts as well.
    for (const auto& e : set.lines) EXPECT_EQ(e.header.curveAttr, 1u) << where;
    for (const auto& e : set.arcs) EXPECT_EQ(e.header.curveAttr, 1u) << where;
    for (const auto& e : set.points) EXPECT_EQ(e.header.curveAttr, 1u) << where;
    for (const auto& e : set.texts) EXPECT_EQ(e.header.curveAttr, 1u) << where;
    for (const auto& e : set.solids) EXPECT_EQ(e.header.curveAttr, 1u) << where;
    for (const auto& e : set.blocks) EXPECT_EQ(e.header.curveAttr, 1u) << where;
    for (const auto& d : set.dims) {
        // A dimension has nine headers: its own and those of the eight entities nested in it. A
        // stamp that reached only the outer one would fail here.
        for (const auto* h : {&d.header, &d.dimLine.header, &d.dimText.header, &d.auxLine1.header, &d.auxLine2.header,
                              &d.auxPoint1.header, &d.auxPoint2.header, &d.auxPoint3.header, &d.auxPoint4.header}) {
            EXPECT_EQ(h->curveAttr, 1u) << where;
        }
    }
}

TEST_F(ConversionRunTest, JwkSourceBecomesCapitalJwsOfVersion420WithEveryEntityStamped) {
    fs::create_directory(dir / "out");
    WriteAll(dir / "in" / "b.jwk", examples::WindowJwkBytes());
    host.entries = {dir / "in" / "b.jwk"};
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));

    const fs::path target = dir / "out" / "b.JWS";
    EXPECT_EQ(run.LastSummary().files.at(0).target, target);
    JwsFigure doc;
    ASSERT_TRUE(doc.LoadFromFile(target));
    EXPECT_EQ(doc.version, 420);
    EXPECT_EQ(doc.lines.size(), 3u);
    EXPECT_EQ(doc.arcs.size(), 2u);
    EXPECT_EQ(doc.points.size(), 2u);
    EXPECT_EQ(doc.texts.size(), 2u);
    ExpectAllStamped(doc, "b.JWS");
}

TEST_F(ConversionRunTest, SecondJwkFileHoldsNothingOfTheFirst) {
    fs::create_directory(dir / "out");
    WriteAll(dir / "big.jwk", examples::WindowJwkBytes());
    // A figure with one line only: header 1, header 2, one 22-byte line record.
    std::vector<std::uint8_t> small(400 + 22, 0);
    const std::string signature = "jw_cad(c)sym........", counts = "1,0,0,0,0,0,0,0,1";
    std::copy(signature.begin(), signature.end(), small.begin());
    // The record counts are text at offset 200, where header 2 starts; the leading 1 announces the
    // one line, whose record starts at offset 400.
    std::copy(counts.begin(), counts.end(), small.begin() + 200);
    // Little-endian bytes 00 00 80 3F at offsets 408 to 411 give 0x3F800000, which is 1.0f; offset
    // 409 is already zero from the fill.
    small[400 + 8] = 0x00;
    small[400 + 10] = 0x80;
    small[400 + 11] = 0x3F;  // x2 = 1.0f
    WriteAll(dir / "small.jwk", small);
    // The larger figure goes first: its three lines, two arcs, two points and two texts would show
    // up in the counts below if the run carried them into the next file.
    host.entries = {dir / "big.jwk", dir / "small.jwk"};
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));

    JwsFigure doc;
    ASSERT_TRUE(doc.LoadFromFile(dir / "out" / "small.JWS"));
    EXPECT_EQ(doc.order.size(), 1u);
    EXPECT_EQ(doc.lines.size(), 1u);
    EXPECT_EQ(doc.texts.size(), 0u);
}

TEST_F(ConversionRunTest, JwkWithWrongSignatureOrCutShortWritesNothing) {
    fs::create_directory(dir / "out");
    auto bytes = examples::WindowJwkBytes();
    bytes[0] = 'J';
    WriteAll(dir / "bad.jwk", bytes);
    bytes = examples::WindowJwkBytes();
    // Records start at offset 400 and take 22 bytes each, so 450 leaves two whole lines (44 bytes)
    // and 6 bytes of the third.
    bytes.resize(450);  // ends inside the line records
    WriteAll(dir / "cut.jwk", bytes);
    host.entries = {dir / "bad.jwk", dir / "cut.jwk"};
    ASSERT_TRUE(run.ConvertAll(host, Into(dir / "out")));

    const auto& files = run.LastSummary().files;
    EXPECT_EQ(files.at(0).outcome, FileOutcome::NotAFigureFile);
    EXPECT_EQ(files.at(0).reason, "not a DOS Jw_cad figure file (its first bytes are not those of one)");
    EXPECT_EQ(files.at(1).outcome, FileOutcome::Failed);
    EXPECT_THAT(files.at(1).reason, HasSubstr("nothing written"));
    EXPECT_TRUE(fs::is_empty(dir / "out"));
    // Both outcomes, NotAFigureFile and Failed, are counted under the same failure number.
    EXPECT_EQ(host.Statuses().back(), "変換完了(0) 失敗(2)");
}

}  // namespace
}  // namespace morvane
