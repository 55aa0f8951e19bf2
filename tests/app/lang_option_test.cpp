// --lang: the codes of the story's languages, and nothing else.
#include <gtest/gtest.h>

#include <string_view>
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
    for (const auto& arguments : std::vector<std::vector<std::string_view>>{
             {"--lang"}, {"--lang="}, {"--lang", "EN"}, {"--lang", "sv"}, {"--lang", "en "}}) {
        SCOPED_TRACE(arguments.back());
        EXPECT_EQ(parse(arguments).error, "option --lang takes one of fi, en");
    }
    // A missing code does not take the next option for one.
    EXPECT_EQ(parse({"--lang", "--plain"}).error, "option --lang takes one of fi, en");
}

TEST(LangOption, HelpNamesIt) {
    EXPECT_NE(usage_text(*story::find_language("en")).find("--lang CODE"), std::string::npos);
}

}  // namespace
}  // namespace app
