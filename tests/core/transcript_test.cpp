// The console's transcript: what it is told, in order, for every kind of operation, written out
// as one line per event.
#include <gtest/gtest.h>

#include <string>

#include "console/cp437.hpp"
#include "console/front_end.hpp"
#include "fixture.hpp"

namespace console {
namespace {

using fixture::Rig;
using Kind = TranscriptEvent::Kind;

// Every event as a line: its kind and what it carries.
class TranscriptLines final : public Transcript {
  public:
    // The lambdas format a field only when a case calls them, so each line shows just what that
    // kind of event carries. The switch has no default: a kind without a case would add no line.
    void on_event(const TranscriptEvent& e) override {
        auto colour = [&] {
            return std::to_string(e.colour.foreground) + "/" + std::to_string(e.colour.background);
        };
        // Events carry CP437 bytes, while the expected strings in this file are UTF-8, so an "ä"
        // would not match without the conversion.
        auto text = [&] { return '"' + cp437_to_utf8(e.text) + '"'; };
        auto at = [&] { return std::to_string(e.row) + "," + std::to_string(e.column); };
        switch (e.kind) {
            case Kind::text:
                return add("text " + at() + " " + colour() + " " + text());
            case Kind::newline:
                return add("newline");
            case Kind::cleared:
                return add("cleared " + colour());
            case Kind::cursor_placed:
                return add("cursor " + at());
            case Kind::prompt:
                return add("prompt " + colour() + " " + text());
            case Kind::echoed:
                return add("echoed " + text());
            case Kind::erased:
                return add("erased " + std::to_string(e.count));
            case Kind::line_entered:
                return add("entered " + text());
            case Kind::key_wait_begun:
                return add("key wait");
            case Kind::key_wait_ended:
                return add("key wait over");
            case Kind::pause_begun:
                return add("pause " + std::to_string(e.seconds));
            case Kind::pause_ended:
                return add("pause over");
            case Kind::program_ended:
                return add("end " + std::to_string(e.status));
            case Kind::option:
                return add("option " + text());
            case Kind::block_begun:
                return add("block");
            case Kind::block_ended:
                return add("block over");
        }
    }
    // Grows from construction on and is not cleared, so an expected string has to account for
    // everything since the rig was made.
    std::string lines;

  private:
    void add(const std::string& line) { lines += line + "\n"; }
};

struct TranscribedRig : Rig {
    TranscriptLines transcript;
    // The Rig base is built before this body runs, so the console exists by now. The console is
    // handed the address of this rig's own member.
    TranscribedRig() { console.set_transcript(&transcript); }
};

TEST(Transcript, PlacedTextPausesAndAKeyWait) {
    TranscribedRig rig;
    // Setting a colour adds no line of its own; 4/7 first shows in the clear that follows.
    rig.console.set_color(4, 7);
    rig.console.clear_screen();
    rig.console.move_cursor(10, 33);
    rig.console.print_text(" VIRPAKKOSTUDIOTEHDAS ");
    rig.console.print_newline();
    rig.console.delay_seconds(1);
    rig.console.print_text("");  // writes nothing, so tells nothing
    // Three passes of a key wait: it begins once and ends with the key.
    int passes = 0;
    // The first wake-up brings no key, so the loop polls again and finds nothing; the second types
    // "k" and the third poll ends the loop. Two waits in a row still give a single "key wait"
    // line.
    rig.events.on_idle = [&](Keyboard& kb, console::Awaited) {
        if (++passes == 2) headless::type(kb, "k");
        return true;
    };
    while (rig.console.poll_key().empty()) rig.console.wait_for_input();
    headless::type(rig.keyboard, "q");
    EXPECT_EQ(rig.console.poll_key(), "q");  // a key there at once: no wait at all
    EXPECT_EQ(rig.transcript.lines,
              "cleared 4/7\n"
              "cursor 10,33\n"
              "text 10,33 4/7 \" VIRPAKKOSTUDIOTEHDAS \"\n"
              "newline\n"
              "pause 1\n"
              "pause over\n"
              "key wait\n"
              "key wait over\n");
}

TEST(Transcript, TheFitRuleAndAPendingWrapMoveTheText) {
    TranscribedRig rig;
    rig.console.move_cursor(3, 60);
    // From column 60 only 21 cells are left in the row, so 30 letters move to (4, 1). The move is
    // told as a newline, and the text event gives the place where the text landed.
    rig.console.print_text(std::string(30, 'f'));  // does not fit: a new line first
    rig.console.move_cursor(25, 1);
    rig.console.print_text(std::string(80, 'w'));  // into (25, 80): the wrap waits
    // Unlike the fit rule's move, this scroll adds no newline line: the two text events at 25,1
    // follow each other directly.
    rig.console.print_text("next");                // scrolls, then lands on (25, 1)
    EXPECT_EQ(rig.transcript.lines,
              "cursor 3,60\n"
              "newline\n"
              "text 4,1 7/0 \"" +
                  std::string(30, 'f') +
                  "\"\n"
                  "cursor 25,1\n"
                  "text 25,1 7/0 \"" +
                  std::string(80, 'w') +
                  "\"\n"
                  "text 25,1 7/0 \"next\"\n");
}

TEST(Transcript, ALineTypedEditedAndEntered) {
    TranscribedRig rig;
    rig.console.set_color(2);
    // Backspace takes back the "b"; Escape then clears the remaining "ä" and "c" in one event,
    // hence "erased 2". The "A" has to stay in a separate literal, because a hex escape takes in
    // every hex digit after it and "\x1bA" would be read as one character.
    headless::type(rig.keyboard, "äb\bc\x1b");
    headless::type(rig.keyboard, "A\r");
    // The prompt event includes the "? " that read_line adds, and the entered text comes without
    // the carriage return.
    EXPECT_EQ(rig.console.read_line("Nimesi "_cp437), "A");
    EXPECT_EQ(rig.transcript.lines,
              "prompt 2/0 \"Nimesi ? \"\n"
              "echoed \"ä\"\n"
              "echoed \"b\"\n"
              "erased 1\n"
              "echoed \"c\"\n"
              "erased 2\n"
              "echoed \"A\"\n"
              "entered \"A\"\n");
}

TEST(Transcript, TheEndAndAnErrorStop) {
    {
        TranscribedRig rig;
        EXPECT_TRUE(rig.ends([](Console& c) { c.end_program(); }));
        EXPECT_EQ(rig.transcript.lines, "end 0\n");
    }
    {
        TranscribedRig rig;
        rig.console.set_color(4);
        // Row 26 is below the last row, so the move gives no cursor event. The count of 2 is
        // set_color and then this call, and the message appears in 7/0, not in the red set before.
        EXPECT_TRUE(rig.ends([](Console& c) { c.move_cursor(26, 1); }));
        EXPECT_EQ(rig.transcript.lines,
                  "newline\n"
                  "text 2,1 7/0 \"Error 5 at pgm-ctr: 2\"\n"
                  "end 0\n");
    }
    {
        TranscribedRig rig;  // an honoured break ends the program with nothing else to tell
        rig.keyboard.request_break();
        // The break is honoured before the text is written, so no text event comes ahead of the
        // end.
        EXPECT_TRUE(rig.ends([](Console& c) { c.print_text("never"); }));
        EXPECT_EQ(rig.transcript.lines, "end 0\n");
    }
}

// What the game says of its output reaches the transcript alone: the screen is as without it,
// and an error stop's count of calls leaves it out.
TEST(Transcript, MarksTellOnlyTheTranscript) {
    TranscribedRig rig;
    Rig plain;
    // Both consoles get the same printing calls and only the transcribed one gets the marks, so a
    // difference in text or presents would come from the marks or the transcript.
    for (Console* c : {&rig.console, &plain.console}) {
        if (c == &rig.console) c->begin_block();
        c->print_text("x");
        if (c == &rig.console) {
            c->end_block();
            c->mark_option("A) Pihalle");
        }
        c->print_newline();
    }
    EXPECT_EQ(rig.text(), plain.text());
    EXPECT_EQ(rig.display.presents(), plain.display.presents());
    EXPECT_EQ(rig.transcript.lines,
              "block\n"
              "text 1,1 7/0 \"x\"\n"
              "block over\n"
              "option \"A) Pihalle\"\n"
              "newline\n");
    // print_text, print_newline and this call make 3; counting the three marks as well would give
    // 6.
    EXPECT_TRUE(rig.ends([](Console& c) { c.move_cursor(0, 1); }));
    EXPECT_NE(rig.text().find("Error 5 at pgm-ctr: 3"), std::string::npos);
}

}  // namespace
}  // namespace console
