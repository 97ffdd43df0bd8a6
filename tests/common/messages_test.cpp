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
              "D:\\out\\ がありません。元ファイルのフォルダに保存します。");
    EXPECT_EQ(Message(Language::English, MessageId::DesktopFolderMissing, {"/home/u/Desktop"}),
              "the desktop folder /home/u/Desktop does not exist");
    EXPECT_EQ(Message(Language::English, MessageId::DesktopFolderMissing), "the desktop folder {1} does not exist");
    // An argument that itself holds "{1}" is not filled again.
    EXPECT_EQ(Message(Language::English, MessageId::SavedFolderMissing, {"{1}"}),
              "the saved destination folder {1} does not exist");
}

// A reason made deep in a reader is said whole in either language, its plain parts as they are.
TEST(Messages, APhraseIsSaidWithItsPhrasesInTheLanguage) {
    const Phrase where(MessageId::PlaceEntityOfDefinition, {"3", "5", "2", "4"});
    const Phrase why(MessageId::FileEndsInside, {Phrase(MessageId::PlaceClassTagOf, {where})});
    EXPECT_EQ(Text(Language::English, why),
              "file ends inside the class tag of entity 3 of 5 of block definition 2 of 4");
    EXPECT_EQ(Text(Language::Japanese, why),
              "ブロック定義 2/4 の要素 3/5 のクラスタグ の途中でファイルが終わっています");
    EXPECT_EQ(Text(Language::Japanese, Phrase("{1} a/b.jws")), "{1} a/b.jws");
    // A status keeps the English words beside the phrase, and says the offset in either language.
    const IoStatus status = IoStatus::Failure(IoError::EndsEarly, "f.jws", 999, why);
    EXPECT_EQ(status.reason, Text(Language::English, why));
    EXPECT_EQ(status.Describe(), status.reason + " at offset 999");
    EXPECT_EQ(Text(Language::Japanese, status.Described()), Text(Language::Japanese, why) + "（オフセット 999）");
}

}  // namespace
}  // namespace morvane
