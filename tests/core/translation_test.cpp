// The translations against the game's own Finnish: every text keeps the layout rules, both
// languages play the same game (scene for scene, letter for letter), and the same keys give
// screens of the same shape, row for row and colour for colour.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.hpp"
#include "fixture.hpp"
#include "goldens/goldens.hpp"
#include "story/languages.hpp"
#include "walkthrough.hpp"

namespace {

using engine::SceneId;

std::string utf8(std::string_view cp437) {
    return console::cp437_to_utf8(cp437);
}

// Every rule that `texts` breaks, against the Finnish, as "key line: rule".
std::vector<std::string> faults(const story::Texts& texts) {
    std::vector<std::string> found;
    auto report = [&](const story::TextKey& key, std::string_view rule) {
        found.push_back(std::string(key.name) + " " + std::to_string(key.line) + ": " +
                        std::string(rule));
    };
    story::check_layout(texts, report);
    story::check_translation(story::kFinnish, texts, report);
    return found;
}

TEST(Translation, EveryLanguageKeepsEveryLayoutRuleOfTheFinnish) {
    ASSERT_GE(story::languages().size(), 2u);
    EXPECT_EQ(story::languages().front().code, "fi");
    for (const story::Language& language : story::languages()) {
        SCOPED_TRACE(std::string(language.code));
        EXPECT_EQ(faults(*language.texts), std::vector<std::string>{});
    }
}

// Each rule catches its fault, and names the text: a copy of the English with one fault in it.
TEST(Translation, AFaultyTranslationIsCaughtAndTheTextNamed) {
    struct Case {
        const char* fault;
        std::function<void(story::Texts&)> make;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a line of 75",
         [](story::Texts& t) {
             t.hotel.babble[0] = std::string_view(
                 "....................................."
                 "......................................");
         },
         "hotel.babble 0: at most 74 characters"},
        {"a letter out of order",
         [](story::Texts& t) { t.home_town.kiosk.options[1] = "C) To your street"; },
         "home_town.kiosk 1: an option line begins with its letter, a parenthesis and a blank"},
        {"no blank after the letter", [](story::Texts& t) { t.quit = "X)Quit"; },
         "quit 0: an option line begins with its letter, a parenthesis and a blank"},
        {"a blank line filled", [](story::Texts& t) { t.hotel.lesson[4] = "Ahem."; },
         "hotel.lesson 4: a blank line stays blank"},
        {"a line left out", [](story::Texts& t) { t.flight.poo[2] = ""; },
         "flight.poo 2: a blank line stays blank"},
        {"the name's label one short",
         [](story::Texts& t) { t.hotel.known_as = t.hotel.known_as.substr(1); },
         "hotel.known_as 0: 44 characters, so that a name of 36 stays on its row"},
        {"the warning one long",
         [](story::Texts& t) {
             t.home_town.warning =
                 "CAPS LOCK ON! Only CAPITAL letters work!                        (Freeware)";
         },
         "home_town.warning 0: 73 characters, the freeware note at the end"},
        {"a title too wide for its frame",
         [](story::Texts& t) { t.title.title = "Harkimus and the Brassiere!"; },
         "title.title 0: the title fits inside its frame"},
        {"a sign's colon out of line",
         [](story::Texts& t) { t.desert.signpost.header[4] = "Back: Don't bother."; },
         "desert.signpost 4: the sign's colons line up"},
        {"a summary label one short",
         [](story::Texts& t) { t.desert.model_label = "Model year  : "; },
         "desert.type_label 0: the summary's labels are 15 characters and end in a colon and a "
         "blank"},
        {"a credit's names one column early",
         [](story::Texts& t) { t.title.credits[2] = "Story:      Pekka Pölkky"; },
         "title.credits 2: the names start at column 14, after a blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        story::Texts texts = story::kEnglish;
        c.make(texts);
        EXPECT_EQ(faults(texts), std::vector<std::string>{c.expected});
    }
}

const story::Language& english() {
    return *story::find_language("en");
}

void expect_same_response(const engine::Response& a, const engine::Response& b) {
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.lines.size(), b.lines.size());
    EXPECT_EQ(a.blank_before, b.blank_before);
    EXPECT_EQ(a.pause_seconds, b.pause_seconds);
}

void expect_same_test(const std::optional<engine::FlagTest>& a,
                      const std::optional<engine::FlagTest>& b) {
    ASSERT_EQ(a.has_value(), b.has_value());
    if (!a) return;
    EXPECT_EQ(a->flag, b->flag);
    EXPECT_EQ(a->fallback, b->fallback);
    expect_same_response(a->refusal, b->refusal);
}

// Everything of a scene but its wording; a flag takes the same value, a camel text its own.
TEST(Translation, EveryLanguageHasTheSameScenesOptionsTestsAndSteps) {
    const engine::Story& finnish = story::the_story();
    const engine::Story& other = story::the_story(english());
    ASSERT_NE(&finnish, &other);
    ASSERT_EQ(finnish.scenes().size(), other.scenes().size());
    for (std::size_t i = 0; i < finnish.scenes().size(); ++i) {
        const engine::Scene& a = finnish.scenes()[i];
        const engine::Scene& b = other.scenes()[i];
        SCOPED_TRACE(utf8(a.header[0]) + " / " + utf8(b.header[0]));
        EXPECT_EQ(a.id, b.id);
        expect_same_test(a.entry_check, b.entry_check);
        EXPECT_EQ(a.clears_screen, b.clears_screen);
        EXPECT_EQ(a.header_colour, b.header_colour);
        EXPECT_EQ(a.header.size(), b.header.size());
        ASSERT_EQ(a.header_field.has_value(), b.header_field.has_value());
        if (a.header_field) {
            EXPECT_EQ(a.header_field->line, b.header_field->line);
        }
        EXPECT_EQ(a.blank_after_header, b.blank_after_header);
        EXPECT_EQ(a.redraw, b.redraw);
        EXPECT_EQ(engine::command_prompt(a), engine::command_prompt(b));
        ASSERT_EQ(a.options.size(), b.options.size());
        for (std::size_t o = 0; o < a.options.size(); ++o) {
            const engine::Option& x = a.options[o];
            const engine::Option& y = b.options[o];
            SCOPED_TRACE(utf8(y.line));
            EXPECT_EQ(x.line.substr(0, 3), y.line.substr(0, 3));
            EXPECT_EQ(x.next, y.next);
            expect_same_test(x.condition, y.condition);
            ASSERT_EQ(x.change.has_value(), y.change.has_value());
            if (x.change) {
                EXPECT_EQ(x.change->field, y.change->field);
                if (x.change->value == "1") {
                    EXPECT_EQ(y.change->value, "1");
                }
            }
            ASSERT_EQ(x.response.has_value(), y.response.has_value());
            if (x.response) expect_same_response(*x.response, *y.response);
        }
    }
    ASSERT_EQ(finnish.steps().size(), other.steps().size());
    for (std::size_t i = 0; i < finnish.steps().size(); ++i)
        EXPECT_EQ(finnish.steps()[i].id, other.steps()[i].id);
}

// The English screens that the browser tests look for too, played in-process from the title.
TEST(Translation, TheEnglishGameShowsTheGoldenScreens) {
    // The whole path, then the move at the signpost, which ends the game at once.
    const std::string to_the_end = walkthrough::keys() + "A\r";
    const struct {
        std::string typed;
        std::string_view golden;
    } cases[] = {
        {"", goldens::title_en},
        {"x", goldens::credits_en},
        {"xy", goldens::briefing_en},
        {"xy" + to_the_end, goldens::signpost_en},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        fixture::Game g;
        g.run_with(c.typed, [&] { story::play(g.console, g.state, english()); });
        EXPECT_EQ(g.text(), c.golden);
    }
}

// The shape of a screen: for each row, whether it is empty and the colours its cells show,
// as a run of distinct colours ("3", "2", "73" for a prompt and a typed answer in another).
std::vector<std::string> shape(const fixture::Game& g) {
    std::vector<std::string> rows;
    for (int n = 1; n <= 25; ++n) {
        std::string colours;
        for (char c : g.row_colours(n))
            if (c != ' ' && (colours.empty() || colours.back() != c)) colours += c;
        rows.push_back(colours);
    }
    return rows;
}

// Keys that go everywhere, a command at a time: every scene, every refusal, every response,
// both free texts, the redraws that clear, to the signpost; and a quit through the exit
// credits. After every step both languages show a screen of the same shape, with the cursor in
// the same place, and end alike.
TEST(Translation, TheSameKeysGiveScreensOfTheSameShapeAtEveryStep) {
    const std::vector<std::string> withdraw_five = {"A\r", "A\r", "A\r", "A\r", "A\r",
                                                    "A\r", "A\r", "A\r", "A\r", "A\r"};
    std::vector<std::string> everywhere = {
        "x",   "y",   "a\r", "A\r",                       // title, credits, home
        "Q\r", "A\r", "A\r", "B\r",                       // yard, garage, street
        "B\r", "A\r", "B\r", "C\r", "A\r", "C\r", "B\r",  // no money, no ticket
        "A\r",                                            // bank
    };
    everywhere.insert(everywhere.end(), withdraw_five.begin(), withdraw_five.end());
    for (const char* step : {
             "B\r", "B\r", "A\r", "C\r", "B\r", "C\r",     "A\r",
             "C\r",                                                    // kiosk, ticket, board
             "B\r", "A\r", "B\r", "C\r", "D\r",                        // the toilet
             "A\r", "A\r", "B\r", "A\r", "D\r", "Kossu\r",             // drinks
             "A\r", "B\r", "A\r", "B\r",                               // passed out
             "B\r", "A\r", "A\r", "D\r", "A\r", "C\r",     "B\r",      // no currency, madman
             "C\r", "B\r", "B\r", "A\r", "C\r", "A\r",     "Kalle\r",  // no language, room
             "A\r", "B\r", "B\r", "Q\r", "B\r", "A\r",     "B\r",      // lesson, camels
             "Q\r", "A\r", "B\r", "A\r", "B\r", "A\r",     "B\r",
             "A\r",                // summary, gear, rests
             "A\r", "D\r", "C\r",  // signpost
         })
        everywhere.push_back(step);
    const std::vector<std::string> quitting = {"x", "y", "A\r", "B\r", "A\r", "X\r", " "};

    for (const auto& steps : {everywhere, quitting}) {
        std::string typed;
        bool ended = false;
        for (const std::string& step : steps) {
            typed += step;
            SCOPED_TRACE(typed);
            fixture::Game finnish, other;
            finnish.play(typed);
            other.run_with(typed, [&] { story::play(other.console, other.state, english()); });
            ASSERT_EQ(shape(finnish), shape(other));
            EXPECT_EQ(finnish.cursor_row(), other.cursor_row());
            EXPECT_EQ(finnish.ended_by_game, other.ended_by_game);
            ended = other.ended_by_game;
        }
        EXPECT_TRUE(ended) << "the keys end the game";
    }
}

}  // namespace
