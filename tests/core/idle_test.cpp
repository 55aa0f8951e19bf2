// The idle limit on virtual time: which waits count, what starts the count again, and the line
// that says why the game ended, in each language.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "fixture.hpp"
#include "story/messages.hpp"

namespace {

using namespace std::chrono_literals;
using console::Console;
using console::Keyboard;
using console::Nanos;
using fixture::Rig;
using headless::type;

constexpr auto kLimit = 60s;
const std::string kNotice = "idle: the end";

// The last row with anything on it.
std::string last_row(const Rig& rig) {
    for (int n = console::kRows; n >= 1; --n)
        if (!rig.row(n).empty()) return rig.row(n);
    return {};
}

TEST(IdleLimit, EndsTheWaitForThePlayerAsTheBreakWouldOnceTheLimitIsWaited) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> schedule;
        std::function<void(Console&)> body;
        Nanos ends_at;
    };
    const Nanos pause_end = console::nth_tick_edge(Nanos{0}, console::ticks_for_seconds(3));
    const std::vector<Case> cases = {
        {"a line wait", [](Rig&) {}, [](Console& c) { c.read_line("COMMAND [A,X]"); }, kLimit},
        {"a key wait", [](Rig&) {},
         [](Console& c) { story::wait_for_key(c, 3, 15, 33, "<ENTER>"); }, kLimit},
        {"a key typed into the line starts the count again",
         [](Rig& r) { r.events.at(40s, [](Keyboard& kb) { type(kb, "A"); }); },
         [](Console& c) { c.read_line("COMMAND [A,X]"); }, 40s + kLimit},
        {"a line entered, then the next prompt counts from its key",
         [](Rig& r) { r.events.at(50s, [](Keyboard& kb) { type(kb, "A\r"); }); },
         [](Console& c) {
             c.read_line("P");
             c.read_line("P");
         },
         50s + kLimit},
        // The title's key, then the credits': the second wait counts from the first one's key.
        {"a key taken at a key wait starts the count again",
         [](Rig& r) { r.events.at(50s, [](Keyboard& kb) { type(kb, "x"); }); },
         [](Console& c) {
             story::wait_for_key(c, 3, 15, 33, "<ENTER>");
             story::wait_for_key(c, 3, 15, 30, "<ENTER>");
         },
         50s + kLimit},
        // Shift alone wakes the wait but is no key: neither the whole limit nor a new count.
        {"a press without a key at a line wait",
         [](Rig& r) { r.events.at(10s, [](Keyboard& kb) { kb.press(); }); },
         [](Console& c) { c.read_line("COMMAND [A,X]"); }, kLimit},
        {"a press without a key at a key wait",
         [](Rig& r) { r.events.at(10s, [](Keyboard& kb) { kb.press(); }); },
         [](Console& c) { story::wait_for_key(c, 3, 15, 33, "<ENTER>"); }, kLimit},
        // A pause is the game's time: the player is not idle while the game speaks.
        {"a pause before the prompt does not count", [](Rig&) {},
         [](Console& c) {
             c.delay_seconds(3);
             c.read_line("P");
         },
         pause_end + kLimit},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Rig rig;
        rig.console.set_idle_limit(kLimit, kNotice);
        test.schedule(rig);
        ASSERT_TRUE(rig.ends(test.body));
        EXPECT_EQ(rig.status, 0);
        EXPECT_EQ(rig.now(), test.ends_at);
        EXPECT_EQ(last_row(rig), kNotice);
        EXPECT_EQ(rig.row_colours(rig.cursor_row()).substr(0, 1), "7");
        EXPECT_TRUE(rig.keyboard.empty());
        EXPECT_TRUE(rig.display.last().cursor_visible);
    }
}

TEST(IdleLimit, AKeyThatComesAtTheLastMomentIsPlayed) {
    Rig rig;
    rig.console.set_idle_limit(kLimit, kNotice);
    rig.events.at(kLimit, [](Keyboard& kb) { type(kb, "B\r"); });
    EXPECT_EQ(rig.console.read_line("P"), "B");
}

TEST(IdleLimit, OffByDefaultAndAtZero) {
    for (const bool set_zero : {false, true}) {
        Rig rig;
        if (set_zero) rig.console.set_idle_limit(Nanos{0}, kNotice);
        rig.events.at(10h, [](Keyboard& kb) { type(kb, "A\r"); });
        EXPECT_EQ(rig.console.read_line("P"), "A");
        EXPECT_EQ(rig.now(), 10h);
    }
}

// The break and the end of input still end the game as they always did, without the line.
TEST(IdleLimit, TheBreakAndTheEndOfInputStayThemselves) {
    for (const bool by_break : {true, false}) {
        Rig rig;
        rig.console.set_idle_limit(kLimit, kNotice);
        rig.events.at(5s, [by_break](Keyboard& kb) {
            if (by_break)
                kb.request_break();
            else
                kb.close();
        });
        ASSERT_TRUE(rig.ends([](Console& c) { c.read_line("P"); }));
        EXPECT_EQ(rig.now(), 5s);
        EXPECT_EQ(last_row(rig), "P?");
    }
}

// From the title on, in each language: the notice the program shows, with the limit in it.
TEST(IdleLimit, TheWholeGameSaysWhyInItsLanguage) {
    struct Case {
        const char* code;
        std::chrono::seconds limit;
        const char* line;
    };
    for (const Case& test : {
             Case{"fi", 15min, "Mitään ei näppäilty 15 min aikana, joten peli päättyi."},
             Case{"en", 45s, "Nothing was typed for 45 s, so the game has ended."},
             Case{"en", 90s, "Nothing was typed for 90 s, so the game has ended."},
             Case{"en", 2h, "Nothing was typed for 2 h, so the game has ended."},
         }) {
        SCOPED_TRACE(test.line);
        const story::Language& language = *story::find_language(test.code);
        fixture::Game game;
        game.console.set_idle_limit(test.limit,
                                    story::idle_end_line(*language.messages, test.limit));
        game.run_with("", [&] { story::play(game.console, game.state, language); });
        EXPECT_EQ(last_row(game), test.line);
        // The title's pauses, then the key wait under the frame.
        EXPECT_GT(game.now(), Nanos{test.limit} + 4s);
        EXPECT_LT(game.now(), Nanos{test.limit} + 6s);
    }
}

}  // namespace
