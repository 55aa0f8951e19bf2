// The program's own words: every language's table says each thing, with the same places for
// values, and the help's blocks fit a terminal.
#include "story/messages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "story/language.hpp"

namespace story {
namespace {

// Counts the "{}" places. Each search resumes two characters on, past the pair just found, so
// "{}{}" is found at 0 and 2 and gives 2. The inner parentheses matter: without them `at` would
// take the result of the comparison, not the position.
std::size_t holes(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find("{}", at)) != std::string_view::npos; at += 2) ++n;
    return n;
}

TEST(Messages, EveryLanguageSaysEachThingWithTheSameValues) {
    // Pointers to members let one loop read the same field from every language's table, with the
    // name only there for the failure trace. A field is checked by that loop only if it has a row
    // here.
    const std::pair<const char*, std::string_view Messages::*> fields[] = {
        {"usage", &Messages::usage},
        {"about", &Messages::about},
        {"options_heading", &Messages::options_heading},
        {"keys", &Messages::keys},
        {"typed_past_end", &Messages::typed_past_end},
        {"exit_status", &Messages::exit_status},
        {"manual", &Messages::manual},
        {"bug_report", &Messages::bug_report},
        {"home_page", &Messages::home_page},
        {"copyright", &Messages::copyright},
        {"story_copyright", &Messages::story_copyright},
        {"licence", &Messages::licence},
        {"unknown_option", &Messages::unknown_option},
        {"unexpected_word", &Messages::unexpected_word},
        {"takes_no_value", &Messages::takes_no_value},
        {"takes_value", &Messages::takes_value},
        {"one_of", &Messages::one_of},
        {"unknown_charset", &Messages::unknown_charset},
        {"cannot_write", &Messages::cannot_write},
        {"unexpected_error", &Messages::unexpected_error},
        {"not_a_terminal", &Messages::not_a_terminal},
        {"end_note", &Messages::end_note},
    };
    // The default language is also among those looped over. Its hole counts then match themselves,
    // but the checks for emptiness, width and line ends still test it.
    const Messages& reference = *default_language().messages;
    for (const Language& language : languages()) {
        const Messages& words = *language.messages;
        for (const auto& [name, field] : fields) {
            SCOPED_TRACE(std::string(language.code) + " " + name);
            EXPECT_FALSE((words.*field).empty());
            // `fill` hands out values in turn, so a translation with a hole too few would drop a
            // value, and one with a hole too many would show a bare "{}".
            EXPECT_EQ(holes(words.*field), holes(reference.*field));
            // The help's blocks are lines of a terminal's width; single lines have no line end.
            std::size_t start = 0;
            // Measures from the character after one line end up to the next, the line end itself
            // not counted. The width is in chars, so a letter that takes two bytes counts as two.
            for (std::size_t end; (end = (words.*field).find('\n', start)) != std::string::npos;
                 start = end + 1)
                EXPECT_LE(end - start, 79u);
            EXPECT_FALSE((words.*field).ends_with('\n'));
        }
        for (std::size_t w = 0; w < words.size_notice.size(); ++w) {
            SCOPED_TRACE(std::string(language.code) + " size notice " + std::to_string(w));
            for (std::size_t s = 0; s < words.size_notice[w].size(); ++s) {
                // Unlike the fields above, an entry here may be empty, but then it must be empty
                // in every language.
                EXPECT_EQ(words.size_notice[w][s].empty(), reference.size_notice[w][s].empty());
                EXPECT_EQ(holes(words.size_notice[w][s]), holes(reference.size_notice[w][s]));
            }
        }
    }
}

// Holes are filled from left to right, and a value left over is ignored without an error.
TEST(Messages, FillPutsTheValuesInTurn) {
    EXPECT_EQ(fill("option {} takes {}", {"--lang", "fi"}), "option --lang takes fi");
    EXPECT_EQ(fill("no value", {"x"}), "no value");
    EXPECT_EQ(fill("{}{}", {"a", "b"}), "ab");
    // A value is not read for holes of its own, and a hole without a value stays.
    EXPECT_EQ(fill("{} and {}", {"{}"}), "{} and {}");
    // With no values at all the text comes back unchanged.
    EXPECT_EQ(fill("{}", {}), "{}");
}

}  // namespace
}  // namespace story
