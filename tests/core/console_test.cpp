// The console operations as the game uses them: line input with echo and editing, key polling,
// pauses on the virtual timer, the break key, the end of input, and the error stop.
#include <gtest/gtest.h>

#include "console/cp437.hpp"
#include "fixture.hpp"

namespace console {
namespace {

using fixture::Rig;
using headless::type;
using namespace std::chrono_literals;

// Drives a Console with queued keys and a virtual clock, then checks the returned text, the cells
// on the screen and the time that has passed. Keys are queued before the call, or handed over by
// on_idle or a timed event while the console waits, so nothing depends on real time. A break stays
// pending on the keyboard until a print, a line read, or a poll with a key queued turns it into
// ProgramEnd; a pause just returns early and leaves it for them. The last groups cover breaks that
// come from outside the keyboard, argument ranges, colour arithmetic and the normal end of a
// program.
constexpr KeyEvent kEnter = KeyEvent::character(13);
constexpr KeyEvent kBackspace = KeyEvent::character(8);
constexpr KeyEvent kEsc = KeyEvent::character(27);
constexpr KeyEvent kLeft = KeyEvent::special(extended::kLeft);

// The echo shows the raw keys, while the result is parsed: leading blanks are skipped and the
// comma ends the field, so the row holds all five typed characters but only "B" comes back.
TEST(ReadLine, EchoesThePromptQuestionMarkAndKeysInTheCurrentColourAndReturnsTheFirstField) {
    Rig rig;
    rig.console.set_color(2);
    type(rig.keyboard, "  B,C\r");
    EXPECT_EQ(rig.console.read_line("Mitä viinaa saisi olla "_cp437), "B");
    EXPECT_EQ(rig.row(1), "Mitä viinaa saisi olla ?   B,C");
    EXPECT_EQ(rig.frame().cells[0][0].colour.foreground, 2);
    // The prompt takes 23 cells and "? " two more, so the five keys fill indices 25 to 29. Index
    // 28 is the comma, which proves that the echo has the colour as well as the prompt.
    EXPECT_EQ(rig.frame().cells[0][28].colour.foreground, 2);
    EXPECT_EQ(rig.console.screen().row(), 2);  // Enter ends the line
    EXPECT_FALSE(rig.frame().cursor_visible);
}

TEST(ReadLine, ShowsTheCursorOnlyWhileWaiting) {
    Rig rig;
    bool seen_visible = false;
    // The handler runs once no key is left to read, so it sees the frame shown during the wait. It
    // must push Enter itself, or the line would never be completed.
    rig.events.on_idle = [&](Keyboard& kb, console::Awaited) {
        seen_visible = rig.display.last().cursor_visible;
        kb.push(kEnter);
        return true;
    };
    rig.console.read_line("COMMAND [A,X]");
    EXPECT_TRUE(seen_visible);
    EXPECT_FALSE(rig.display.last().cursor_visible);
}

TEST(ReadLine, BackspaceLeftAndEscEditButNeverEraseThePrompt) {
    Rig rig;
    // The first two keys meet an empty line and must not touch "P? ". Then "XY" loses Y to
    // Backspace and X to Left, "AB" goes with the first Esc, the second Esc finds nothing to
    // erase, and only "C" remains.
    type(rig.keyboard, "\b");
    rig.keyboard.push(kLeft);
    type(rig.keyboard, "XY\b");
    rig.keyboard.push(kLeft);
    type(rig.keyboard, "AB");
    rig.keyboard.push(kEsc);
    rig.keyboard.push(kEsc);
    type(rig.keyboard, "C\r");
    EXPECT_EQ(rig.console.read_line("P"), "C");
    EXPECT_EQ(rig.row(1), "P? C");
}

TEST(ReadLine, KeysWithoutCharacterAndControlCodesAreStoredAndShownAsGlyphs) {
    Rig rig;
    // Right has no character and is stored as a single zero byte, unlike Left, which edits. It
    // shows as a blank cell, hence the two spaces after the question mark in the row below.
    rig.keyboard.push(KeyEvent::special(extended::kRight));
    type(rig.keyboard, "A");
    rig.keyboard.push(KeyEvent::character(9));
    rig.keyboard.push(KeyEvent::character(3));
    rig.keyboard.push(KeyEvent::character(10));
    rig.keyboard.push(kEnter);
    // The explicit length is needed because the text begins with a zero byte, where a plain string
    // literal would stop.
    EXPECT_EQ(rig.console.read_line(""), std::string("\0A\t\x03\n", 5));
    EXPECT_EQ(rig.row(1), "?  A○♥◙");
}

TEST(ReadLine, StopsAt255CharactersButStillEdits) {
    Rig rig;
    // Of the 300 keys 255 are kept. Backspace makes it 254, the first "z" fills the line again and
    // the second is dropped.
    type(rig.keyboard, std::string(300, 'k'));
    rig.keyboard.push(kBackspace);
    type(rig.keyboard, "zz\r");
    const std::string line = rig.console.read_line("");
    EXPECT_EQ(line, std::string(254, 'k') + "z");
    // 2 + 255 cells: three full rows and 17 cells of a fourth; the 256th key left no trace.
    EXPECT_EQ(rig.row(4), std::string(16, 'k') + "z");
}

// A paste far past the line's end: the rest goes at once, up to the first key that still edits
// the line, which edits it as ever.
TEST(ReadLine, PastAFullLineOnlyTheKeysThatEditItCount) {
    struct Case {
        const char* name;
        KeyEvent key;
        std::string line;
    } cases[] = {
        {"Backspace", kBackspace, std::string(254, 'k') + "z"},
        {"Left", KeyEvent::special(extended::kLeft), std::string(254, 'k') + "z"},
        {"Esc", kEsc, "zzyy"},
        {"Enter", kEnter, std::string(255, 'k')},
    };
    for (const Case& c : cases) {
        Rig rig;
        type(rig.keyboard, std::string(3000, 'k'));
        // On a line with room this key would be stored as a zero byte. Here it must vanish with
        // the surplus characters and not count as an edit.
        rig.keyboard.push(KeyEvent::special(extended::kF1));
        type(rig.keyboard, std::string(1000, 'k'));
        rig.keyboard.push(c.key);
        type(rig.keyboard, "zz");
        // After Esc the line is empty, so all of "zzyy" fits. After Backspace or Left there is
        // room for one "z" only, and after Enter the read is already over, so the extra keys would
        // show nothing there.
        if (c.key == kEsc) type(rig.keyboard, "yy");
        rig.keyboard.push(kEnter);
        EXPECT_EQ(rig.console.read_line(""), c.line) << c.name;
    }
}

TEST(ReadLine, EscErasesAcrossTheRowBoundaryBackToTheQuestionMark) {
    Rig rig;
    // The prompt with "? " takes 15 cells, so 65 of the 90 letters end row 1 and 25 go on to row
    // 2. Esc must clear both parts and return to column 16 of row 1.
    type(rig.keyboard, std::string(90, 'w'));
    rig.keyboard.push(kEsc);
    bool checked = false;
    rig.events.on_idle = [&](Keyboard& kb, console::Awaited) {
        // The screen is checked at the first wait only, when the letters and Esc have been handled
        // but Enter has not.
        if (!checked) {
            checked = true;
            EXPECT_EQ(rig.row(1), "COMMAND [A,X]?");
            EXPECT_EQ(rig.row(2), "");
            EXPECT_EQ(rig.console.screen().row(), 1);
            EXPECT_EQ(rig.console.screen().column(), 16);
        }
        kb.push(kEnter);
        return true;
    };
    EXPECT_EQ(rig.console.read_line("COMMAND [A,X]"), "");
    EXPECT_TRUE(checked);
}

TEST(ReadLine, EchoIntoTheLastCellWaitsToScroll) {
    // The prompt and echo end exactly at (25, 80): no scroll until the next key.
    auto fill_to_last_cell = [](Rig& rig) {
        // The empty prompt still prints "? ", so two cells and 78 letters fill the 80 columns of
        // the bottom row exactly.
        rig.console.move_cursor(25, 1);
        type(rig.keyboard, std::string(78, 'e'));
    };
    {
        Rig typed;
        fill_to_last_cell(typed);
        typed.events.on_idle = [&](Keyboard& kb, console::Awaited) {
            EXPECT_EQ(typed.frame().scroll_count, 0u);
            EXPECT_TRUE(typed.console.screen().wrap_pending());
            EXPECT_EQ(typed.frame().cursor_column, 1);  // shown at (25, 1)
            // "f" carries out the pending wrap, which is the first scroll, and Enter makes the
            // second. The long line therefore ends on row 23 and "f" on row 24.
            type(kb, "f\r");
            typed.events.on_idle = nullptr;
            return true;
        };
        typed.console.read_line("");
        EXPECT_EQ(typed.row(23), "? " + std::string(78, 'e'));
        EXPECT_EQ(typed.row(24), "f");
        EXPECT_EQ(typed.frame().scroll_count, 2u);
    }
    {
        Rig erased;
        fill_to_last_cell(erased);
        // Erasing the last letter also cancels the pending wrap, which leaves 77 letters and no
        // scroll of its own.
        erased.keyboard.push(kBackspace);
        erased.keyboard.push(kEnter);
        erased.console.read_line("");
        EXPECT_EQ(erased.frame().scroll_count, 1u);  // only Enter's new line
        EXPECT_EQ(erased.row(24), "? " + std::string(77, 'e'));
    }
    {
        Rig entered;
        fill_to_last_cell(entered);
        // With the wrap still pending, Enter first completes it and then starts its own new line.
        entered.keyboard.push(kEnter);
        entered.console.read_line("");
        EXPECT_EQ(entered.frame().scroll_count, 2u);  // Enter scrolls twice
        EXPECT_EQ(entered.row(23), "? " + std::string(78, 'e'));
        EXPECT_EQ(entered.row(24), "");
    }
}

TEST(ReadLine, ABreakEndsTheProgramAtOnceLeavingTheTypedText) {
    Rig rig;
    type(rig.keyboard, "AB");
    rig.events.on_idle = [](Keyboard& kb, console::Awaited) {
        // The break is requested before "Q" is queued, and "Q" must still be neither echoed nor
        // left behind for a later read.
        kb.request_break();
        kb.push(KeyEvent::character('Q'));
        return true;
    };
    EXPECT_TRUE(rig.ends([](Console& c) { c.read_line("COMMAND [A,X]"); }));
    EXPECT_EQ(rig.status, 0);
    EXPECT_EQ(rig.row(1), "COMMAND [A,X]? AB");
    EXPECT_TRUE(rig.keyboard.empty());  // the break empties the queue
    EXPECT_FALSE(rig.keyboard.break_requested());
    EXPECT_TRUE(rig.display.last().cursor_visible);
}

TEST(ReadLine, EndOfInputEndsTheProgramOnceTheTypedAheadKeysAreUsed) {
    Rig rig;
    type(rig.keyboard, "A\r");
    // Closing the input does not discard what is queued: the first read still gets its "A" and
    // Enter, and the second finds nothing and ends the program with status 0.
    rig.keyboard.close();
    EXPECT_EQ(rig.console.read_line("P"), "A");
    EXPECT_TRUE(rig.ends([](Console& c) { c.read_line("P"); }));
    EXPECT_EQ(rig.status, 0);
}

TEST(PollKey, ReturnsNothingACharacterOrZeroAndTheExtendedCode) {
    Rig rig;
    EXPECT_EQ(rig.console.poll_key(), "");
    rig.keyboard.push(KeyEvent::special(extended::kUp));
    type(rig.keyboard, "A");
    // An extended key comes back as two characters, a zero and its code, so the expected text
    // needs an explicit length.
    EXPECT_EQ(rig.console.poll_key(), std::string("\0H", 2));
    EXPECT_EQ(rig.console.poll_key(), "A");
    EXPECT_EQ(rig.console.poll_key(), "");
}

TEST(PollKey, HonoursABreakOnlyWhenAKeyIsQueued) {
    Rig rig;
    // With an empty queue the poll returns "" and the break stays pending. The same poll ends the
    // program as soon as a key is there.
    rig.keyboard.request_break();
    EXPECT_EQ(rig.console.poll_key(), "");
    type(rig.keyboard, "A");
    EXPECT_TRUE(rig.ends([](Console& c) { c.poll_key(); }));
}

TEST(PrintText, HonoursABreakBeforePrinting) {
    Rig rig;
    // Moves the cursor off row 1 so that the later move back is a real one. Any text printed
    // despite the break would then appear on row 1, where the test looks.
    rig.console.print_newline();
    rig.keyboard.request_break();
    rig.console.move_cursor(1, 1);  // other operations do not look at it
    EXPECT_TRUE(rig.ends([](Console& c) { c.print_text("never"); }));
    EXPECT_EQ(rig.row(1), "");
}

// Pauses, measured on the virtual clock from an arbitrary phase of the free-running timer.
TEST(DelaySeconds, LastsBetweenNMinusOneAndNTicks) {
    // One timer tick is 65536 counts of a 1193180 Hz clock, about 54.93 ms, which gives about 18.2
    // ticks a second.
    const double period_ms = 65536.0 / 1193180.0 * 1000.0;
    for (long long seconds : {1LL, 3LL}) {
        // Seconds become whole ticks, rounded to the nearest: 18.2 gives 18 for one second and
        // 54.6 gives 55 for three.
        const long long ticks = seconds == 1 ? 18 : 55;
        // The phase is how far into a tick the pause starts. At 0 the first tick is a whole period
        // away, at 54 ms it is less than a millisecond away.
        for (Nanos phase : {Nanos(0), Nanos(1), Nanos(20ms), Nanos(54ms)}) {
            Rig rig;
            rig.events.advance(phase);
            const auto start = rig.events.now();
            rig.console.delay_seconds(seconds);
            const double ms =
                std::chrono::duration<double, std::milli>(rig.events.now() - start).count();
            // The first tick may be cut short by up to one period, so one second lasts from about
            // 933.7 to 988.7 ms. The small margin absorbs rounding to whole nanoseconds.
            EXPECT_GT(ms, (ticks - 1) * period_ms - 1e-3)
                << seconds << "s at phase " << phase.count();
            EXPECT_LE(ms, ticks * period_ms + 1e-3) << seconds << "s at phase " << phase.count();
        }
    }
}

TEST(DelaySeconds, AKeyEndsThePauseAtOnceAndStaysQueued) {
    Rig rig;
    rig.events.at(300ms, [](Keyboard& kb) { kb.push(KeyEvent::character('k')); });
    rig.console.delay_seconds(3);
    EXPECT_EQ(rig.events.now(), 300ms);
    EXPECT_EQ(rig.console.poll_key(), "k");
}

TEST(DelaySeconds, KeysPressedBeforeThePauseDoNotShortenIt) {
    Rig rig;
    type(rig.keyboard, "x");
    rig.console.delay_seconds(1);
    // One second lasts at least 17 whole ticks, about 933 ms, so passing 900 ms means that the
    // pause was not cut short.
    EXPECT_GT(rig.events.now(), 900ms);
}

TEST(DelaySeconds, KeysWaitingToBeReadWhenThePauseStartsDoNotShortenItEither) {
    // On a terminal, keys typed while the game was drawing are still unread when a pause
    // begins; the pause takes them in before it forgets that keys were pressed.
    Rig rig;
    rig.events.advance(5ms);
    // The event is set for 2 ms when the clock is already at 5 ms, so it is overdue and its keys
    // arrive only when the pause first waits. All five must stay queued.
    rig.events.at(2ms, [](Keyboard& kb) { type(kb, "early"); });
    rig.console.delay_seconds(1);
    EXPECT_GT(rig.events.now(), 900ms);
    EXPECT_EQ(rig.keyboard.size(), 5u);
}

TEST(DelaySeconds, ZeroWaitsForAKeyWithoutLimit) {
    Rig rig;
    rig.events.at(std::chrono::hours(5), [](Keyboard& kb) { kb.push(KeyEvent::character(' ')); });
    rig.console.delay_seconds(0);
    EXPECT_EQ(rig.events.now(), std::chrono::hours(5));
}

TEST(DelaySeconds, ABreakRequestedJustBeforeThePauseEndsItAtOnce) {
    Rig rig;
    // A pause does not end the program for a break; it returns without moving the clock.
    rig.keyboard.request_break();
    rig.console.delay_seconds(3);
    EXPECT_EQ(rig.events.now(), Nanos(0));
}

TEST(DelaySeconds, ABreakEndsThePauseAndTheNextPrintEndsTheProgram) {
    Rig rig;
    rig.events.at(100ms, [](Keyboard& kb) { kb.request_break(); });
    rig.console.delay_seconds(3);
    EXPECT_EQ(rig.events.now(), 100ms);
    EXPECT_TRUE(rig.ends([](Console& c) { c.print_text("x"); }));
}

TEST(DelaySeconds, TheEndOfInputEndsItAtOnceLikeTheBreakItStandsFor) {
    Rig rig;
    // Unlike a key press, a closed input stays closed, so later pauses have nothing to wait for.
    rig.events.at(200ms, [](Keyboard& kb) { kb.close(); });
    rig.console.delay_seconds(3);
    EXPECT_EQ(rig.events.now(), 200ms);
    rig.console.delay_seconds(1);  // and every pause after it
    EXPECT_EQ(rig.events.now(), 200ms);
}

TEST(DelaySeconds, AKeyWhosePressWasCountedBeforeThePauseDoesNotEndIt) {
    // A front end that holds a key a while (a lone Esc, to tell it from a sequence) counts its
    // press when it came and queues it later without counting it again.
    Rig rig;
    // enqueue adds the key without counting a press, whereas push does both. The pause watches for
    // presses, so this key arrives in the middle of it and changes nothing.
    rig.events.at(30ms, [](Keyboard& kb) { kb.enqueue(kEsc); });
    rig.console.delay_seconds(1);
    EXPECT_GT(rig.events.now(), 900ms);
    EXPECT_EQ(rig.console.poll_key(), "\x1b");
}

// A front end whose breaks come from outside the key input (signals): the break is taken at
// every honour point, however many keys wait ahead of it, and the keys it still holds go too.
struct OutsideBreakEvents final : EventSource {
    headless::VirtualEvents inner;
    bool signalled = false;
    int discarded = 0;
    Nanos now() override { return inner.now(); }
    void wait(Keyboard& keyboard, console::Awaited what, std::optional<Nanos> deadline) override {
        // The signal reaches the keyboard only here, so the console has to call wait at each
        // honour point even when keys are already queued.
        if (signalled) keyboard.request_break();
        inner.wait(keyboard, what, deadline);
    }
    void discard_pending() override { ++discarded; }
};

TEST(OutsideBreak, IsHonouredAtOnceBehindKeysTypedAhead) {
    const std::vector<std::function<void(Console&)>> honour_points = {
        [](Console& c) { c.print_text("x"); },
        [](Console& c) { c.read_line("COMMAND [A,X]"); },
        [](Console& c) { c.poll_key(); },
    };
    for (std::size_t i = 0; i < honour_points.size(); ++i) {
        Keyboard keyboard;
        OutsideBreakEvents events;
        headless::RecordingDisplay display;
        Console console(keyboard, events, display);
        // The queued lines could satisfy a read or a poll without any waiting. That is the case in
        // which an outside break could be overlooked.
        for (int line = 0; line < 3000; ++line) type(keyboard, "Z\r");
        events.signalled = true;
        bool ended = false;
        try {
            honour_points[i](console);
        } catch (const ProgramEnd& end) {
            ended = true;
            EXPECT_EQ(end.status, 0);
        }
        EXPECT_TRUE(ended) << "honour point " << i;
        EXPECT_TRUE(keyboard.empty()) << "honour point " << i;  // the break empties the queue
        // Emptying the keyboard's queue is not enough: the event source may hold keys of its own,
        // and it must be told exactly once to drop them.
        EXPECT_EQ(events.discarded, 1) << "honour point " << i;
    }
}

TEST(OutsideBreak, EndsAPauseAtOnce) {
    Keyboard keyboard;
    OutsideBreakEvents events;
    headless::RecordingDisplay display;
    Console console(keyboard, events, display);
    // The flag is set while the clock runs, so the next wait turns it into a break. The pause must
    // end there with the time still at 100 ms.
    events.inner.at(100ms, [&](Keyboard&) { events.signalled = true; });
    console.delay_seconds(3);
    EXPECT_EQ(events.now(), 100ms);
}

// Out-of-range arguments stop the program with error 5 and a line saying so.
TEST(ErrorStop, OutOfRangeArgumentsStopWithErrorFive) {
    // Most values lie one step outside a limit: rows 1 to 25, columns 1 to 80, foreground 0 to 31,
    // background 0 to 15. The last two calls are a number of seconds too large and a negative one.
    const std::vector<std::function<void(Console&)>> calls = {
        [](Console& c) { c.move_cursor(0, 1); },   [](Console& c) { c.move_cursor(26, 1); },
        [](Console& c) { c.move_cursor(1, 0); },   [](Console& c) { c.move_cursor(1, 81); },
        [](Console& c) { c.move_cursor(-3, -3); }, [](Console& c) { c.set_color(32); },
        [](Console& c) { c.set_color(-1); },       [](Console& c) { c.set_color(7, 16); },
        [](Console& c) { c.set_color(7, -1); },    [](Console& c) { c.delay_seconds(86401); },
        [](Console& c) { c.delay_seconds(-1); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        Rig rig;
        // Unusual colours and a cursor in mid-row make the effects visible: the error line must
        // start on a new row in grey on black, and the refused call must not have moved the
        // cursor.
        rig.console.set_color(4, 3);
        rig.console.move_cursor(5, 10);
        rig.console.print_text("before");
        EXPECT_TRUE(rig.ends(calls[i])) << "call " << i;
        EXPECT_EQ(rig.status, 0);
        EXPECT_EQ(rig.row(6), "Error 5 at pgm-ctr: 4") << "call " << i;
        EXPECT_EQ(rig.frame().cells[5][0].colour, (Colour{7, 0, false}));
        EXPECT_EQ(rig.row(5), "         before");  // the cursor stayed where it was
        EXPECT_TRUE(rig.display.last().cursor_visible);
    }
}

TEST(SetColor, ModuloAndBlinkRules) {
    struct Case {
        long fg, bg;
        Colour want;
    };
    // A foreground of 16 or more blinks and is taken modulo 16, and the background is taken modulo
    // 8: 31 on 15 gives blinking 15 on 7, and 9 gives 1.
    for (const Case& c : {Case{16, -1, {0, 7, true}}, Case{7, 9, {7, 1, false}},
                          Case{31, 15, {15, 7, true}}, Case{3, -1, {3, 7, false}}}) {
        Rig rig;
        // Sets a known background of 7, so that the one-argument calls can show that they keep it.
        rig.console.set_color(4, 7);
        // A negative background is only this table's mark for the one-argument call. Passed on, it
        // would stop the program with error 5.
        if (c.bg < 0)
            rig.console.set_color(c.fg);
        else
            rig.console.set_color(c.fg, c.bg);
        EXPECT_EQ(rig.console.screen().colour(), c.want) << c.fg << "," << c.bg;
    }
}

TEST(EndProgram, LeavesTheScreenAndShowsTheCursor) {
    Rig rig;
    rig.console.print_text("last words");
    EXPECT_TRUE(rig.ends([](Console& c) { c.end_program(); }));
    EXPECT_EQ(rig.row(1), "last words");
    EXPECT_TRUE(rig.display.last().cursor_visible);
    // The ten characters leave the cursor at column 11, so ending the program prints nothing more
    // and does not move it.
    EXPECT_EQ(rig.display.last().cursor_column, 11);
}

}  // namespace
}  // namespace console
