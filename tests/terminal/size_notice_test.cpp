// The notice shown while the terminal is too small: wrapped to any width, cut to any height.
#include "terminal/size_notice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace terminal {
namespace {

std::size_t columns(const std::string& s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

TEST(SizeNotice, BothLanguagesWithAnEmptyLineBetweenWhereThereIsRoom) {
    const std::vector<std::string> want = {
        "Harkimus tarvitsee vähintään 80×25 merkin päätteen (nyt 79×25).",
        "Peli odottaa siihen asti.",
        "",
        "Please make the terminal at least 80x25 (now 79x25).",
        "The game waits until then.",
    };
    EXPECT_EQ(size_notice_lines({79, 25}), want);
}

TEST(SizeNotice, FitsEveryWidthAndHeight) {
    for (int width = 1; width <= 80; ++width) {
        for (int height : {1, 2, 5, 12, 24}) {
            const auto lines = size_notice_lines({width, height});
            EXPECT_LE(lines.size(), static_cast<std::size_t>(height)) << width << "x" << height;
            for (const std::string& line : lines)
                EXPECT_LE(columns(line), static_cast<std::size_t>(width))
                    << width << "x" << height << ": " << line;
        }
    }
}

TEST(WrapWords, BreaksAtBlanksAndCutsWordsLongerThanALine) {
    EXPECT_EQ(wrap_words("yksi kaksi kolme", 10),
              (std::vector<std::string>{"yksi kaksi", "kolme"}));
    EXPECT_EQ(wrap_words("äääääääää", 4), (std::vector<std::string>{"ääää", "ääää", "ä"}));
    EXPECT_EQ(wrap_words("  ", 5), std::vector<std::string>{});
    EXPECT_EQ(wrap_words("anything", 0), std::vector<std::string>{});
}

}  // namespace
}  // namespace terminal
