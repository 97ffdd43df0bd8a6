// The message catalogue: both languages for every message, with the same numbered places, and the
// places filled in order.
#include "common/messages.h"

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

}  // namespace
}  // namespace morvane
