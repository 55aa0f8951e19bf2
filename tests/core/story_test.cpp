// The story played in-process on the headless console: whole walkthroughs, every scene's way
// out, the flag tests and counters, checked against whole screens where the layout matters.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp437.hpp"
#include "fixture.hpp"
#include "goldens/goldens.hpp"
#include "walkthrough.hpp"

namespace {

using namespace std::chrono_literals;
using console::literals::operator""_cp437;
using engine::SceneId;
using fixture::Game;
using fixture::screen;

using walkthrough::keys_to;

// Paths from the briefing, each ending at a command prompt: stretches of the winning path.
const std::string kToStreet = keys_to("home_street");
const std::string kToPlane = keys_to("plane");

// Builds key scripts; a count of zero or less gives an empty string, so nothing is typed.
std::string repeat(std::string_view s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

// Rows `first` to `last` (1-based) of a whole screen, each ending in a line feed: a golden
// screen's part that another screen shows as well.
std::string rows(std::string_view whole, int first, int last) {
    // Every row gets its own line feed, so pieces can be joined by plain concatenation. The parts
    // joined in a test must add up to 25 rows, or the comparison with a whole screen fails on the
    // row count alone.
    std::string out;
    for (int n = first; n <= last; ++n) out += fixture::nth_line(std::string(whole), n) + '\n';
    return out;
}

// The story's texts are held in CP437, one byte a cell, while the rows read back from a Game are
// UTF-8. A text from the tables has to pass through here before it is compared with a row or shown
// in a message.
std::string utf8(std::string_view cp437) {
    return console::cp437_to_utf8(cp437);
}

// A missing scene throws here, so a wrong id shows up as a failed test with a message and not as a
// null dereference. The reference points into the story's own table.
const engine::Scene& scene_of(SceneId id) {
    if (const engine::Scene* scene = story::the_story().scene(id)) return *scene;
    throw std::logic_error("no such scene");
}

// The row has to be exactly 58 dashes, the rule drawn above a scene; a row with anything else on
// it does not count.
bool is_separator(const std::string& row) {
    return row == std::string(58, '-');
}

// The first header line of the scene drawn last: the row under the last separator.
std::string current_header(const Game& g) {
    // Searching upwards from the cursor makes the first separator found the newest one, even when
    // older scenes are still visible above it. The cursor has to be at or below that scene, and
    // its separator must not have scrolled off.
    for (int n = g.cursor_row(); n >= 1; --n)
        if (is_separator(g.row(n))) return g.row(n + 1);
    // Returned as text, so a comparison with an expected header fails and shows the reason in its
    // message.
    return "(no scene on screen)";
}

// The header of the scene drawn last after `script`, typed from the prompt of `first`.
std::string header_after(std::string_view script, SceneId first) {
    // Each call plays a new Game, so no flag or counter carries over from one script to the next.
    Game g;
    g.run(script, first);
    return current_header(g);
}

// A row of text and the one colour all its visible cells share ('?' when they differ).
struct Line {
    std::string text;
    char colour;
    // Equality lets whole vectors of Line be compared at once, and the stream operator below lets
    // GoogleTest print the rows that differ in readable form.
    friend bool operator==(const Line&, const Line&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Line& l) {
        return os << '"' << l.text << "\" in " << l.colour;
    }
};

Line line_at(const Game& g, int n) {
    const std::string colours = g.row_colours(n);
    char colour = ' ';
    // Blank cells are skipped, the first visible cell sets the colour, and a different one turns
    // it into '?'. That mark then stays, since no later colour equals it: "ee4e" goes e, e, ?, ?.
    // A row without visible cells keeps ' ', which is why an empty row is written as {"", ' '} in
    // the expected values.
    for (char c : colours)
        if (c != ' ') colour = (colour == ' ' || colour == c) ? c : '?';
    return {g.row(n), colour};
}

// The row of the last command typed: the prompt above the one waiting at the cursor.
int last_command_row(const Game& g) {
    // Starting one row above the cursor skips the prompt that is still waiting. If no earlier
    // prompt is on screen the search stops at row 1, so callers need the typed command to be still
    // visible.
    int row = g.cursor_row() - 1;
    while (row > 1 && !g.row(row).starts_with("COMMAND [")) --row;
    return row;
}

// What was printed between the last command typed and the scene drawn after it, without
// that scene's own opening empty line.
std::vector<Line> last_response(const Game& g) {
    // The search finds the separator of the scene drawn last; the row just above it is that
    // scene's own empty line and is left out below. With a command at row 14 and the separator at
    // row 18, rows 15 and 16 are returned. Both must be on screen: after a scene that clears it,
    // this gives nothing useful.
    int separator = g.cursor_row();
    while (separator > 1 && !is_separator(g.row(separator))) --separator;
    const int prompt = last_command_row(g);
    std::vector<Line> lines;
    for (int n = prompt + 1; n < separator - 1; ++n) lines.push_back(line_at(g, n));
    return lines;
}

// Runs the credits alone on a new console, with one key for their key wait. Tests that quit from
// deep in the story compare with this text, so they also show that nothing of the earlier screens
// is left over.
std::string exit_credits_screen() {
    Game g;
    g.run_with(" ", [&] { story::exit_credits(g.console); });
    return g.text();
}

// One pause of a second: 18 ticks of the 18.2 Hz timer, the first cut short by the timer's
// phase.
void expect_one_second(std::chrono::nanoseconds elapsed) {
    // 18 ticks at 18.2 Hz last about 989 ms, and 17 full ticks about 934 ms. A pause whose first
    // tick is cut short lies between the two, so the limits leave a little room on both sides.
    EXPECT_GE(elapsed, 900ms);
    EXPECT_LE(elapsed, 1000ms);
}

// --- The start and the ends --------------------------------------------------------------

TEST(StoryStart, BriefingAndHomeShareOneScreenAfterTheCredits) {
    Game g;
    g.play("xy");  // one key for the title, one for the credits
    EXPECT_EQ(g.text(), goldens::briefing);
    EXPECT_EQ(g.colours(), goldens::briefing_colours);
    EXPECT_EQ(g.cursor_row(), 23);
    // The prompt "COMMAND [A,X]? " with its closing space is 15 characters long, so the cursor
    // waits in column 16.
    EXPECT_EQ(g.console.screen().column(), 16);
    // The keys ran out at the prompt, which is different from the game reaching its own end.
    EXPECT_FALSE(g.ended_by_game);
}

// A copy that can be changed: the golden screen has the letter A typed at its last prompt, and the
// walkthrough test puts in the letter of its own case.
const std::string kSignpostEnding(goldens::signpost);

// One way to leave the signpost, as a parameter of the walkthrough test. GoogleTest finds PrintTo
// by argument-dependent lookup and uses it to describe the parameter in its messages.
struct Ending {
    const char* command;
    bool shows_credits;
    const char* name;  // of the test case
    friend void PrintTo(const Ending& e, std::ostream* os) {
        *os << e.command << (e.shows_credits ? " then the exit credits" : " ends at once");
    }
};

class StoryWalkthrough : public testing::TestWithParam<Ending> {};

// Plays the entire winning path once for each final command. Besides the last screen it checks the
// state that the path leaves behind, so a step that draws the right text but forgets its flag is
// noticed too.
TEST_P(StoryWalkthrough, FromTheTitleToTheEnd) {
    const Ending ending = GetParam();
    Game g;
    // The key after the command is for the exit credits' key wait; the signpost never waits.
    g.play("xy" + walkthrough::keys() + ending.command + "\r" + (ending.shows_credits ? " " : ""));
    EXPECT_TRUE(g.ended_by_game);
    // A key left over would mean the script and the game fell out of step somewhere, for instance
    // a prompt skipped or a key wait gone.
    EXPECT_TRUE(g.keyboard.empty());
    if (ending.shows_credits) {
        EXPECT_EQ(g.text(), exit_credits_screen());
    } else {
        std::string expected = kSignpostEnding;
        // rfind picks the last prompt, since a command typed earlier may still be visible above
        // it, and adding 2 steps over the question mark and the space to the letter. The golden
        // text must contain "? A": without it npos + 2 would wrap round to index 1 and change the
        // wrong character.
        expected[expected.rfind("? A") + 2] = ending.command[0];
        EXPECT_EQ(g.text(), expected);
        // The colours need no such change: the typed letter has the same colour whichever letter
        // it is.
        EXPECT_EQ(g.colours(), goldens::signpost_colours);
        EXPECT_EQ(g.cursor_row(), 25);
        EXPECT_EQ(g.console.screen().column(), 1);
    }
    const engine::GameState& s = g.state;
    // The flags are strings, "0" or "1", and not booleans. Pointers let one loop check them all
    // without copying.
    for (const std::string* flag : {&s.has_ticket, &s.has_money, &s.has_local_currency,
                                    &s.knows_language, &s.room_booked, &s.has_travel_gear})
        EXPECT_EQ(*flag, "1");
    // The state keeps these texts in CP437, so expected values with letters such as ä need
    // converting. "Normaalikunto" is plain ASCII and reads the same in both encodings.
    EXPECT_EQ(s.camel_type, "Kaksikyttyräinen"_cp437);
    EXPECT_EQ(s.camel_model, "Tämän vuoden malli"_cp437);
    EXPECT_EQ(s.camel_fitness, "Normaalikunto");
    EXPECT_EQ(s.guest_name, console::utf8_to_cp437(walkthrough::line("hotel_registration")));
    EXPECT_EQ(s.withdrawal_count, 1);
    EXPECT_EQ(s.drink_count, 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, StoryWalkthrough,
                         testing::Values(Ending{"A", false, "Left"}, Ending{"B", false, "Right"},
                                         Ending{"C", false, "Ahead"}, Ending{"X", true, "Quit"}),
                         [](const testing::TestParamInfo<Ending>& info) {
                             // GoogleTest puts this name into the test's full name, so it must be
                             // unique and made of letters, digits or underscores. The commands
                             // themselves would say less in a report.
                             return std::string(info.param.name);
                         });

struct SceneReach {
    SceneId scene;
    std::string path;  // from the briefing
};

// One row for each of the 24 scenes of the story. Those off the winning path, such as the garage,
// the kiosk or the toilet, are reached by adding one command to the path of a neighbour. Nothing
// compares this list with the story's table, so a new scene needs a row here to be covered.
const std::vector<SceneReach> kEveryScene = {
    {SceneId::home, ""},
    {SceneId::yard, keys_to("yard")},
    {SceneId::garage, keys_to("yard") + "A\r"},
    {SceneId::home_street, keys_to("home_street")},
    {SceneId::bank, keys_to("bank")},
    {SceneId::bank_counter, keys_to("bank_counter")},
    {SceneId::kiosk, keys_to("home_street") + "B\r"},
    {SceneId::home_airport, keys_to("home_airport")},
    {SceneId::plane, keys_to("plane")},
    {SceneId::drinks_menu, keys_to("plane") + "A\r"},
    {SceneId::toilet, keys_to("plane") + "B\r"},
    {SceneId::hot_airport, keys_to("hot_airport")},
    {SceneId::madman, keys_to("hot_airport") + "D\r"},
    {SceneId::outside, keys_to("outside")},
    {SceneId::hotel_reception, keys_to("hotel_reception")},
    {SceneId::hotel_room, keys_to("hotel_room")},
    {SceneId::camel_type_menu, keys_to("camel_type_menu")},
    {SceneId::camel_model_menu, keys_to("camel_model_menu")},
    {SceneId::camel_fitness_menu, keys_to("camel_fitness_menu")},
    {SceneId::journey_menu, keys_to("journey_menu")},
    {SceneId::bunker_search, keys_to("bunker_search")},
    {SceneId::desert, keys_to("desert")},
    {SceneId::crossroads, keys_to("crossroads")},
    {SceneId::signpost, keys_to("signpost")},
};

TEST(StoryQuit, XFromEverySceneShowsTheExitCredits) {
    const std::string credits = exit_credits_screen();
    for (const SceneReach& reach : kEveryScene) {
        const engine::Scene& scene = scene_of(reach.scene);
        SCOPED_TRACE(utf8(scene.header[0]));
        // Two games are played for each scene. This one stops at the prompt and shows that the
        // path really leads to the scene; the second repeats the path and quits.
        Game there;
        there.run(reach.path);
        // An assertion that stops the test, as a wrong path would make the checks below
        // meaningless. Only the start of the row is compared because the camel model menu goes on
        // with the chosen type on its header row.
        ASSERT_TRUE(current_header(there).starts_with(utf8(scene.header[0])));
        // The game prints a space after the question mark, but rows come back without trailing
        // blanks, so only the question mark is added here.
        EXPECT_EQ(there.row(there.cursor_row()), engine::command_prompt(scene) + "?");

        Game quit;
        // The space after the command is the key the credits wait for; without it the game would
        // not reach its end.
        quit.run(reach.path + "X\r" + " ");
        EXPECT_TRUE(quit.ended_by_game);
        EXPECT_EQ(quit.text(), credits);
    }
}

TEST(StoryQuit, TheCreditsWaitForAKeyBeforeTheEnd) {
    Game g;
    // No key follows the command, so the game stops inside the credits' key wait with its text
    // already drawn.
    g.run("X\r");
    EXPECT_FALSE(g.ended_by_game);  // still waiting when the keys ran out
    EXPECT_EQ(g.text(), exit_credits_screen());
}

// --- Command matching --------------------------------------------------------------------

struct MatchCase {
    SceneId scene;
    const char* typed;
    const char* command;  // what read_line made of it
    SceneId next;
};

TEST(Commands, OnlyASingleCapitalOfTheMenuMatches) {
    // The cases show how a typed line is read before matching: leading blanks and tabs are
    // dropped, a comma ends the text, and surrounding quotes are removed. A blank after a letter
    // stays, so "A " does not match while " A" does. An unmatched line leads back to the same
    // scene, except in the journey menu, which goes to the camel summary.
    const std::vector<MatchCase> cases = {
        {SceneId::home, "a", "a", SceneId::home},
        {SceneId::home, "x", "x", SceneId::home},
        {SceneId::home, "A ", "A ", SceneId::home},
        {SceneId::home, "AB", "AB", SceneId::home},
        {SceneId::home, "", "", SceneId::home},
        {SceneId::home, "   ", "", SceneId::home},
        {SceneId::home, "B", "B", SceneId::home},  // a capital the scene does not offer
        {SceneId::home, " A", "A", SceneId::yard},
        {SceneId::home, "\tA", "A", SceneId::yard},
        {SceneId::home, "A,B", "A", SceneId::yard},
        {SceneId::home, "\"A\"", "A", SceneId::yard},
        {SceneId::home, "X", "X", SceneId::exit_credits},
        {SceneId::home, " X,A", "X", SceneId::exit_credits},
        {SceneId::home_street, "D", "D", SceneId::home_street},
        {SceneId::signpost, "D", "D", SceneId::signpost},
        {SceneId::signpost, "c", "c", SceneId::signpost},
        {SceneId::signpost, "C", "C", SceneId::end},
        {SceneId::journey_menu, "C", "C", SceneId::camel_summary},
        {SceneId::camel_model_menu, "X", "X", SceneId::exit_credits},
        {SceneId::camel_fitness_menu, "X", "X", SceneId::exit_credits},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\" at " +
                     utf8(scene_of(c.scene).header[0]));
        Game g;
        headless::type(g.keyboard, std::string(c.typed) + "\r");
        // Calls the engine for a single scene instead of playing on, so the returned id can be
        // checked directly and the next scene does not run. The keys must be queued before this
        // call, which reads them.
        EXPECT_EQ(engine::run_scene(g.console, g.state, scene_of(c.scene)), c.next);
        EXPECT_EQ(g.state.command, c.command);
    }
}

TEST(Commands, UnmatchedInputDrawsTheSceneAgainBelowIt) {
    // The prompt waits at row 23, and the scene drawn again takes 8 more rows, which makes 31; the
    // screen holds 25, so the top six scroll away. What is left is 16 rows of the briefing, the
    // typed command and the 8 new rows.
    Game g;
    g.run("a\r");
    // The briefing's screen moved up six rows, the letter typed at its prompt, the scene again.
    EXPECT_EQ(g.text(), rows(goldens::briefing, 7, 22) + "COMMAND [A,X]? a\n" + screen(R"--(

----------------------------------------------------------
Pomosi häipyi. Olet yksin kotona.

A) Pihalle
X) Lopeta

COMMAND [A,X]?
)--"));
}

// --- The story tables ---------------------------------------------------------------------

TEST(StoryTables, EveryStepIsDefinedOnceAndTheSignpostEndsWithoutAStep) {
    const engine::Story& story = story::the_story();  // would throw on a step missing or twice
    EXPECT_EQ(story.scenes().size(), 24u);
    // Counts through the enumeration by number, so this needs SceneId to run from 0 without gaps
    // and to have end as its last value. An id added after end would not be checked.
    for (int id = 0; id <= static_cast<int>(SceneId::end); ++id) {
        SCOPED_TRACE(id);
        int definitions = 0;
        // Each comparison adds 0 or 1. Scenes and steps are counted into the same number, so an id
        // defined once as a scene and once as a step also fails.
        for (const engine::Scene& scene : story.scenes()) definitions += scene.id == SceneId(id);
        for (const engine::Step& step : story.steps()) definitions += step.id == SceneId(id);
        // The end has no definition because reaching it stops the play; there is nothing to run
        // for it.
        EXPECT_EQ(definitions, SceneId(id) == SceneId::end ? 0 : 1);
    }
}

TEST(StoryTables, EveryMenuOffersLettersFromAInOrderWithXLast) {
    for (const engine::Scene& scene : story::the_story().scenes()) {
        SCOPED_TRACE(utf8(scene.header[0]));
        std::string letters;
        for (const engine::Option& option : scene.options) {
            EXPECT_EQ(option.line.substr(1, 2), ") ");
            letters += option.line.front();
        }
        // Stops the test here, since back() and pop_back() on an empty string would be undefined.
        ASSERT_FALSE(letters.empty());
        EXPECT_EQ(letters.back(), 'X');
        letters.pop_back();
        // With X removed, the rest must be a beginning of "ABCD": a menu of A, B, C and X leaves
        // "ABC", which equals the first three letters. A gap, a swapped pair or a fifth letter
        // gives a different string.
        EXPECT_EQ(letters, std::string("ABCD").substr(0, letters.size()));
    }
}

// "X" quits from every menu only because its line says so: straight to the exit credits,
// with nothing in between. No other line leads there.
TEST(StoryTables, OnlyTheXLineOfEveryMenuLeadsToTheExitCredits) {
    for (const engine::Scene& scene : story::the_story().scenes()) {
        SCOPED_TRACE(utf8(scene.header[0]));
        for (const engine::Option& option : scene.options) {
            // Compares addresses to recognise the last option, so the loop has to take options by
            // reference; a copy would never match. That the last line carries the letter X is
            // checked by the test before this one.
            const bool is_x = &option == &scene.options.back();
            EXPECT_EQ(option.next == SceneId::exit_credits, is_x) << utf8(option.line);
            if (!is_x) continue;
            // A condition could refuse the player, a change could alter the state and a response
            // would print text before the credits, so X must have none of them.
            EXPECT_FALSE(option.condition);
            EXPECT_FALSE(option.change);
            EXPECT_FALSE(option.response);
        }
    }
}

// A line of 80 would leave an empty row under it, and the layout counts on none; the game's
// own texts keep well inside that, at 74 characters at most.
TEST(StoryTables, EveryLineOfTheTablesStaysWellInsideTheScreen) {
    // size() counts bytes, which equals columns because the texts are CP437. In UTF-8 a letter
    // such as ä would count twice and the limit would be wrong.
    auto check = [](std::span<const std::string_view> lines) {
        for (std::string_view line : lines) EXPECT_LE(line.size(), 74u) << utf8(line);
    };
    auto check_response = [&](const std::optional<engine::Response>& response) {
        if (response) check(response->lines);
    };
    for (const engine::Scene& scene : story::the_story().scenes()) {
        check(scene.header);
        // Refusals are printed on the same screen as the menus, so their lines are held to the
        // same limit, both those of a scene's entry check and those of an option's condition.
        if (scene.entry_check) check(scene.entry_check->refusal.lines);
        for (const engine::Option& option : scene.options) {
            // Wraps the single menu line as a span of one, so it can go through the same check as
            // the lists of lines.
            check(std::span(&option.line, 1));
            check_response(option.response);
            if (option.condition) check(option.condition->refusal.lines);
        }
    }
}

// --- Home town ---------------------------------------------------------------------------

const std::string kYard = screen(R"--(

----------------------------------------------------------
Olet kotipihallasi.

A) Varustaudu
B) Kotikadulle
X) Lopeta

COMMAND [A,B,X]?
















)--");

TEST(HomeTown, TheYardIsDrawnOnAClearedScreenEveryTime) {
    // Four ways to arrive at the yard: from home, after an unknown letter, after an unknown letter
    // and an empty line, and back from the garage. All give the same screen, so nothing typed
    // before survives the clearing.
    for (const char* script : {"A\r", "A\rq\r", "A\ra\r\r", "A\rA\rA\r"}) {
        SCOPED_TRACE(script);
        Game g;
        g.run(script);
        EXPECT_EQ(g.text(), kYard);
    }
}

TEST(HomeTown, TheGarageIsDrawnBelowTheYard) {
    Game g;
    // The yard takes 9 rows of the cleared screen, its prompt included, and the garage with the
    // empty rows after it the other 16. Nothing scrolls.
    g.run("A\rA\r");
    // The yard as it was drawn, with the command typed at its prompt.
    EXPECT_EQ(g.text(), rows(kYard, 1, 8) + "COMMAND [A,B,X]? A\n" + screen(R"--(

----------------------------------------------------------
Varustaudut autotallissasi. Otat mukaasi:
- Tavallisen kameran
- Sorkkaraudan
- Piilokameran
- Kuokan

A) Pihalle
X) Lopeta

COMMAND [A,X]?




)--"));
}

TEST(HomeTown, WithdrawalsPayFourTimesWithAPauseThenTheAccountIsEmpty) {
    // Holds the clock at the end of the previous attempt. Each attempt is a new Game that repeats
    // the earlier withdrawals and adds one, so the difference is the time of the last one alone.
    // At attempt 3 two earlier pauses are subtracted and one remains; at attempts 5 and 6 nothing
    // is added.
    std::chrono::nanoseconds before{0};
    for (int attempt = 1; attempt <= 6; ++attempt) {
        SCOPED_TRACE(attempt);
        Game g;
        g.run(kToStreet + "A\r" + repeat("A\rA\r", attempt));  // queue, then withdraw
        const bool pays = attempt <= 4;
        const std::vector<Line> expected = {
            {"", ' '},
            pays ? Line{"Nostat 100 tmk rahaa tililtäsi", '7'} : Line{"Tilisi on tyhjä", '4'}};
        EXPECT_EQ(last_response(g), expected);
        EXPECT_EQ(current_header(g), "Olet pankissa.");
        EXPECT_EQ(g.state.has_money, "1");
        // A refused withdrawal is not counted, so the counter stays at 4 and does not grow with
        // further attempts.
        EXPECT_EQ(g.state.withdrawal_count, pays ? attempt : 4);
        if (pays)
            expect_one_second(g.now() - before);
        else
            EXPECT_EQ(g.now(), before);
        before = g.now();
    }
}

TEST(HomeTown, TheFifthWithdrawalFindsTheAccountEmpty) {
    Game g;
    g.run(kToStreet + "A\r" + repeat("A\rA\r", 5));
    EXPECT_EQ(g.text(), screen(R"--(
A) Jonota tiskille
B) Kotikadulle
X) Lopeta

COMMAND [A,B,X]? A

----------------------------------------------------------
Olet pankin tiskillä.

A) Nosta rahaa
B) Kotikadulle
X) Lopeta

COMMAND [A,B,X]? A

Tilisi on tyhjä

----------------------------------------------------------
Olet pankissa.

A) Jonota tiskille
B) Kotikadulle
X) Lopeta

COMMAND [A,B,X]?
)--"));
    // The colour picture has one character for each visible cell and a blank for each space, in
    // the same layout as the text. "Tilisi on tyhjä" in red thus becomes "444444 44 44444".
    EXPECT_EQ(g.colours(), screen(R"--(
22 222222 22222222
22 22222222222
22 222222

7777777 77777777 7

3333333333333333333333333333333333333333333333333333333333
3333 333333 333333333

22 22222 22222
22 22222222222
22 222222

7777777 77777777 7

444444 44 44444

3333333333333333333333333333333333333333333333333333333333
3333 333333333

22 222222 22222222
22 22222222222
22 222222

7777777 77777777
)--"));
}

struct Purchase {
    const char* money;
    const char* command;
    Line response;
};

TEST(HomeTown, TheKioskSellsOnlyToAPlayerWithMoney) {
    const std::vector<Purchase> cases = {
        {"0", "A", {"Sinulla ei ole rahaa!", 'e'}},
        {"0", "C", {"Sinulla ei ole rahaa!", 'e'}},
        {"1", "A", {"Nyt olet tupakka-askia rikkaampi! :)", '7'}},
        {"1", "C", {"Nyt sinulla on tulta. :)", '7'}},
    };
    for (const Purchase& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " with money " + c.money);
        Game g;
        // Set before the run, so the kiosk is tested on its own without the way through the bank.
        g.state.has_money = c.money;
        // The same purchase twice: neither a refusal nor a purchase leaves a trace.
        g.run(repeat(std::string(c.command) + "\r", 2), SceneId::kiosk);
        // The brackets round the vector are needed: EXPECT_EQ is a macro, and the preprocessor
        // would take the commas inside the braces as separators between its arguments.
        EXPECT_EQ(last_response(g), (std::vector<Line>{{"", ' '}, c.response}));
        EXPECT_EQ(current_header(g), "Olet kioskilla.");
        // Buying leaves the money flag at "1", so the player can go on buying.
        EXPECT_EQ(g.state.has_money, c.money);
    }
}

TEST(HomeTown, TheStreetLeadsToTheAirportWithoutMoney) {
    Game g;
    // C goes to the airport and B back to the street. Had C been refused, the same B would have
    // led from the street to the kiosk, so the final header shows that the airport was reached.
    g.run(kToStreet + "C\rB\r");
    EXPECT_EQ(current_header(g), "Olet kotikadullasi.");
    EXPECT_EQ(g.state.has_money, "0");
}

// --- Home airport and flight -------------------------------------------------------------

TEST(Flight, TicketsNeedMoneyAndBoardingNeedsATicket) {
    Game broke;
    broke.run("A\r", SceneId::home_airport);
    EXPECT_EQ(last_response(broke), (std::vector<Line>{{"", ' '}, {"Sinulla ei ole rahaa!", 'e'}}));
    EXPECT_EQ(broke.state.has_ticket, "0");

    Game no_ticket;
    no_ticket.run("C\r", SceneId::home_airport);
    EXPECT_EQ(last_response(no_ticket),
              (std::vector<Line>{{"", ' '}, {"Sinulla ei ole matkalippua!", 'e'}}));
    EXPECT_EQ(current_header(no_ticket), "Olet Lentokentällä.");

    Game rich;
    rich.state.has_money = "1";
    // Bought twice: a second ticket gives the same answer as the first, and neither purchase uses
    // up the money.
    rich.run("A\rA\r", SceneId::home_airport);
    EXPECT_EQ(last_response(rich),
              (std::vector<Line>{{"", ' '}, {"Matkaliput ovat hallussasi", '7'}}));
    EXPECT_EQ(rich.state.has_ticket, "1");
    EXPECT_EQ(rich.state.has_money, "1");

    Game boarding;
    // The ticket flag alone is set, which shows that boarding does not ask for money as well.
    boarding.state.has_ticket = "1";
    boarding.run("C\r", SceneId::home_airport);
    EXPECT_EQ(current_header(boarding), "Olet Lentokoneessa.");
}

// A flight as letters: B a kossu, D a drink of one's own, A the sold-out drink, C nothing,
// b a lower-case b; each taken from the plane through the drinks menu.
std::string drinking(std::string_view mix) {
    // Each letter starts and ends at the plane, so they can be put in any order. The sold-out
    // drink and the lower-case b leave the player in the drinks menu, which is why they need a
    // further C to get back. After the last counted drink the plane is not reached again.
    std::string script;
    for (char c : mix) {
        if (c == 'B') script += "A\rB\r";
        if (c == 'D') script += "A\rD\rKossua jäillä\r";
        if (c == 'A') script += "A\rA\rC\r";
        if (c == 'C') script += "A\rC\r";
        if (c == 'b') script += "A\rb\rC\r";
    }
    return script;
}

TEST(Flight, TheFourthDrinkOfEitherKindPassesThePlayerOut) {
    // Each mix has exactly four counted drinks, B or D, and ends with one of them. In "AbBCBADCB"
    // those are B, B, D and B. The loop takes a copy because the string is shortened below.
    for (std::string mix : {"BBBB", "DDDD", "BDBD", "DBBB", "BBBD", "AbBCBADCB"}) {
        SCOPED_TRACE(mix);
        Game drunk;
        drunk.run(drinking(mix), SceneId::plane);
        EXPECT_EQ(drunk.state.drink_count, 4);
        EXPECT_NE(drunk.text().find("Siispä SAMMUT. 8-0"), std::string::npos);
        EXPECT_EQ(current_header(drunk), "Olet kuumalla lentokentällä.");

        // Without its last letter the mix holds three counted drinks, one short of the limit, so
        // the player must still be awake in the plane.
        mix.pop_back();
        Game tipsy;
        tipsy.run(drinking(mix), SceneId::plane);
        EXPECT_EQ(tipsy.state.drink_count, 3);
        EXPECT_EQ(tipsy.text().find("SAMMUT"), std::string::npos);
        EXPECT_EQ(current_header(tipsy), "Olet Lentokoneessa.");
    }
}

TEST(Flight, SoldOutDrinksAndLowerCaseOrdersCountNothing) {
    Game g;
    // Seven sold-out orders are well past the limit of four, so any counting would have shown. The
    // refusal also leaves the player in the menu, where the next A is typed.
    g.run(repeat("A\r", 7) + "b\r", SceneId::drinks_menu);
    EXPECT_EQ(g.state.drink_count, 0);
    EXPECT_EQ(current_header(g), "Haluat ruveta siis ryyppäämään. Valitse:");
    Game sold_out;
    sold_out.run("A\r", SceneId::drinks_menu);
    EXPECT_EQ(
        last_response(sold_out),
        (std::vector<Line>{
            {"", ' '},
            {"Lasoli on valitettavasti loppunut. Koneen kapteeni joi viimeiset", 'e'},
            {"tipat jo ennen nousua. Se selittääkin, miksi kone lentää siksakkia. ;)", 'e'}}));
}

TEST(Flight, AKossuBeforeTheLimitIsServedInRed) {
    Game g;
    g.run("B\r", SceneId::drinks_menu);
    EXPECT_EQ(last_response(g), (std::vector<Line>{{"", ' '}, {"Kossua koneeseen ;!", '4'}}));
    EXPECT_EQ(current_header(g), "Olet Lentokoneessa.");
}

TEST(Flight, AnOwnDrinkAsTheFourthIsReadBackBeforePassingOut) {
    Game g;
    // Three drinks by way of drinking(), then the fourth order by hand. The expected screen has 8
    // rows of its own and rows 9 to 25 of the golden arrival, 25 in all. The empty third row is
    // the empty order read back.
    g.run(kToPlane + drinking("BDB") + "A\rD\r\r");  // the last order is an empty line
    // The last order read back and the passing out; below them the screen as after a sober sleep.
    EXPECT_EQ(g.text(), screen(R"--(
Mitä viinaa saisi olla ?
Tilauksesi:

Nautit täysin siemauksin! =P

Olet juonut jo (HIK) liikaa!
Siispä SAMMUT. 8-0

)--") + rows(goldens::arrival, 9, 25));
    EXPECT_EQ(g.colours(), screen(R"--(
2222 222222 22222 2222 2
eeeeeeeeeee

eeeeee eeeeee eeeeeeeeeee ee

cccc cccccc cc ccccc ccccccc
cccccc ccccccc ccc

)--") + rows(goldens::arrival_colours, 9, 25));
    EXPECT_EQ(g.state.drink_order, "");
}

TEST(Flight, AnOwnDrinkIsAskedForInGreenAndReadBackInYellow) {
    Game g;
    g.run("D\rKossua, jäillä\r", SceneId::drinks_menu);
    // The stored order ends at the comma, while the screen still shows the line as it was typed.
    EXPECT_EQ(g.state.drink_order, "Kossua");
    EXPECT_EQ(g.state.drink_count, 1);
    const int order = g.cursor_row() - 13;  // plane takes the 10 rows below, after 3 lines
    // Guards the row arithmetic above: the question is asked directly under a separator, so a
    // changed layout fails here and not only in the comparisons below.
    EXPECT_TRUE(is_separator(g.row(order - 1)));
    EXPECT_EQ(line_at(g, order), (Line{"Mitä viinaa saisi olla ? Kossua, jäillä", '2'}));
    EXPECT_EQ(line_at(g, order + 1), (Line{"Tilauksesi:", 'e'}));
    EXPECT_EQ(line_at(g, order + 2), (Line{"Kossua", 'e'}));
    EXPECT_EQ(line_at(g, order + 3), (Line{"Nautit täysin siemauksin! =P", 'e'}));
    EXPECT_EQ(current_header(g), "Olet Lentokoneessa.");
}

TEST(Flight, SleepingWithoutDrinksGoesStraightToTheArrival) {
    Game g;
    g.run("C\r", SceneId::plane);
    EXPECT_EQ(g.text(), goldens::arrival);
    EXPECT_EQ(g.colours(), goldens::arrival_colours);
    // The clock starts at zero with the Game, so this also shows that no other pause lies on the
    // way from the plane.
    expect_one_second(g.now());  // the arrival's pause
}

TEST(Flight, TheToiletAnswersEachVisitInRed) {
    // Each command with its number of text lines; the response has one more, the empty line in
    // front.
    const std::vector<std::pair<const char*, std::size_t>> visits = {{"A", 2}, {"B", 3}, {"C", 4}};
    for (const auto& [command, lines] : visits) {
        SCOPED_TRACE(command);
        Game g;
        g.run(std::string(command) + "\r", SceneId::toilet);
        const std::vector<Line> response = last_response(g);
        // Must hold before the rows are indexed below.
        ASSERT_EQ(response.size(), lines + 1);
        EXPECT_EQ(response[0], (Line{"", ' '}));
        for (std::size_t i = 1; i < response.size(); ++i) EXPECT_EQ(response[i].colour, '4');
        EXPECT_EQ(current_header(g), "Kompuroit pää kolmantena jalkana vessaan.");
    }
    EXPECT_EQ(header_after("D\r", SceneId::toilet), "Olet Lentokoneessa.");
}

// --- Destination airport and hotel -------------------------------------------------------

TEST(Hotel, TheArrivalAndTheLookAroundEachPauseASecond) {
    Game arrived;
    arrived.run("", SceneId::arrival);
    expect_one_second(arrived.now());
    Game looked;
    looked.run("A\r", SceneId::arrival);
    // The second game also goes through the arrival and its pause. Subtracting the first game's
    // time leaves the pause of the look around.
    expect_one_second(looked.now() - arrived.now());
    // The look around on a cleared screen, then the airport scene as on arrival, two rows higher.
    const std::string airport = rows(goldens::arrival, 16, 25) + "\n\n";
    // The look around takes 13 rows, the airport scene 10 and the two added line feeds make 2
    // empty rows: 25 together. The scene begins at row 14 here instead of row 16.
    const std::string airport_colours = rows(goldens::arrival_colours, 16, 25) + "\n\n";
    EXPECT_EQ(looked.text(), screen(R"--(

Lentokenttä on ihan tulikuuma
ja väkeä kuhisee joka puolella kuin muurahaispesässä.
Paikka on täynnä kauppiaita, henkilökuntaa, asiakkaita, hulluja,
sotilaita ja poliitikkoja.

Eräässä nurkassa sekopäinen ukkeli huitoo käsillään
ja laulelee itsekseen jotain käsittämätöntä.

Muuten kenttä näyttää ihan tavalliselta, paitsi että Sulhafin
sotilaat vartioivat sitä innokkaasti pyssyt ojossa.


)--") + airport);
    EXPECT_EQ(looked.colours(), screen(R"--(

eeeeeeeeeee ee eeee eeeeeeeee
ee eeeee eeeeeee eeee eeeeeeee eeee eeeeeeeeeeeeeeeee
eeeeee ee eeeeee eeeeeeeeeee eeeeeeeeeeeeee eeeeeeeeeee eeeeeeee
eeeeeeeee ee eeeeeeeeeeeee

eeeeeee eeeeeeee eeeeeeeeee eeeeee eeeeee eeeeeeeee
ee eeeeeeee eeeeeeeee eeeeee eeeeeeeeeeeeeee

eeeeee eeeeee eeeeeee eeee eeeeeeeeeeeee eeeeee eeee eeeeeeee
eeeeeeee eeeeeeeeee eeee eeeeeeeeeee eeeeee eeeeeee


)--") + airport_colours);
}

TEST(Hotel, MoneyExchangeNeedsNoBankMoneyAndCanBeRepeated) {
    Game g;
    // Exchanged twice, so the last response belongs to the second time and shows that having local
    // currency already is no obstacle.
    g.run("C\rC\r", SceneId::hot_airport);
    EXPECT_EQ(last_response(g),
              (std::vector<Line>{
                  {"", ' '}, {"Saat läjän epämääräisillä koukeroilla varustettuja rahoja.", '4'}}));
    EXPECT_EQ(g.state.has_local_currency, "1");
    EXPECT_EQ(g.state.has_money, "0");
    EXPECT_EQ(current_header(g), "Olet kuumalla lentokentällä.");
}

TEST(Hotel, TheMadmanPunchesForEitherApproach) {
    for (const char* command : {"A", "C"}) {
        SCOPED_TRACE(command);
        Game g;
        g.run(std::string(command) + "\r", SceneId::madman);
        const std::vector<Line> response = last_response(g);
        // An empty line and two lines of text; the size has to be right before the rows are read
        // by index.
        ASSERT_EQ(response.size(), 3u);
        EXPECT_EQ(response[1].colour, '4');
        EXPECT_EQ(response[2].colour, '4');
        EXPECT_NE(response[2].text.find("turpaan"), std::string::npos);
        EXPECT_EQ(current_header(g), "Luimit porukoiden ohi hullun ukkelin luo.");
    }
    // The remaining choice leads away from the madman without a punch.
    EXPECT_EQ(header_after("B\r", SceneId::madman), "Olet kuumalla lentokentällä.");
}

TEST(Hotel, WithoutLocalMoneyTheHotelSendsThePlayerBackToTheAirport) {
    Game g;
    // Leaves the airport and asks for the hotel. The expected screen joins 14 rows, the last being
    // the refusal, to rows 15 to 25 of the golden arrival, so the airport must look the same after
    // a refusal as after the flight.
    g.run("B\rA\r", SceneId::hot_airport);
    // The refusal, then the airport scene as on arrival.
    EXPECT_EQ(g.text(), screen(R"--(
X) Lopeta

COMMAND [A,B,C,D,X]? B

----------------------------------------------------------
Käppäilet ulos.
Ympärillä on muutama muru hiekkaa.

A) Los Hotelliin
B) Vuokraa kameli
X) Lopeta

COMMAND [A,B,X]? A
Sinulla ei ole paikallista valuuttaa.
)--") + rows(goldens::arrival, 15, 25));
    EXPECT_EQ(g.colours(), screen(R"--(
22 222222

7777777 777777777777 7

3333333333333333333333333333333333333333333333333333333333
eeeeeeeee eeeee
eeeeeeeee ee eeeeeee eeee eeeeeeee

22 222 222222222
22 2222222 222222
22 222222

7777777 77777777 7
4444444 44 444 44444444444 4444444444
)--") + rows(goldens::arrival_colours, 15, 25));
}

TEST(Hotel, TheCamelRentalIsRefusedRightBelowTheCommandBeforeTheLesson) {
    Game g;
    g.run("B\rB\r", SceneId::outside);
    // No empty line comes first here, unlike most responses: the refusal stands on the row right
    // after the command. B is typed twice, so this is the answer to the second try.
    EXPECT_EQ(last_response(g),
              (std::vector<Line>{{"Et osaa mölytä vielä paikallista kieltä.", '4'}}));
    EXPECT_EQ(current_header(g), "Käppäilet ulos.");
    EXPECT_EQ(g.state.knows_language, "0");
}

TEST(Hotel, TheRoomIsRefusedUntilTheRegisterIsSigned) {
    Game g;
    // Given here so that a lack of local money cannot be the reason for the refusal.
    g.state.has_local_currency = "1";
    g.run("C\r", SceneId::hotel_reception);
    EXPECT_EQ(g.text(), screen(R"--(

----------------------------------------------------------
Saavut hotellin respaan.
A) Ota huone
B) Ulos
C) Huoneeseen.
X) Lopeta

COMMAND [A,B,C,X]? C

Et ole varannut huonetta.

----------------------------------------------------------
Saavut hotellin respaan.
A) Ota huone
B) Ulos
C) Huoneeseen.
X) Lopeta

COMMAND [A,B,C,X]?





)--"));
}

TEST(Hotel, TheRegisterAsksForTheNameInCyan) {
    Game g;
    // With no keys the game stops at the question, which leaves the prompt and its colours on
    // screen to compare.
    g.run("", SceneId::hotel_registration);
    EXPECT_EQ(g.text(), screen(R"--(

Kirjoitappas nyt nimesi kirjaan.

Nimesi ?





















)--"));
    EXPECT_EQ(g.colours(), screen(R"--(

eeeeeeeeeeee eee eeeeee eeeeeeee

333333 3





















)--"));
    // The room is not booked by merely opening the register; a line has to be entered first.
    EXPECT_EQ(g.state.room_booked, "0");
}

TEST(Hotel, ASignedRegisterOpensTheRoom) {
    Game g;
    // At 39 characters and a trailing blank the name is longer than the 36 cells left behind the
    // label, so it gets a row of its own.
    g.run("Kalle Kyttyrä de la Fuente Agent 007 ja \r", SceneId::hotel_registration);
    EXPECT_EQ(g.text(), screen(R"--(
Sinut tunnetaan nyt hotellissa siis nimellä
Kalle Kyttyrä de la Fuente Agent 007 ja

Hotellin pikkolo saattaa sinut huoneeseesi ja raahaa laukkusi perässä.

----------------------------------------------------------
Olet hotellihuoneessasi.

A) Opettele kieli ja kirjaimet
B) Mene ulos
X) Lopeta

COMMAND [A,B,X]?












)--"));
    EXPECT_EQ(g.colours(), screen(R"--(
ddddd ddddddddd ddd dddddddddd dddd ddddddd
ddddd ddddddd dd dd dddddd ddddd ddd dd

44444444 4444444 4444444 44444 44444444444 44 444444 44444444 44444444

3333333333333333333333333333333333333333333333333333333333
eeee eeeeeeeeeeeeeeeeeee

22 22222222 22222 22 222222222
22 2222 2222
22 222222

7777777 77777777












)--"));
    EXPECT_EQ(g.state.room_booked, "1");
}

// Counts 1 to 9, then 0, and begins again, so the digit shows the position in the name. A piece
// cut off after 36 characters must start with 7, which makes a wrong break easy to see.
std::string digits(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += static_cast<char>('0' + (i + 1) % 10);
    return out;
}

TEST(Hotel, TheNameGoesBehindTheLabelOnlyWhereItFits) {
    const std::string label = "Sinut tunnetaan nyt hotellissa siis nimellä";
    const std::string bellboy =
        "Hotellin pikkolo saattaa sinut huoneeseesi ja raahaa laukkusi perässä.";
    struct NameCase {
        std::string typed;
        std::string stored;
        std::vector<std::string> top_rows;
    };
    const std::string d255 = digits(255);
    // The label has 43 characters and a space follows it, which leaves 36 of the 80 columns. Up to
    // 36 characters go behind it, 37 to 80 get a row of their own, and from 81 the name starts
    // behind the label again and runs on. A row filled to its last column leaves an empty row
    // below. The 255 digits break into 36, 80, 80 and 59.
    const std::vector<NameCase> cases = {
        {"", "", {label, "", bellboy}},
        {digits(36), digits(36), {label + " " + digits(36), "", "", bellboy}},
        {digits(37), digits(37), {label, digits(37), "", bellboy}},
        {digits(80), digits(80), {label, digits(80), "", "", bellboy}},
        {digits(81), digits(81), {label + " " + digits(36), digits(81).substr(36), "", bellboy}},
        {d255,
         d255,
         {label + " " + d255.substr(0, 36), d255.substr(36, 80), d255.substr(116, 80),
          d255.substr(196), "", bellboy}},
        {"Kalle, Pekka", "Kalle", {label + " Kalle", "", bellboy}},
        {"\"Kalle, Pekka\"", "Kalle, Pekka", {label + " Kalle, Pekka", "", bellboy}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.typed);
        Game g;
        g.run(c.typed + "\r", SceneId::hotel_registration);
        EXPECT_EQ(g.state.guest_name, c.stored);
        EXPECT_EQ(g.state.room_booked, "1");
        for (std::size_t i = 0; i < c.top_rows.size(); ++i)
            EXPECT_EQ(g.row(static_cast<int>(i) + 1), c.top_rows[i]) << "row " << i + 1;
        // One empty row follows the bellboy's line, then the room's separator. For the empty name
        // there are 3 top rows, so the separator is on row 5.
        EXPECT_EQ(g.row(static_cast<int>(c.top_rows.size()) + 2), std::string(58, '-'));
    }
}

TEST(Hotel, RegisteringAgainReplacesTheName) {
    Game g;
    g.state.has_local_currency = "1";
    // Registers as Kalle, leaves the room, goes into the hotel again and registers as Pekka. The
    // register accepts a guest who already has a room.
    g.run("A\rKalle\rB\rA\rA\rPekka\r", SceneId::hotel_reception);
    EXPECT_EQ(g.row(1), "Sinut tunnetaan nyt hotellissa siis nimellä Pekka");
    EXPECT_EQ(g.state.guest_name, "Pekka");
    EXPECT_EQ(g.state.room_booked, "1");
    EXPECT_EQ(current_header(g), "Olet hotellihuoneessasi.");
}

TEST(Hotel, TheLessonTeachesTheLanguageThatOpensTheCamelRental) {
    Game g;
    g.state.room_booked = "1";
    g.run("A\r", SceneId::hotel_room);
    const std::vector<Line> response = last_response(g);
    // The lines are read by index below, so a shorter response must stop the test here.
    ASSERT_EQ(response.size(), 7u);
    EXPECT_EQ(response[0], (Line{"", ' '}));
    EXPECT_EQ(response[1], (Line{"Opettelet kielen ja aakkoset.", 'e'}));
    EXPECT_EQ(response[2], (Line{"$$@£££${[{[åäå'pä... ?I", 'e'}));
    EXPECT_EQ(response[3].colour, 'e');
    EXPECT_EQ(response[4].colour, 'e');
    EXPECT_EQ(response[5], (Line{"", ' '}));
    EXPECT_EQ(response[6], (Line{"Nyt sitten eikun menox sano...", 'e'}));
    EXPECT_EQ(g.state.knows_language, "1");
    EXPECT_EQ(current_header(g), "Olet hotellihuoneessasi.");

    Game rental;
    // Sets the flag by hand in a new Game, so the rental is tested apart from the lesson that
    // normally sets it.
    rental.state.knows_language = "1";
    rental.run("B\r", SceneId::outside);
    EXPECT_EQ(rental.row(3), "Valitse kamelityyppi.");  // on a cleared screen
}

// --- Camel rental and desert journey -----------------------------------------------------

TEST(Desert, TheModelMenuNamesTheChosenTypeBelowAClearedTypeMenu) {
    Game g;
    // The unknown q makes the type menu clear the screen and draw itself again, so no trace of q
    // is left above it. The model menu then goes below without clearing.
    g.run("q\rB\r", SceneId::camel_type_menu);
    EXPECT_EQ(g.text(), screen(R"--(

----------------------------------------------------------
Valitse kamelityyppi.

A) 1 Kyttyräinen
B) 2 kyttyräinen
X) Lopeta

COMMAND [A,B,X]? B

----------------------------------------------------------
Valintasi: Kaksikyttyräinen
Valitse kamelin vuosimalli.

A) Tämän vuoden malli
B) Viimevuoden malli
X) 100 vuotta vanha haudattu malli (Lopeta)

COMMAND [A,B,X]?






)--"));
    EXPECT_EQ(g.state.camel_type, "Kaksikyttyräinen"_cp437);
}

TEST(Desert, TheModelAndFitnessMenusRedrawBelowTheTypedText) {
    // In both scripts the q is typed one menu further on: first at the model menu, then at the
    // fitness menu. Both redraw below it, unlike the type menu.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"A\rq\r", "Valintasi: Yksikyttyräinen"},
        {"A\rA\rq\r", "Valitse kamelin teholuokitus."},
    };
    for (const auto& [script, header] : cases) {
        SCOPED_TRACE(script);
        Game g;
        g.run(script, SceneId::camel_type_menu);
        const int typed = last_command_row(g);
        EXPECT_EQ(line_at(g, typed), (Line{"COMMAND [A,B,X]? q", '7'}));
        // The row above the prompt is empty, so the menu's last option stands two rows up.
        EXPECT_EQ(g.row(typed - 2).substr(0, 3), "X) ");  // the same menu, still on screen
        EXPECT_EQ(current_header(g), header);
    }
}

const std::string kSummary = screen(R"--(

Valintasi:
**************
Tyyppi       : Kaksikyttyräinen
Vuosimalli   : Tämän vuoden malli
Teholuokitus : Normaalikunto
**************

----------------------------------------------------------
Ja sitten?

A) Etsimään Sulhafia
B) Matkavarusteet
X) Lopeta

COMMAND [A,B,X]?









)--");

TEST(Desert, TheSummaryShowsTheThreeChoicesAndJourneyMenuRedrawsThroughIt) {
    // The first three commands choose the camel. The second and third scripts then type letters
    // the journey menu does not offer; each leads back through the summary, which clears the
    // screen, so all three end on the same picture.
    for (const char* script : {"B\rA\rB\r", "B\rA\rB\rq\r", "B\rA\rB\rC\rx\r"}) {
        SCOPED_TRACE(script);
        Game g;
        g.run(script, SceneId::camel_type_menu);
        EXPECT_EQ(g.text(), kSummary);
        EXPECT_EQ(g.colours(), screen(R"--(

eeeeeeeeee
eeeeeeeeeeeeee
dddddd       d dddddddddddddddd
dddddddddd   d ddddd dddddd ddddd
dddddddddddd d ddddddddddddd
eeeeeeeeeeeeee

3333333333333333333333333333333333333333333333333333333333
ee eeeeeee

22 22222222 22222222
22 22222222222222
22 222222

7777777 77777777









)--"));
    }
}

TEST(Desert, TheBunkerSearchNeedsTravelGear) {
    Game g;
    // A refused command draws the journey menu again below the message. It does not go through the
    // summary as an unknown letter does, so the refusal stays readable.
    g.run("A\r", SceneId::journey_menu);
    EXPECT_EQ(g.text(), screen(R"--(

----------------------------------------------------------
Ja sitten?

A) Etsimään Sulhafia
B) Matkavarusteet
X) Lopeta

COMMAND [A,B,X]? A

Sinulla ei ole matkavarusteita!

----------------------------------------------------------
Ja sitten?

A) Etsimään Sulhafia
B) Matkavarusteet
X) Lopeta

COMMAND [A,B,X]?





)--"));
    // The screen above compares the text alone; this adds the colour of the refusal.
    EXPECT_EQ(last_response(g),
              (std::vector<Line>{{"", ' '}, {"Sinulla ei ole matkavarusteita!", '4'}}));
}

TEST(Desert, TheGearCanBePackedAgainAndOpensTheBunkerSearch) {
    Game g;
    // Packs twice and then sets out. The text of the first packing has scrolled away; the flag
    // stays "1" the second time, so the way to the bunker is open.
    g.run("B\rB\rA\r", SceneId::journey_menu);
    EXPECT_EQ(g.text(), screen(R"--(

COMMAND [A,B,X]? B

Otat mukaasi seuraavat varusteet:
-Vettä
-Ruokaa
-Elektroniikkapelin

----------------------------------------------------------
Ja sitten?

A) Etsimään Sulhafia
B) Matkavarusteet
X) Lopeta

COMMAND [A,B,X]? A

----------------------------------------------------------
Nyt siis etsimään Sulhafin bunkkeria.

A) Jatketaan
B) Pidä tauko
X) Lopeta

COMMAND [A,B,X]?
)--"));
    EXPECT_EQ(g.state.has_travel_gear, "1");
}

TEST(Desert, ARestKeepsThePlayerWhereHeIs) {
    for (SceneId id : {SceneId::bunker_search, SceneId::desert, SceneId::crossroads}) {
        const std::string header = utf8(scene_of(id).header[0]);
        SCOPED_TRACE(header);
        Game g;
        // Travel gear is what opens the bunker search, so the flag is set to match a player who
        // has come this far.
        g.state.has_travel_gear = "1";
        // Rests three times in a row, so a rest that moved the player on would end at a different
        // header.
        g.run("B\rB\rB\r", id);
        EXPECT_EQ(last_response(g),
                  (std::vector<Line>{{"", ' '},
                                     {"Pelailet hetken elektroniikkapeliä, juot ja syöt.", 'd'}}));
        EXPECT_EQ(current_header(g), header);
    }
}

TEST(Desert, TheSignpostRedrawsOnAnUnofferedLetter) {
    Game g;
    // A, B and C at the signpost end the game, so D shows that a letter outside the menu is not
    // taken as one more direction.
    g.run("D\r", SceneId::signpost);
    EXPECT_EQ(g.text(), screen(R"--(
Oikealle  : Tänne ei ainakaan.
Taakse    : Älä vaivaudu.
Eteen     : Tännne vaan!

A) Vasemmalle
B) Oikealle
C) Eteen
X) Lopeta

COMMAND [A,B,C,X]? D

----------------------------------------------------------
Katselet opaskylttiä.

Vasemmalle: Ei tänne!
Oikealle  : Tänne ei ainakaan.
Taakse    : Älä vaivaudu.
Eteen     : Tännne vaan!

A) Vasemmalle
B) Oikealle
C) Eteen
X) Lopeta

COMMAND [A,B,C,X]?
)--"));
    EXPECT_FALSE(g.ended_by_game);
}

}  // namespace
