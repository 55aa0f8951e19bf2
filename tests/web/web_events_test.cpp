// The browser's event source on a scripted page: pauses on the page's clock, held while the tab
// is hidden; keys, presses, pastes and the break handed over while the game waits; keys typed
// before a pause that do not shorten it.
#include "web/web_events.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "scripted_page.hpp"
#include "story/story.hpp"
#include "support/headless.hpp"
#include "web/web_display.hpp"

namespace {

using namespace std::chrono_literals;
using namespace web::modifier;
using console::literals::operator""_cp437;
using web_test::ScriptedPage;

struct WebRig {
    console::Keyboard keyboard;
    ScriptedPage page;
    web::WebEvents events{keyboard, page};
    web::WebDisplay display{page};
    console::Console console{keyboard, events, display};

    void type(console::Nanos when, const std::string& key, const std::string& code = "",
              unsigned modifiers = 0) {
        page.at(when, [=, this] { events.key({key, code, modifiers}); });
    }
    void paste(console::Nanos when, std::string text) {
        page.at(when, [this, text = std::move(text)] {
            events.paste_begin();
            events.paste(text);
            events.paste_end();
        });
    }
    bool ends(const std::function<void()>& body) {
        try {
            body();
        } catch (const console::ProgramEnd&) {
            return true;
        }
        return false;
    }
    std::string row(int n) {
        std::string text = headless::screen_text(console.screen().frame());
        std::size_t start = 0;
        for (int i = 1; i < n; ++i) start = text.find('\n', start) + 1;
        return text.substr(start, text.find('\n', start) - start);
    }
};

TEST(WebEvents, APauseRunsOnThePagesClockInOneSleep) {
    WebRig rig;
    rig.page.time = 5s;
    rig.console.delay_seconds(1);
    // 18 ticks of the 18.2 Hz timer, the first cut short by the timer's phase.
    EXPECT_GE(rig.page.time, 5s + 900ms);
    EXPECT_LE(rig.page.time, 6s);
    // One turn of the event loop for keys typed before the pause, then one sleep to its end.
    ASSERT_EQ(rig.page.sleeps.size(), 2u);
    EXPECT_EQ(rig.page.sleeps[0], 0ns);
    EXPECT_EQ(rig.page.sleeps[1], rig.page.time - 5s);
}

TEST(WebEvents, AHiddenTabHoldsTheGameSoThatAPauseNeitherStretchesNorVanishes) {
    WebRig rig;
    rig.page.at(300ms, [&] { rig.events.set_hidden(true); });
    rig.page.at(10s, [&] { rig.events.set_hidden(false); });
    rig.console.delay_seconds(1);
    // The page's clock went on for the 9.7 s the tab was hidden; the game's did not.
    EXPECT_GE(rig.page.time, 10s + 600ms);
    EXPECT_LE(rig.page.time, 10s + 700ms);
    EXPECT_GE(rig.events.now(), 900ms);
    EXPECT_LE(rig.events.now(), 1s);
    // While hidden the game slept without a timeout: nothing woke it for nothing.
    EXPECT_NE(std::find(rig.page.sleeps.begin(), rig.page.sleeps.end(), std::nullopt),
              rig.page.sleeps.end());
}

TEST(WebEvents, AKeyOrAModifierAloneEndsAPauseAndOnlyTheKeyIsQueued) {
    for (const char* key : {"x", "Shift"}) {
        SCOPED_TRACE(key);
        WebRig rig;
        rig.type(200ms, key, "", std::string(key) == "Shift" ? kShift : 0);
        rig.console.delay_seconds(3);
        EXPECT_EQ(rig.page.time, 200ms);
        EXPECT_EQ(rig.console.poll_key(), std::string(key) == "x" ? "x" : "");
    }
}

TEST(WebEvents, KeysTypedBeforeAPauseDoNotShortenIt) {
    WebRig rig;
    // Typed while the game was busy: the browser hands them over at the pause's first turn of
    // the event loop.
    rig.type(0ms, "a");
    rig.type(0ms, "Shift", "ShiftLeft", kShift);
    rig.console.delay_seconds(1);
    EXPECT_GE(rig.page.time, 900ms);
    EXPECT_EQ(rig.console.poll_key(), "a");
}

TEST(WebEvents, ALineIsTypedEditedAndEnteredFromTheBrowsersKeys) {
    WebRig rig;
    int t = 0;
    auto next = [&] { return console::Nanos(std::chrono::milliseconds(++t)); };
    for (const char* key : {"ä", "ö", "X"}) rig.type(next(), key);
    rig.type(next(), "Escape", "Escape");
    for (const char* key : {"Å", "b", "c"}) rig.type(next(), key);
    rig.type(next(), "Backspace", "Backspace");
    rig.type(next(), "ArrowLeft", "ArrowLeft");
    rig.type(next(), "Shift", "ShiftLeft", kShift);  // wakes the wait, types nothing
    rig.type(next(), "Enter", "Enter");
    EXPECT_EQ(rig.console.read_line("Nimi"), "Å"_cp437);
    EXPECT_EQ(rig.row(1), "Nimi? Å");
}

TEST(WebEvents, PastedTextTypesItsLinesButCannotEditOrBreak) {
    WebRig rig;
    // Esc, Backspace and Ctrl-\ in a paste do nothing; each line end is Enter; an ESC in the
    // text cannot end the paste early and turn the rest into keys.
    rig.paste(1ms,
              "A\x1b\b\x1c"
              "B\r\nC\x1b[201~\x1b[D\nD");
    EXPECT_EQ(rig.console.read_line("1"), "AB");
    EXPECT_EQ(rig.console.read_line("2"), "C[201~[D");
    // The last line has no end: it waits for the Enter typed after the paste.
    rig.type(2ms, "Enter", "Enter");
    EXPECT_EQ(rig.console.read_line("3"), "D");
}

TEST(WebEvents, AHugePasteFillsTheTypeAheadQueueAndStopsThere) {
    WebRig rig;
    const std::string piece(10000, 'k');
    int pieces = 0;
    rig.page.at(1ms, [&] {
        bool more = rig.events.paste_begin();
        while (more && pieces < 100) {
            more = rig.events.paste(piece);
            ++pieces;
        }
        rig.events.paste_end();
        rig.events.key({"Enter", "Enter", 0});  // dropped: the queue is full
    });
    rig.type(2ms, "Pause", "Pause", kCtrl);
    EXPECT_TRUE(rig.ends([&] {
        for (;;) rig.console.read_line("?");
    }));
    EXPECT_EQ(pieces, 1);
    // The line held its 255 characters; the rest of the queue was dropped by the break.
    EXPECT_EQ(rig.keyboard.size(), 0u);
    EXPECT_EQ(rig.row(1), "?? " + std::string(77, 'k'));
    EXPECT_EQ(rig.row(4), std::string(18, 'k'));
}

TEST(WebEvents, TheBreakKeyEndsAKeyWaitAPauseAndALine) {
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        WebRig rig;
        rig.page.at(10ms, [&] { rig.events.break_key(); });
        EXPECT_TRUE(rig.ends([&] {
            if (which == 0) {
                story::wait_for_key(rig.console, 2, 15, 30, "Läimi <ENTeR>"_cp437);
            } else if (which == 1) {
                rig.console.delay_seconds(5);
                rig.console.print_text("after");
            } else {
                rig.console.read_line("?");
            }
        }));
        EXPECT_EQ(rig.page.time, 10ms);
        EXPECT_TRUE(rig.page.shown.cursor_visible);  // the end shows the cursor
    }
}

TEST(WebDisplay, PacksCellsAsTheVgasTextMemory) {
    console::Frame frame;
    frame.cells[0][0] = {0x84, {14, 1, false}};
    frame.cells[24][79] = {0xDB, {4, 7, true}};
    frame.cursor_row = 25;
    frame.cursor_column = 80;
    frame.cursor_visible = true;
    const web::PackedFrame packed = web::pack(frame);
    EXPECT_EQ(packed.cells[0], 0x1E84);
    EXPECT_EQ(packed.cells[1], 0x0720);  // a blank in light grey on black
    EXPECT_EQ(packed.cells[1999], 0xF4DB);
    EXPECT_EQ(packed.cursor_row, 25);
    EXPECT_EQ(packed.cursor_column, 80);
    EXPECT_TRUE(packed.cursor_visible);
}

}  // namespace
