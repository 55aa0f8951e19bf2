// Built with the stand-in list of languages (stand_in/story/languages.hpp), which adds a third,
// "xx", to Finnish and English: a language is its tables, and the command line and both helps
// follow the list with nothing else changed.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/options.hpp"
#include "story/language.hpp"
#include "story/messages.hpp"
#include "terminal/size_notice.hpp"

namespace {

// `text` with every run of blanks and line ends as one blank: --help's words wherever its lines
// are broken.
std::string flat(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank || !out.ends_with(' ')) out += blank ? ' ' : c;
    }
    return out;
}

const story::Language& language(std::string_view code) {
    const story::Language* found = story::find_language(code);
    if (!found) throw std::invalid_argument(std::string(code));
    return *found;
}

TEST(StandInLanguage, IsInTheListAndTakenByLang) {
    ASSERT_EQ(story::languages().size(), 3u);
    EXPECT_EQ(story::language_codes(), "fi, en, xx");
    const app::ParseResult result = app::parse_options(std::vector<std::string_view>{"--lang=xx"});
    EXPECT_FALSE(result.error.has_value());
    EXPECT_EQ(result.options.language, "xx");
    // And an unknown code's error names it among the others, in each language.
    const app::ParseResult wrong =
        app::parse_options(std::vector<std::string_view>{"--lang", "de"});
    ASSERT_TRUE(wrong.error.has_value());
    EXPECT_EQ(app::error_message(*wrong.error, language("en")),
              "option --lang takes one of fi, en, xx");
    EXPECT_NE(app::error_message(*wrong.error, language("fi")).find("fi, en, xx"),
              std::string::npos);
}

TEST(StandInLanguage, EveryHelpListsItAndItsHelpIsItsOwn) {
    EXPECT_NE(flat(app::usage_text(language("fi")))
                  .find("fi (suomi, oletus), en (English) tai xx (Stand-in)"),
              std::string::npos);
    EXPECT_NE(flat(app::usage_text(language("en")))
                  .find("fi (suomi, the default), en (English) or xx (Stand-in)"),
              std::string::npos);
    const std::string own = flat(app::usage_text(language("xx")));
    EXPECT_TRUE(own.starts_with("Stand-in usage: harkimus [OPTION]...")) << own;
    EXPECT_NE(own.find("the stand-in's language list: fi (suomi, stand-in default), en (English) "
                       "or else xx (Stand-in)"),
              std::string::npos)
        << own;
}

TEST(StandInLanguage, TheSizeNoticeSpeaksItToo) {
    const std::vector<std::string> lines = terminal::size_notice_lines({200, 24}, &language("xx"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().substr(0, 11), "Please make");
    // The three languages' blocks, two empty lines between them.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), ""), 2);
}

}  // namespace
