// The glossary (docs/glossary.md) read as data: no message of the catalogue, in either language, and
// no line of the Japanese guide and manual pages uses a term that its "使わない語" or "Not" column
// replaces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/messages.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// The build must define this as a string. The tests read the documents from the source tree when
// they run, so the tree has to be there.
const fs::path kSource = MORVANE_SOURCE_DIR;

// A file that cannot be opened gives an empty string, not an error, so callers have to check for
// emptiness themselves.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The terms in backquotes in a table cell.
std::vector<std::string> QuotedTerms(std::string_view cell) {
    // Backquotes are taken in pairs: "`a`, `b`" gives a and b. A last backquote without a partner
    // ends the search.
    std::vector<std::string> terms;
    for (std::size_t open = cell.find('`'); open != std::string_view::npos; open = cell.find('`', open)) {
        const std::size_t close = cell.find('`', open + 1);
        if (close == std::string_view::npos) break;
        // An empty pair is dropped. This matters beyond tidiness, because Blank would never finish
        // on an empty term.
        if (close > open + 1) terms.emplace_back(cell.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return terms;
}

// Gives the text between neighbouring bars with its padding kept: "| a | b |" becomes " a " and "
// b ". Whatever follows the last bar is ignored.
std::vector<std::string> Cells(std::string_view row) {
    std::vector<std::string> cells;
    std::size_t start = row.find('|');
    while (start != std::string_view::npos) {
        const std::size_t end = row.find('|', start + 1);
        if (end == std::string_view::npos) break;
        cells.emplace_back(row.substr(start + 1, end - start - 1));
        start = end;
    }
    return cells;
}

// The used terms are here to mask text, not to be demanded of it: they are blanked before the
// replaced terms are looked for. The fixed texts do the same for whole phrases, whichever language
// is checked.
struct Glossary {
    // Per language section: the terms used and the terms they replace.
    struct Terms {
        std::vector<std::string> used;
        std::vector<std::string> replaced;
    };
    Terms japanese;
    Terms english;
    std::vector<std::string> fixedTexts;
};

// The tables of the glossary: a header row names the columns, and its section says the language.
Glossary ReadGlossary(const std::string& markdown) {
    Glossary glossary;
    enum class Section { None, Japanese, English, Fixed } section = Section::None;
    int useColumn = -1;
    int notColumn = -1;
    std::istringstream lines(markdown);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("## ")) {
            section = line.starts_with("## 日本語")         ? Section::Japanese
                      : line.starts_with("## English")      ? Section::English
                      : line.starts_with("## 決まった文字") ? Section::Fixed
                                                            : Section::None;
            // Forgetting the columns makes the next table row count as a header. A heading is the
            // only thing that does so; a further table under the same heading would be read with
            // the columns already found.
            useColumn = notColumn = -1;
            continue;
        }
        if (!line.starts_with("|") || line.starts_with("|---")) continue;
        const std::vector<std::string> cells = Cells(line);
        // A row that names no column of used terms leaves useColumn at -1, so the following row is
        // tried as the header.
        if (useColumn < 0) {  // the header row
            for (std::size_t i = 0; i < cells.size(); ++i) {
                // The English names are compared with their padding, since Cells keeps it; "|Use|"
                // would not match.
                if (cells[i].find("使う語") != std::string::npos || cells[i] == " Use ")
                    useColumn = static_cast<int>(i);
                if (cells[i].find("使わない語") != std::string::npos || cells[i] == " Not ")
                    notColumn = static_cast<int>(i);
                if (cells[i].find("文字") != std::string::npos && section == Section::Fixed)
                    useColumn = static_cast<int>(i);
            }
            continue;
        }
        // A column the header did not name (-1) or a row too short for it gives an empty cell, and
        // so no terms.
        const auto cell = [&cells](int i) {
            return i >= 0 && i < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(i)] : std::string();
        };
        if (section == Section::Fixed) {
            for (std::string& text : QuotedTerms(cell(useColumn))) glossary.fixedTexts.push_back(std::move(text));
            continue;
        }
        if (section == Section::None) continue;
        Glossary::Terms& terms = section == Section::Japanese ? glossary.japanese : glossary.english;
        for (std::string& term : QuotedTerms(cell(useColumn))) terms.used.push_back(std::move(term));
        for (std::string& term : QuotedTerms(cell(notColumn))) terms.replaced.push_back(std::move(term));
    }
    return glossary;
}

// Read and parsed on the first call, then shared by the tests.
const Glossary& TheGlossary() {
    static const Glossary glossary = ReadGlossary(ReadText(kSource / "docs" / "glossary.md"));
    return glossary;
}

// Leaves a marker byte instead of closing the gap, so the text on either side cannot join into a
// term that was never written: blanking "bc" in "abcd" gives "a\x01d", not "ad". The term must not
// be empty.
void Blank(std::string& text, std::string_view term) {
    for (std::size_t at = text.find(term); at != std::string::npos; at = text.find(term, at + 1))
        text.replace(at, term.size(), "\x01");
}

// A full-width character (kana, kanji, full-width forms) ends at text[end - 1].
bool JapaneseBefore(const std::string& text, std::size_t end) {
    // Such a character takes three bytes in UTF-8, so its lead byte is at end - 3. In "使い方:" the
    // colon is at 9 and text[6] is 0xE6, the lead byte of 方.
    if (end < 3) return false;
    const auto lead = static_cast<unsigned char>(text[end - 3]);
    return lead >= 0xE3 && lead <= 0xEF;  // U+3000 to U+FFFF
}

// The replaced terms the text uses, once each, in the glossary's order; and a half-width colon
// after a Japanese character.
std::vector<std::string> ReplacedTermsIn(std::string text, const Glossary::Terms& terms,
                                         const std::vector<std::string>& fixedTexts, bool japanese) {
    // Fixed texts go first: a used term blanked inside one would break it up, and the replaced
    // word it is allowed to hold would then be reported. The copy taken by value is what gets
    // changed.
    for (const std::string& fixed : fixedTexts) Blank(text, fixed);
    for (const std::string& used : terms.used) Blank(text, used);
    std::vector<std::string> found;
    for (const std::string& replaced : terms.replaced) {
        if (text.find(replaced) != std::string::npos) found.push_back(replaced);
    }
    if (japanese) {
        for (std::size_t at = text.find(':'); at != std::string::npos; at = text.find(':', at + 1)) {
            if (JapaneseBefore(text, at)) {
                // JapaneseBefore has made sure that at is 3 or more, so this takes the three-byte
                // character and its colon. One report per text is enough.
                found.push_back("「" + text.substr(at - 3, 4) + "」");
                break;
            }
        }
    }
    return found;
}

// An empty list gives an empty string, which the tests take to mean that nothing was found.
std::string Joined(const std::vector<std::string>& terms) {
    std::string joined;
    for (const std::string& term : terms) joined += (joined.empty() ? "" : ", ") + term;
    return joined;
}

// A manual page's text without the escapes that part words for groff.
std::string ManPageText(std::string text) {
    // These are removed outright so that a split word becomes whole again: "ファ\:イル" is searched as
    // "ファイル". After an erase the search resumes at the same place, where the following text has
    // moved up.
    for (const std::string_view escape : {"\\fB", "\\fI", "\\fP", "\\fR", "\\:", "\\c", "\\%", "\\&"}) {
        for (std::size_t at = text.find(escape); at != std::string::npos; at = text.find(escape, at))
            text.erase(at, escape.size());
    }
    // The backslash written as "\(rs" is restored last. Done earlier, "\(rsc" would turn into "\c"
    // and be erased as an escape. Searching on from at + 1 steps over the character just put in.
    for (const auto& [escape, plain] : {std::pair{"\\-", "-"}, std::pair{"\\~", " "}, std::pair{"\\(rs", "\\"}}) {
        for (std::size_t at = text.find(escape); at != std::string::npos; at = text.find(escape, at + 1))
            text.replace(at, std::string_view(escape).size(), plain);
    }
    return text;
}

// The parser finds the rows, and a replaced term is told apart from the term that contains it.
TEST(Glossary, ReplacedTermsAreFoundButNotInsideTheTermsUsed) {
    const Glossary& glossary = TheGlossary();
    // Guards the other tests too: if the file were unreadable or its headers not recognised, the
    // lists would be empty and every text would pass unchecked.
    ASSERT_GE(glossary.japanese.replaced.size(), 20u);
    ASSERT_GE(glossary.english.replaced.size(), 5u);
    ASSERT_FALSE(glossary.fixedTexts.empty());
    const auto found = [&glossary](const std::string& text) {
        return Joined(ReplacedTermsIn(text, glossary.japanese, glossary.fixedTexts, true));
    };
    EXPECT_EQ(found("ヘッダ の途中でファイルが終わっています"), "ヘッダ");
    // "ヘッダー" contains "ヘッダ", but is blanked as a whole before the search.
    EXPECT_EQ(found("ヘッダーの途中でファイルが終わっています"), "");
    EXPECT_EQ(found("--version 版を表示して終わります"), "版");
    EXPECT_EQ(found("DOS 版 Jw_cad の図形ファイルです"), "");
    EXPECT_EQ(found("使い方: morvane-cli"), "「方:」");
    // Neither colon counts: the first is full-width and has no ':' byte, the second follows a
    // half-width C.
    EXPECT_EQ(found("使い方：morvane-cli、C:\\out"), "");
    EXPECT_EQ(found("変換するファイルを指定して下さい"), "");  // the fixed status text
    EXPECT_EQ(found("ファイルを指定して下さい"), "下さい");
    EXPECT_EQ(Joined(ReplacedTermsIn("Directory does not exist", glossary.english, {}, false)), "Directory");
}

TEST(Glossary, NoMessageUsesATermTheGlossaryReplaces) {
    const Glossary& glossary = TheGlossary();
    // Relies on the ids running from 0 up to Count without gaps.
    for (std::size_t i = 0; i < static_cast<std::size_t>(MessageId::Count); ++i) {
        const auto id = static_cast<MessageId>(i);
        for (const Language language : {Language::Japanese, Language::English}) {
            const bool japanese = language == Language::Japanese;
            // Without arguments the numbered places stay in the text, so the wording of the
            // message itself is checked.
            const std::string text = Message(language, id);
            const std::string found = Joined(
                ReplacedTermsIn(text, japanese ? glossary.japanese : glossary.english, glossary.fixedTexts, japanese));
            EXPECT_TRUE(found.empty()) << "message " << i << " uses " << found << ": " << text;
        }
    }
}

TEST(Glossary, TheJapaneseGuideAndManualPagesUseNoTermTheGlossaryReplaces) {
    const Glossary& glossary = TheGlossary();
    std::vector<std::pair<fs::path, std::string>> documents{{"README.ja.md", ReadText(kSource / "README.ja.md")}};
    // Each entry of the folder is taken as a manual page, so a new page is covered without a
    // change here.
    for (const auto& page : fs::directory_iterator(kSource / "docs" / "man" / "ja"))
        documents.emplace_back(page.path().filename(), ManPageText(ReadText(page.path())));
    for (const auto& [name, text] : documents) {
        // Empty text means the document was not read; without this stop it would pass as having no
        // replaced terms.
        ASSERT_FALSE(text.empty()) << name;
        std::istringstream lines(text);
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            // ManPageText keeps line breaks, so this is also the line number in the page's source.
            ++number;
            const std::string found = Joined(ReplacedTermsIn(line, glossary.japanese, glossary.fixedTexts, true));
            EXPECT_TRUE(found.empty()) << name.string() << ":" << number << " uses " << found << ": " << line;
        }
    }
}

}  // namespace
}  // namespace morvane
