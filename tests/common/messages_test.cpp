// The message catalogue: both languages for every message, with the same numbered places, and the
// places filled in order.
#include "common/messages.h"

#include "common/io_status.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace morvane {
namespace {

std::set<std::string> PlacesIn(const std::string& text) {
    std::set<std::string> places;
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] == '{' && text[i + 2] == '}') places.insert(text.substr(i, 3));
    }
    return places;
}

TEST(Messages, EveryMessageSpeaksBothLanguagesWithTheSamePlaces) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(MessageId::Count); ++i) {
        const auto id = static_cast<MessageId>(i);
        const std::string english = Message(Language::English, id);
        const std::string japanese = Message(Language::Japanese, id);
        EXPECT_FALSE(english.empty()) << i;
        EXPECT_FALSE(japanese.empty()) << i;
        EXPECT_NE(english, japanese) << i;
        EXPECT_EQ(PlacesIn(english), PlacesIn(japanese)) << i;
    }
}

TEST(Messages, PlacesAreFilledInOrderAndAPlaceWithoutArgumentStays) {
    EXPECT_EQ(Message(Language::Japanese, MessageId::FolderMissingResultsBesideSources, {"D:\\out\\"}),
              "D:\\out\\ がありません。");
    EXPECT_EQ(Message(Language::English, MessageId::DesktopFolderMissing, {"/home/u/Desktop"}),
              "the desktop folder /home/u/Desktop does not exist");
    EXPECT_EQ(Message(Language::English, MessageId::DesktopFolderMissing), "the desktop folder {1} does not exist");
    // An argument that itself holds "{1}" is not filled again.
    EXPECT_EQ(Message(Language::English, MessageId::DesktopFolderMissing, {"{1}"}),
              "the desktop folder {1} does not exist");
}

// A reason made deep in a reader is said whole in either language, its plain parts as they are.
TEST(Messages, APhraseIsSaidWithItsPhrasesInTheLanguage) {
    const Phrase where(MessageId::PlaceEntityOfDefinition, {"3", "5", "2", "4"});
    const Phrase why(MessageId::FileEndsInside, {Phrase(MessageId::PlaceClassTagOf, {where})});
    EXPECT_EQ(Text(Language::English, why),
              "the file ends inside the class tag of entity 3 of 5 of block definition 2 of 4");
    EXPECT_EQ(Text(Language::Japanese, why),
              "ブロック定義 2/4 の要素 3/5 の種類を示す部分の途中でファイルが終わっています");
    EXPECT_EQ(Text(Language::Japanese, Phrase("{1} a/b.jws")), "{1} a/b.jws");
    // A status keeps the English words beside the phrase, and says the offset in either language.
    const IoStatus status = IoStatus::Failure(IoError::EndsEarly, "f.jws", 999, why);
    EXPECT_EQ(status.reason, Text(Language::English, why));
    EXPECT_EQ(status.Describe(), status.reason + " at offset 999");
    EXPECT_EQ(Text(Language::Japanese, status.Described()),
              Text(Language::Japanese, why) + "（先頭から 999 バイトの位置）");
}

// A count chooses its form by the number; a form without its number stays as it is written.
TEST(Messages, ACountChoosesTheFormOfItsNumber) {
    const struct {
        const char* count;
        const char* english;
    } cases[] = {
        {"1", "1 file could not be converted."},
        {"2", "2 files could not be converted."},
        {"0", "0 files could not be converted."},
        {"11", "11 files could not be converted."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Message(Language::English, MessageId::FailureBoxHeading, {c.count}), c.english);
        EXPECT_EQ(Message(Language::Japanese, MessageId::FailureBoxHeading, {c.count}),
                  std::string(c.count) + " 個のファイルを変換できませんでした。");
    }
    // Several counts in one message, each with its own noun.
    EXPECT_EQ(Text(Language::English, Phrase(MessageId::JwkRecordsNeedMore, {"1", MessageId::JwkRecordLine, "1", "0"})),
              "1 line record needs 1 byte, but only 0 bytes are left in the file");
    EXPECT_EQ(Text(Language::English, Phrase(MessageId::JwkRecordsNeedMore, {"3", MessageId::JwkRecordArc, "90", "1"})),
              "3 arc records need 90 bytes, but only 1 byte is left in the file");
    EXPECT_EQ(Message(Language::English, MessageId::FailureBoxHeading), "{1} {1:file|files} could not be converted.");
}

// In Japanese a phrase filled in meets the words round it as Japanese is written; plain texts
// (paths) keep the message's spaces.
TEST(Messages, JapanesePhrasesMeetTheirMessageWithTheSpacesJapaneseTakes) {
    const auto said = [](const Phrase& phrase) { return Text(Language::Japanese, phrase); };
    // Japanese against Japanese: no space; half-width against Japanese: one.
    EXPECT_EQ(said(Phrase(MessageId::FileEndsInside, {MessageId::PlaceHeader})),
              "ヘッダーの途中でファイルが終わっています");
    EXPECT_EQ(said(Phrase(MessageId::FileEndsInside, {Phrase(MessageId::PlaceEntity, {"8", "12"})})),
              "要素 8/12 の途中でファイルが終わっています");
    EXPECT_EQ(said(Phrase(MessageId::IsResultOf, {Phrase(MessageId::RunEntry, {"1", "a/x.jws"})})),
              "この変換で先に 1 番目のファイル（a/x.jws）から作った結果なので、変換し直しません");
    // Beside full-width punctuation: none.
    EXPECT_EQ(said(Phrase(MessageId::SameFileAs, {Phrase(MessageId::RunEntry, {"2", "b.jws"})})),
              "2 番目のファイル（b.jws）と同じファイルなので、もう一度は変換しません");
    EXPECT_EQ(said(Phrase(MessageId::IsKind, {MessageId::KindFifo})), "名前付きパイプ（FIFO）です");
    // A plain path keeps its spaces, even where it ends in Japanese.
    EXPECT_EQ(said(Phrase(MessageId::FolderNameIsKind, {"out/扉", MessageId::KindLink})),
              "フォルダの名前 out/扉 はシンボリックリンクです");
    // English is spaced as it is written.
    EXPECT_EQ(Text(Language::English, Phrase(MessageId::FileEndsInside, {MessageId::PlaceHeader})),
              "the file ends inside the header");
}

}  // namespace
}  // namespace morvane
