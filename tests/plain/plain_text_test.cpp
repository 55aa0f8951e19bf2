// The plain renderer on the real console's transcript: placed screens, clears, key-wait hints,
// prompts and what is typed after them, written out as text.
#include "plain/plain_text.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "fixture.hpp"

namespace plain {
namespace {

using console::Console;
using console::literals::operator""_cp437;

// Joins the headless console to a plain renderer listening as its transcript. The member text
// hides the rig's text() function here, so r.text in the cases means the renderer, not the screen
// read back.
struct PlainRig : fixture::Rig {
    os::Charset charset;
    // Declared after charset on purpose: members are built in declaration order, and text is built
    // from charset.
    PlainText text;
    explicit PlainRig(bool echo_lines) : text(charset, echo_lines) {
        // The console gets a pointer into this object, so a copy of the rig would still write to
        // the first one's text.
        console.set_transcript(&text);
    }
};

// Row and column count from 1, so column 5 gives four leading blanks in the expected text.
void place(Console& c, int row, int column, std::string_view text) {
    c.move_cursor(row, column);
    c.print_text(text);
    c.print_newline();
}
void line(Console& c, std::string_view text) {
    c.print_text(text);
    c.print_newline();
}
// A key wait as the title screens make it: the hint printed again on every pass until a key
// comes, which it does while the console waits.
void key_wait(fixture::Rig& rig, int row, int column, std::string_view hint) {
    // Runs when the console waits with no key to hand. The keyboard must be empty when key_wait
    // starts, or the first poll takes a key already there and the hint is printed once instead of
    // twice.
    rig.events.on_idle = [](console::Keyboard& kb, console::Awaited) {
        headless::type(kb, "\r");
        return true;
    };
    for (;;) {
        place(rig.console, row, column, hint);
        // The first pass finds no key and waits, which types Enter; the second prints the hint
        // again and leaves here with that Enter.
        if (!rig.console.poll_key().empty()) break;
        rig.console.wait_for_input();
    }
    // Taken off again so that a later wait in the same case is not given an Enter it never asked
    // for.
    rig.events.on_idle = nullptr;
}

// Each case drives a console of its own, and everything the renderer wrote, gathered in pending(),
// is compared as one string.
TEST(PlainText, WhatTheGameDoesAsText) {
    struct Case {
        const char* name;
        bool echo_lines;  // input is not a terminal
        std::function<void(PlainRig&)> play;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"placed rows from top to bottom, blanks cut, empty rows kept to one", true,
         [](PlainRig& r) {
             r.console.clear_screen();
             place(r.console, 3, 5, "abc   ");
             place(r.console, 1, 1, "top");
             place(r.console, 7, 2, "x");
             // "abc" fills columns 5 to 7 and "d" lands on 10, so the two blanks between them stay
             // while those at the row's end go.
             place(r.console, 3, 10, "d");  // a row written twice goes out once, as it stands
             r.console.delay_seconds(1);
         },
         "top\n\n    abc  d\n\n x\n"},
        {"a placed screen goes out in parts as it is built, pause by pause", true,
         [](PlainRig& r) {
             r.console.clear_screen();
             place(r.console, 10, 33, " BANNER ");
             r.console.delay_seconds(1);
             // pending() gives the text itself, not a copy, so a mark put in here shows what had
             // gone out by this pause.
             r.text.pending() += "|";  // where the first pause stood
             place(r.console, 11, 32, "  1998  ");
             r.console.delay_seconds(1);
             r.text.pending() += "|";
             // Rows 12 and 13 are empty, and their one empty line comes after the second mark: it
             // goes out with the row below it.
             place(r.console, 14, 33, "PRESENTS");
             r.console.delay_seconds(3);
         },
         std::string(33, ' ') + "BANNER\n|" + std::string(33, ' ') + "1998\n|\n" +
             std::string(32, ' ') + "PRESENTS\n"},
        {"a key wait's hint appears once, not once a pass", true,
         [](PlainRig& r) {
             // Row 1 is empty, yet no empty line comes before the first text.
             place(r.console, 2, 1, "Title");
             key_wait(r, 15, 30, "Press <ENTER>");
         },
         "Title\n\n" + std::string(29, ' ') + "Press <ENTER>\n"},
        {"a placed row that changes after it went out goes out again", true,
         [](PlainRig& r) {
             place(r.console, 2, 1, "one");
             place(r.console, 4, 1, "two");
             r.console.delay_seconds(1);
             // Row 4 has not changed, so "two" is not repeated.
             place(r.console, 2, 1, "ONE");
             r.console.delay_seconds(1);
         },
         "one\n\ntwo\nONE\n"},
        {"a cleared screen is one empty line, and a clear before anything writes none", true,
         [](PlainRig& r) {
             r.console.clear_screen();
             line(r.console, "first");
             r.console.clear_screen();
             r.console.clear_screen();
             r.console.print_newline();  // the screen's own empty first row is the same line
             line(r.console, "second");
         },
         "first\n\nsecond\n"},
        {"a clear ends a line in progress", true,
         [](PlainRig& r) {
             r.console.print_text("half");
             r.console.clear_screen();
             line(r.console, "next");
         },
         "half\n\nnext\n"},
        {"printed lines go out as printed, their ending blanks cut", true,
         [](PlainRig& r) {
             line(r.console, "A) Pihalle   ");
             r.console.print_text("Nimi: ");  // a label and what follows it on one line
             r.console.print_text("Kalle");
             r.console.print_newline();
             // This line of blanks and the newline after it are two empty lines in a row, which
             // come out as one.
             line(r.console, "   ");  // a line of blanks is an empty line
             r.console.print_newline();
             line(r.console, "end");
         },
         "A) Pihalle\nNimi: Kalle\n\nend\n"},
        {"the prompt goes out with its \"? \", the line read after it", true,
         [](PlainRig& r) {
             // The backspace takes back the x, and the transcript shows the finished "BA", not the
             // keys on the way to it.
             headless::type(r.keyboard, "Bx\bA\r");
             EXPECT_EQ(r.console.read_line("COMMAND [A,X]"), "BA");
             headless::type(r.keyboard, "\r");
             EXPECT_EQ(r.console.read_line("Nimesi "_cp437), "");
             line(r.console, "after");
         },
         "COMMAND [A,X]? BA\nNimesi ? \nafter\n"},
        {"input that is a terminal shows the line itself: nothing is added", false,
         [](PlainRig& r) {
             headless::type(r.keyboard, "A\r");
             EXPECT_EQ(r.console.read_line("COMMAND [A,X]"), "A");
             // The line end after the prompt in the expected text comes from this call; neither
             // the typed A nor its Enter adds anything.
             r.console.print_newline();
             line(r.console, "after");
         },
         "COMMAND [A,X]? \nafter\n"},
        {"the line that ends a key wait stands under its hint", true,
         [](PlainRig& r) {
             place(r.console, 15, 30, "Hint");
             EXPECT_EQ(r.console.poll_key(), "");
             r.text.key_wait_line("typed");
             headless::type(r.keyboard, "\r");
             // The hint printed again after the line was told must not come out a second time
             // below it.
             place(r.console, 15, 30, "Hint");
             EXPECT_EQ(r.console.poll_key(), "\r");
             r.console.clear_screen();
             // After a clear the same hint in the same place is new text and goes out again.
             place(r.console, 15, 30, "Hint");
             EXPECT_EQ(r.console.poll_key(), "");
             r.text.key_wait_line("");  // Enter alone: its empty line is the clear's too
             headless::type(r.keyboard, "\r");
             EXPECT_EQ(r.console.poll_key(), "\r");
             r.console.clear_screen();
             line(r.console, "next");
         },
         std::string(29, ' ') + "Hint\ntyped\n\n" + std::string(29, ' ') + "Hint\n\nnext\n"},
        {"flowing text after a placed screen starts on a line of its own", true,
         [](PlainRig& r) {
             r.console.print_text("before");
             // Placing a row ends the flowing line "before" and does not replace it in the text.
             place(r.console, 1, 1, "placed");
             EXPECT_EQ(r.console.poll_key(), "");
             headless::type(r.keyboard, "\r");
             EXPECT_EQ(r.console.poll_key(), "\r");
             line(r.console, "after");
         },
         "before\nplaced\nafter\n"},
        {"the end finishes the last line, a prompt cut short included", true,
         [](PlainRig& r) {
             // With the keyboard closed and no key left, read_line ends the program, which ends()
             // catches and reports as true.
             r.keyboard.close();
             EXPECT_TRUE(r.ends([](Console& c) { c.read_line("COMMAND [A,X]"); }));
         },
         "COMMAND [A,X]? \n"},
        {"an error stop is a line of its own", true,
         [](PlainRig& r) {
             r.console.print_text("text");
             // Rows start at 1, so row 0 is the error that stops the program.
             EXPECT_TRUE(r.ends([](Console& c) { c.move_cursor(0, 1); }));
         },
         "text\nError 5 at pgm-ctr: 2\n"},
        {"control bytes go out as the screen's glyphs, never as controls", true,
         [](PlainRig& r) {
             line(r.console, "\x1b[31m\a\x7f");
             headless::type(r.keyboard, "\t\x03\r");
             // The tab is shown as ○ but is not part of the line returned: the transcript follows
             // what was shown, not the result.
             EXPECT_EQ(r.console.read_line("Nimesi "_cp437), "\x03");
         },
         "←[31m•⌂\nNimesi ? ○♥\n"},
    };
    for (const Case& c : cases) {
        // A new rig for every case, so no screen, key or text is carried over from the one before.
        PlainRig rig(c.echo_lines);
        c.play(rig);
        EXPECT_EQ(rig.text.pending(), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace plain
