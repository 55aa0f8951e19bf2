// The title sequence, the credits and the exit credits as whole screens.
#include <gtest/gtest.h>

#include <vector>

#include "console/cp437.hpp"
#include "fixture.hpp"
#include "goldens/goldens.hpp"
#include "story/story.hpp"

namespace story {
namespace {

using fixture::Rig;
using console::literals::operator""_cp437;
using namespace std::chrono_literals;

const char* const kBanner = R"(









                                 VIRPAKKOSTUDIOTEHDAS
                                         1998
                                       PRESENTS
)";

// The banner is red on light grey, with its own blanks (one, ten and seven each side).
const char* const kBannerColours = R"(









                                4444444444444444444444
                               444444444444444444444444
                                4444444444444444444444
)";

const char* const kBannerBackgrounds = R"(









                                7777777777777777777777
                               777777777777777777777777
                                7777777777777777777777
)";

// The framed title and the credits, as text, are golden screens shared with the browser tests
// (tests/goldens/).

const char* const kTitleColours = R"(







                           dddddddddddddddddddddddddddddddd
                           d                              d
                           d    aaaaaaaa aa aaaaaaaaaaa   d
                           d                              d
                           dddddddddddddddddddddddddddddddd


                                3333333 333333 3333333
)";

// Light red title, magenta credits, light cyan contacts, green hint.
const char* const kCreditsColours = R"(
cccccccc c cccccccccccccccccccc ccc cc cccccccc ccccccccccc

555555555555 55555 5555555 5555
5555555      55555 555555 5 55555 55555555 5555
555 555555555555555555555 555555555 555555 55 555555 555555555

bbbbbbbbbb

bbbbb bbbbbbb     b bbbbbbbbbbbbbbbbbbb b bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbb bbbbbb      b bbbbbbbbbbbbbbbbbb b bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbb bbbbbbbb    b bbbbbbbbbbbbbbbbbbbbbbbbbb



                             22222 2222222
)";

// Golden screens are raw strings that open with a line break and list the rows down to the
// last non-empty one; the rest of the 25 are empty.
std::string whole(const char* golden) {
    std::string text(golden);
    if (!text.empty() && text.front() == '\n') text.erase(0, 1);
    int rows = 0;
    for (char c : text) rows += c == '\n';
    return text + std::string(25 - rows, '\n');
}

TEST(TitleSequence, ShowsTheBannerThenTheFramedTitleAndWaitsForAKey) {
    Rig rig;
    std::vector<console::Frame> during_pauses;
    // Look at the screen during the last pause and while the key wait blocks.
    rig.events.at(2500ms, [&](console::Keyboard&) { during_pauses.push_back(rig.frame()); });
    int waits = 0;
    rig.events.on_idle = [&](console::Keyboard& kb, console::Awaited) {
        if (waits++ == 0) {
            EXPECT_EQ(headless::screen_text(rig.frame()), std::string(goldens::title));
            EXPECT_EQ(headless::screen_colours(rig.frame()), whole(kTitleColours));
            EXPECT_EQ(headless::screen_backgrounds(rig.frame()), whole(""));
            EXPECT_FALSE(rig.frame().cursor_visible);
            headless::type(kb, " ");
            return true;
        }
        return false;
    };
    title_sequence(rig.console);
    ASSERT_EQ(during_pauses.size(), 1u);
    EXPECT_EQ(headless::screen_text(during_pauses[0]), whole(kBanner));
    EXPECT_EQ(headless::screen_colours(during_pauses[0]), whole(kBannerColours));
    EXPECT_EQ(headless::screen_backgrounds(during_pauses[0]), whole(kBannerBackgrounds));
    // Two pauses of 1 s and one of 3 s, each one tick short at most.
    EXPECT_GT(rig.events.now(), 4900ms);
    EXPECT_LT(rig.events.now(), 5100ms);
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(rig.keyboard.empty());  // the key that ended the wait is gone
    EXPECT_EQ(rig.console.screen().colour(), (console::Colour{3, 0, false}));
}

TEST(TitleSequence, AKeyDuringAPauseCutsItShortAndEndsTheKeyWaitAtOnce) {
    Rig rig;
    rig.events.at(500ms, [](console::Keyboard& kb) { headless::type(kb, "x"); });
    rig.events.on_idle = [](console::Keyboard&, console::Awaited) -> bool {
        ADD_FAILURE() << "the key wait should not have blocked";
        return false;
    };
    title_sequence(rig.console);
    // The first pause ended at the key, the other two ran in full (about 1 + 3 s).
    EXPECT_GT(rig.events.now(), 4400ms);
    EXPECT_LT(rig.events.now(), 4600ms);
    EXPECT_EQ(headless::screen_text(rig.frame()), std::string(goldens::title));
}

TEST(CreditsScreen, ShowsTheCreditsAndAnyKeyGoesOn) {
    for (std::string_view key : {"\r", "q", " ", "\x1b"}) {
        Rig rig;
        rig.console.set_color(13, 0);
        headless::type(rig.keyboard, key);
        credits_screen(rig.console);
        EXPECT_EQ(headless::screen_text(rig.frame()), std::string(goldens::credits));
        EXPECT_EQ(headless::screen_colours(rig.frame()), whole(kCreditsColours));
        EXPECT_TRUE(rig.keyboard.empty());
    }
}

TEST(CreditsScreen, AFunctionKeyEndsTheWaitToo) {
    Rig rig;
    rig.keyboard.push(console::KeyEvent::special(console::extended::kF1));
    credits_screen(rig.console);
    EXPECT_TRUE(rig.keyboard.empty());
}

TEST(ExitCredits, ShowTheCreditsWaitForAKeyAndEndLeavingThemOnScreen) {
    Rig rig;
    rig.console.print_text("COMMAND [A,X]? X");
    headless::type(rig.keyboard, "k");
    EXPECT_TRUE(rig.ends([](console::Console& c) { exit_credits(c); }));
    EXPECT_EQ(rig.status, 0);
    EXPECT_EQ(headless::screen_text(rig.frame()), std::string(goldens::credits));
    EXPECT_TRUE(rig.frame().cursor_visible);
    EXPECT_EQ(rig.frame().cursor_row, 16);
}

TEST(WaitForKey, ReprintingTheHintLeavesTheScreenUnchanged) {
    Rig rig;
    int passes = 0;
    console::Frame first;
    rig.events.on_idle = [&](console::Keyboard& kb, console::Awaited) {
        if (passes == 0) first = rig.frame();
        EXPECT_EQ(rig.frame().cells, first.cells);
        if (++passes == 3)
            headless::type(kb, "a");
        else
            (void)kb;  // a wake-up without a key: the hint is printed again
        return true;
    };
    wait_for_key(rig.console, 2, 15, 30, "Läimi <ENTeR>"_cp437);
    EXPECT_EQ(passes, 3);
}

}  // namespace
}  // namespace story
