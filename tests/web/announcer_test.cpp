// The lines a screen reader's live region is given, from the console's transcript: each line of
// output once, when complete; a prompt as soon as it waits; nothing typed. And the waits the
// page's touch keys follow.
#include "web/announcer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "fixture.hpp"
#include "scripted_page.hpp"
#include "story/story.hpp"

namespace {

using console::literals::operator""_cp437;
using Lines = std::vector<std::string>;

struct AnnouncedRig : fixture::Rig {
    web_test::ScriptedPage page;
    web::Announcer announcer{page, console.screen()};
    AnnouncedRig() { console.set_transcript(&announcer); }
};

TEST(Announcer, ThePlacedTitleIsReadInOrderAndARepeatedHintOnlyOnce) {
    AnnouncedRig rig;
    int passes = 0;
    rig.events.on_idle = [&](console::Keyboard& kb, console::Awaited) {
        if (++passes == 3) headless::type(kb, " ");
        return true;  // two wake-ups without a key first: the hint is printed three times
    };
    story::title_sequence(rig.console);
    EXPECT_EQ(rig.page.announced,
              (Lines{"VIRPAKKOSTUDIOTEHDAS", "1998", "PRESENTS",
                     "/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\", "|", "|", "|", "|", "|",
                     "|", "\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/",
                     "Harkimus ja rintaliivit", "Lämäise vaikka <ENTeR>"}));
}

TEST(Announcer, APromptIsReadAtOnceAndTheTypedLineIsNot) {
    AnnouncedRig rig;
    rig.console.print_text("Pomosi häipyi."_cp437);
    rig.console.print_newline();
    rig.console.print_newline();
    rig.console.print_text("Valitse ");
    // The first field of the typed line is what read_line returns; the screen reader has
    // spoken the keys as they were typed.
    headless::type(rig.keyboard, "ab\bA\r");
    rig.console.read_line("COMMAND [A,X]");
    rig.console.print_text("Hei");
    EXPECT_EQ(rig.page.announced, (Lines{"Pomosi häipyi.", "Valitse COMMAND [A,X]?"}));
    // The rest of the line comes when it is complete.
    rig.console.print_text(" taas");
    rig.console.print_newline();
    EXPECT_EQ(rig.page.announced.back(), "Hei taas");
}

TEST(Announcer, TextWrittenOverOtherTextOrOnANewRowIsNew) {
    AnnouncedRig rig;
    rig.console.move_cursor(1, 1);
    rig.console.print_text("abc");
    rig.console.move_cursor(1, 1);
    rig.console.print_text("abd");  // changes one cell: a line of its own
    rig.console.move_cursor(25, 78);
    rig.console.print_text("xyz");  // fills (25, 80): the next text goes on a new row
    rig.console.print_text("x");    // the text flows on to the next row: one line
    rig.console.print_newline();
    EXPECT_EQ(rig.page.announced, (Lines{"abc", "abd", "xyzx"}));
}

TEST(Announcer, TellsThePageOfEachWaitAsItBeginsAfterTheLinesBeforeIt) {
    AnnouncedRig rig;
    using Wait = web::Wait;
    headless::type(rig.keyboard, "A\r");
    rig.console.read_line("Mitä viinaa saisi olla "_cp437);
    rig.console.print_text("Odota");
    rig.console.delay_seconds(1);
    EXPECT_EQ(rig.page.announced.back(), "Odota");  // before the pause, not after it
    EXPECT_EQ(rig.console.poll_key(), "");
    EXPECT_EQ(rig.console.poll_key(), "");  // the same key wait: told once
    headless::type(rig.keyboard, " ");
    EXPECT_EQ(rig.console.poll_key(), " ");
    EXPECT_EQ(rig.console.poll_key(), "");
    using Waits = std::vector<std::pair<Wait, std::string>>;
    EXPECT_EQ(rig.page.waits, (Waits{{Wait::line, "Mitä viinaa saisi olla ? "},
                                     {Wait::pause, ""},
                                     {Wait::key, ""},
                                     {Wait::key, ""}}));
}

}  // namespace
