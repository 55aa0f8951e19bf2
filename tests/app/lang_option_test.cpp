// --lang: the codes of the story's languages, and nothing else.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/options.hpp"
#include "app/parsed.hpp"

namespace app {
namespace {

using test_support::parse;
using test_support::Parsed;

TEST(LangOption, TakesTheCodeOfEveryLanguageInBothForms) {
    EXPECT_EQ(parse({}).options.language, std::nullopt);
    EXPECT_EQ(parse({"--lang", "en"}).options.language, "en");
    EXPECT_EQ(parse({"--lang=fi"}).options.language, "fi");
    const Parsed with_plain = parse({"--plain", "--lang", "en", "--colors", "16"});
    EXPECT_EQ(with_plain.error, "");
    EXPECT_EQ(with_plain.options.language, "en");
    EXPECT_TRUE(with_plain.options.plain);
}

TEST(LangOption, AnythingElseIsAnErrorThatNamesTheCodes) {
    // A missing code, an empty one, the wrong case, an unlisted language and a trailing blank: the
    // code has to match exactly.
    for (const auto& arguments : std::vector<std::vector<std::string_view>>{
             {"--lang"}, {"--lang="}, {"--lang", "EN"}, {"--lang", "sv"}, {"--lang", "en "}}) {
        // Names the failing case by its last argument, which for a lone --lang is the option
        // itself.
        SCOPED_TRACE(arguments.back());
        EXPECT_EQ(parse(arguments).error, "option --lang takes one of fi, en");
    }
    // A missing code does not take the next option for one.
    EXPECT_EQ(parse({"--lang", "--plain"}).error, "option --lang takes one of fi, en");
}

// The error that stops the parsing is said in the language asked for after it, too.
TEST(LangOption, AnErrorBeforeItStillGetsItsLanguage) {
    const std::pair<std::vector<std::string_view>, std::optional<std::string>> cases[] = {
        {{"--bogus", "--lang", "en"}, "en"},
        {{"--plain=yes", "--colors", "256", "--lang=en"}, "en"},
        {{"extra", "--lang", "fi"}, "fi"},
        {{"--colors", "many", "--lang", "en"}, "en"},
        // Only a code the game speaks, and never after "--", where no option is.
        {{"--bogus", "--lang", "sv"}, std::nullopt},
        {{"--bogus", "--lang"}, std::nullopt},
        {{"--bogus", "--", "--lang", "en"}, std::nullopt},
    };
    for (const auto& [arguments, want] : cases) {
        const ParseResult result = parse_options(arguments);
        EXPECT_TRUE(result.error.has_value()) << arguments.front();
        EXPECT_EQ(result.options.language, want) << arguments.front();
    }
}

TEST(LangOption, HelpNamesIt) {
    EXPECT_NE(usage_text(*story::find_language("en")).find("--lang CODE"), std::string::npos);
}

}  // namespace
}  // namespace app
