// The notice shown while the terminal is too small: the fullest wording that fits, both
// languages whole and saying how to quit, wrapped to any width, cut only where nothing fits.
#include "terminal/size_notice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/cp437.hpp"

namespace terminal {
namespace {

using namespace console::literals;

// A code page 437 text as a string. (Going through a function keeps clang 14 from crashing on
// std::string built straight from a _cp437 literal with a non-ASCII letter.)
std::string text(std::string_view cp437) {
    return std::string(cp437);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        if (!line.empty()) all += (all.empty() ? "" : " ") + line;
    return all;
}

// The three wordings, Finnish then English, each run together.
std::vector<std::string> wordings(TerminalSize size) {
    const std::string now = std::to_string(size.columns) + "x" + std::to_string(size.rows);
    return {
        text("Suurenna pääteikkuna vähintään 80x24 merkin kokoiseksi (nyt"_cp437) + "\xFF" + now +
            "). Peli jatkuu, kun ikkuna on tarpeeksi suuri. Lopeta painamalla Ctrl-\\ tai "
            "Ctrl-4. Please make the terminal window at least 80x24 characters (now\xFF" +
            now +
            "). The game carries on once the terminal is large enough. To quit, press Ctrl-\\ "
            "or Ctrl-4.",
        "Ikkuna on liian pieni (" + now + "), tarvitaan 80x24. Lopeta: Ctrl-\\ tai Ctrl-4. " +
            "The terminal window is too small (" + now + "); 80x24 is needed. Quit: Ctrl-\\ or " +
            "Ctrl-4.",
        "Tarvitaan 80x24. Lopeta: Ctrl-4 Needs 80x24. Quit: Ctrl-\\",
    };
}

TEST(SizeNotice, FullWordingEachSentenceOnItsOwnLineWithAnEmptyLineBetween) {
    const std::vector<std::string> want = {
        text("Suurenna pääteikkuna vähintään 80x24 merkin kokoiseksi (nyt\u00A079x25)."_cp437),
        "Peli jatkuu, kun ikkuna on tarpeeksi suuri.",
        "Lopeta painamalla Ctrl-\\ tai Ctrl-4.",
        "",
        "Please make the terminal window at least 80x24 characters (now\xFF"
        "79x25).",
        "The game carries on once the terminal is large enough.",
        "To quit, press Ctrl-\\ or Ctrl-4.",
    };
    EXPECT_EQ(size_notice_lines({79, 25}), want);
}

// The run's language comes first, so that an English player does not read past the Finnish;
// the lines are the same ones, only the blocks change places.
TEST(SizeNotice, TheRunsLanguageFirst) {
    const story::Language* english = story::find_language("en");
    EXPECT_EQ(size_notice_lines({20, 5}, english),
              (std::vector<std::string>{"Needs 80x24.", "Quit: Ctrl-\\", "", "Tarvitaan 80x24.",
                                        "Lopeta: Ctrl-4"}));
    for (const TerminalSize size :
         {TerminalSize{79, 25}, TerminalSize{40, 12}, TerminalSize{30, 8}}) {
        SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
        const std::vector<std::string> finnish_first = size_notice_lines(size);
        EXPECT_EQ(size_notice_lines(size, story::find_language("fi")), finnish_first);
        // Finnish, an empty line, English: turned round, English, an empty line, Finnish.
        const auto gap = std::find(finnish_first.begin(), finnish_first.end(), "");
        ASSERT_NE(gap, finnish_first.end());
        std::vector<std::string> want(gap + 1, finnish_first.end());
        want.emplace_back();
        want.insert(want.end(), finnish_first.begin(), gap);
        EXPECT_EQ(size_notice_lines(size, english), want);
    }
    EXPECT_NE(size_notice({70, 20}, {}, english).find("Please make"), std::string::npos);
    EXPECT_LT(size_notice({70, 20}, {}, english).find("Please make"),
              size_notice({70, 20}, {}, english).find("Suurenna"));
}

TEST(SizeNotice, SmallTerminalsGetShorterWordingsWithBothLanguagesWhole) {
    EXPECT_EQ(size_notice_lines({20, 5}),
              (std::vector<std::string>{"Tarvitaan 80x24.", "Lopeta: Ctrl-4", "", "Needs 80x24.",
                                        "Quit: Ctrl-\\"}));
    const std::vector<std::string> medium = size_notice_lines({20, 10});
    EXPECT_EQ(joined(medium), wordings({20, 10})[1]);
}

// At every size each line fits, and wherever some wording fits at all, one of them is there
// whole: both languages, every word uncut, the way to quit included.
TEST(SizeNotice, EveryWordingFitsWholeOrNotAtAll) {
    for (int width = 1; width <= 200; ++width) {
        for (int height = 1; height <= 30; ++height) {
            const TerminalSize size{width, height};
            const std::vector<std::string> lines = size_notice_lines(size);
            const std::string what = std::to_string(width) + "x" + std::to_string(height);
            ASSERT_LE(lines.size(), static_cast<std::size_t>(height)) << what;
            for (const std::string& line : lines)
                ASSERT_LE(line.size(), static_cast<std::size_t>(width)) << what << ": " << line;
            if (width >= 16 && height >= 4) {
                const std::vector<std::string> all = wordings(size);
                EXPECT_NE(std::find(all.begin(), all.end(), joined(lines)), all.end())
                    << what << ": " << joined(lines);
            }
        }
    }
    // The fullest wording wherever it fits, run together where only the height is short.
    EXPECT_EQ(joined(size_notice_lines({200, 3})), wordings({200, 3})[0]);
    EXPECT_EQ(joined(size_notice_lines({79, 23})), wordings({79, 23})[0]);
}

TEST(SizeNotice, BytesAreInTheTerminalsCharset) {
    const std::string utf8 = size_notice({70, 20});
    EXPECT_NE(utf8.find("p\xC3\xA4\xC3\xA4teikkuna"), std::string::npos);
    const std::string latin1 = size_notice({70, 20}, os::Charset::named("ISO-8859-1").value());
    EXPECT_NE(latin1.find("p\xE4\xE4teikkuna"), std::string::npos);
    EXPECT_EQ(latin1.find('\xC3'), std::string::npos);
}

TEST(WrapWords, BreaksAtBlanksAndCutsWordsLongerThanALine) {
    EXPECT_EQ(wrap_words("yksi kaksi kolme", 10),
              (std::vector<std::string>{"yksi kaksi", "kolme"}));
    EXPECT_EQ(wrap_words("ääääääääää"_cp437, 4),
              (std::vector<std::string>{text("ääää"_cp437), text("ääää"_cp437), text("ää"_cp437)}));
    EXPECT_EQ(wrap_words("  ", 5), std::vector<std::string>{});
    EXPECT_EQ(wrap_words("anything", 0), std::vector<std::string>{});
}

}  // namespace
}  // namespace terminal
