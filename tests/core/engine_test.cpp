// The scene machinery on a small story of its own: layout, derived prompt, matching, flag
// tests, responses and redraws.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "console/cp437.hpp"
#include "engine/scene.hpp"
#include "fixture.hpp"

namespace engine {
namespace {

using fixture::Rig;

// Builds a three-scene story and plays it one turn at a time or as a whole game, comparing the
// next scene, the state and the screen with what the scene data ask for. A turn queues keys, runs
// one scene and returns the scene to go to; state and screen carry over between turns of the same
// test. For the whole game, each id that has no scene gets a step function, because a Story
// accepts only a complete set with no id given twice. The screen rows in the checks follow from
// the layout, so a change to the scene texts shifts them.
constexpr std::array<std::string_view, 1> kRefusalLines = {"No money!"};
constexpr std::array<std::string_view, 2> kServedLines = {"Served.", "Enjoy."};
constexpr std::array<std::string_view, 1> kHeader = {"You are in a test."};
constexpr std::array<std::string_view, 2> kFieldHeader = {"Chosen: ", "Pick again."};

using namespace console::colour;

// Each test names a flag, the refusal to print when it is not set and the scene to go to then. The
// false in the second drops the empty line before the refusal.
constexpr FlagTest kNeedsMoney{&GameState::has_money, {yellow, kRefusalLines}, SceneId::home};
constexpr FlagTest kNeedsTicket{&GameState::has_ticket, {red, kRefusalLines, false}, SceneId::yard};

// Only the first option uses every part: the condition is checked first, and only if it holds do
// the change and the response follow. The others lead straight to their next scene.
constexpr std::array kHomeOptions = {
    Option{.line = "A) Buy",
           .condition = kNeedsMoney,
           .change = Assignment{&GameState::camel_type, "bought"},
           .response = Response{light_grey, kServedLines},
           .next = SceneId::home},
    Option{.line = "B) Elsewhere", .next = SceneId::yard},
    Option{.line = "X) Lopeta", .next = SceneId::exit_credits},
};
constexpr std::array kYardOptions = {
    Option{.line = "A) Home", .next = SceneId::home},
    Option{.line = "X) Quit here", .next = SceneId::exit_credits},
};
// The engine knows no letter of its own: here X answers and stays.
constexpr std::array kStayOptions = {
    Option{.line = "X) Stay", .response = Response{red, kServedLines}, .next = SceneId::garage},
};

// The order matters, because tests address scenes by index and drop the last one to make a faulty
// story. Only the yard has a redraw target; the home scene comes back to itself after an unknown
// command.
const std::array kScenes = {
    Scene{.id = SceneId::home, .header = kHeader, .options = kHomeOptions},
    Scene{.id = SceneId::yard,
          .entry_check = kNeedsTicket,
          .clears_screen = true,
          .header_colour = yellow,
          .header = kFieldHeader,
          .header_field = HeaderField{0, &GameState::camel_type},
          .blank_after_header = false,
          .options = kYardOptions,
          .redraw = SceneId::home},
    Scene{.id = SceneId::garage, .header = kHeader, .options = kStayOptions},
};

// Each test gets a fresh console and an initialised state. The text for a turn must end in "\r"
// unless the entry check refuses, since otherwise the read would not be completed.
struct Engine : ::testing::Test {
    Rig rig;
    GameState state;
    void SetUp() override { init_game_state(state); }
    SceneId turn(SceneId id, std::string_view typed) {
        headless::type(rig.keyboard, typed);
        for (const Scene& s : kScenes)
            if (s.id == id) return run_scene(rig.console, state, s);
        ADD_FAILURE();
        return SceneId::end;
    }
};

TEST(GameStateInit, FlagsAndCamelTextsAreZeroCountersZeroTextsEmpty) {
    GameState s;
    // Given a value beforehand, so that the test can tell a field left alone from one that was
    // reset.
    s.command = "left";
    init_game_state(s);
    for (auto f : {&GameState::has_ticket, &GameState::has_money, &GameState::has_local_currency,
                   &GameState::knows_language, &GameState::room_booked, &GameState::camel_type,
                   &GameState::camel_fitness, &GameState::camel_model, &GameState::has_travel_gear})
        EXPECT_EQ(s.*f, "0");
    EXPECT_EQ(s.drink_count, 0.0f);
    EXPECT_EQ(s.withdrawal_count, 0.0f);
    EXPECT_EQ(s.command, "left");  // left as it was: only read_line writes it
}

TEST(CommandPrompt, IsDerivedFromTheOptionLetters) {
    // The letters come from the options in their order, so a scene with a different set of options
    // needs no prompt text of its own.
    EXPECT_EQ(command_prompt(kScenes[0]), "COMMAND [A,B,X]");
    EXPECT_EQ(command_prompt(kScenes[1]), "COMMAND [A,X]");
}

TEST_F(Engine, DrawsTheSceneLineByLineInItsColoursAndReadsTheCommand) {
    rig.console.print_text("above");
    rig.console.print_newline();
    EXPECT_EQ(turn(SceneId::home, "B\r"), SceneId::yard);
    // A scene starts with an empty line, then come the rule, the header, the options and the
    // prompt, with empty lines between the parts. The prompt is on row 10 here because "above"
    // takes row 1; on a fresh screen it is on row 9.
    EXPECT_EQ(headless::screen_text(rig.frame()),
              "above\n"
              "\n"
              "----------------------------------------------------------\n"
              "You are in a test.\n"
              "\n"
              "A) Buy\n"
              "B) Elsewhere\n"
              "X) Lopeta\n"
              "\n"
              "COMMAND [A,B,X]? B\n" +
                  std::string(15, '\n'));
    // Each digit is the foreground colour of one cell, and blank cells stay blank: 3 for the rule
    // and header, 2 for the options, 7 for the prompt and the typed key.
    EXPECT_EQ(headless::screen_colours(rig.frame()),
              "77777\n"
              "\n" +
                  std::string(58, '3') +
                  "\n"
                  "333 333 33 3 33333\n"
                  "\n"
                  "22 222\n"
                  "22 222222222\n"
                  "22 222222\n"
                  "\n"
                  "7777777 77777777 7\n" +
                  std::string(15, '\n'));
    EXPECT_EQ(state.command, "B");
}

TEST_F(Engine, MatchingIsExactTextEquality) {
    struct Case {
        std::string_view typed;
        SceneId next;
    };
    // The line read drops leading blanks, enclosing quotes and whatever follows a comma, so those
    // forms of B still match. A trailing blank is kept, and case counts, so "B " and "b" match
    // nothing and bring the home scene back.
    for (const Case& c :
         {Case{"B\r", SceneId::yard}, Case{" B\r", SceneId::yard}, Case{"B,A\r", SceneId::yard},
          Case{"\"B\"\r", SceneId::yard}, Case{"\t B \"\r", SceneId::home},
          Case{"b\r", SceneId::home}, Case{"x\r", SceneId::home}, Case{"B \r", SceneId::home},
          Case{"BA\r", SceneId::home}, Case{"\r", SceneId::home}, Case{"C\r", SceneId::home},
          Case{"X\r", SceneId::exit_credits}}) {
        EXPECT_EQ(turn(SceneId::home, c.typed), c.next) << c.typed;
    }
}

TEST_F(Engine, AConditionRefusesWithItsResponseAndFallbackAndChangesNothing) {
    // The flag is "0", so the refusal replaces the whole option: camel_type must still be "0"
    // afterwards. The prompt is on row 9, followed by an empty row and the refusal on row 11.
    EXPECT_EQ(turn(SceneId::home, "A\r"), SceneId::home);
    EXPECT_EQ(rig.row(10), "");
    EXPECT_EQ(rig.row(11), "No money!");
    EXPECT_EQ(rig.frame().cells[10][0].colour.foreground, yellow);
    EXPECT_EQ(state.camel_type, "0");
    // With the flag set: the change, then the response in its colour, between empty lines.
    state.has_money = "1";
    // The second drawing starts on row 12, right after the refusal, which puts its prompt on row
    // 20 and the response on rows 22 and 23.
    EXPECT_EQ(turn(SceneId::home, "A\r"), SceneId::home);
    EXPECT_EQ(state.camel_type, "bought");
    EXPECT_EQ(rig.row(21), "");
    EXPECT_EQ(rig.row(22), "Served.");
    EXPECT_EQ(rig.row(23), "Enjoy.");
    EXPECT_EQ(rig.frame().cells[21][0].colour.foreground, light_grey);
}

TEST_F(Engine, AnEntryCheckRefusesBeforeDrawingAnything) {
    rig.console.print_text("typed");
    rig.console.print_newline();
    // Nothing is typed because the check refuses before a command is read. The fallback is the
    // yard itself, so the result alone does not show the refusal; the rows below do.
    EXPECT_EQ(turn(SceneId::yard, ""), SceneId::yard);  // the fallback
    EXPECT_EQ(rig.row(2), "No money!");                 // no empty line before this refusal
    EXPECT_EQ(rig.frame().cells[1][0].colour.foreground, red);
    EXPECT_EQ(rig.row(3), "");
}

TEST_F(Engine, ClearingSceneWithAFieldHeaderNoBlankAfterItAndAnOwnRedrawTarget) {
    state.has_ticket = "1";
    // State texts are held in code page 437, so the name is converted before it is stored.
    // screen_text gives UTF-8 back, which is why the expected screen has the plain letters.
    state.camel_type = console::utf8_to_cp437("Kaksikyttyräinen");
    rig.console.print_text("gone");
    // The ticket lets the entry check pass, and "q" matches no option, so the answer is the redraw
    // target and not the yard. "gone" must have disappeared with the clearing of the screen.
    EXPECT_EQ(turn(SceneId::yard, "q\r"), SceneId::home);  // the redraw target
    EXPECT_EQ(headless::screen_text(rig.frame()),
              "\n"
              "----------------------------------------------------------\n"
              "Chosen: Kaksikyttyräinen\n"
              "Pick again.\n"
              "A) Home\n"
              "X) Quit here\n"
              "\n"
              "COMMAND [A,X]? q\n" +
                  std::string(17, '\n'));
    EXPECT_EQ(rig.frame().cells[2][0].colour.foreground, yellow);
    // "X" quits whatever its line says.
    EXPECT_EQ(turn(SceneId::yard, "X\r"), SceneId::exit_credits);
}

TEST_F(Engine, TheXLineIsAnOptionLikeAnyOther) {
    // This X option names its own scene as the next one, so the engine must print its response and
    // stay, with no special meaning given to the letter.
    EXPECT_EQ(turn(SceneId::garage, "X\r"), SceneId::garage);
    EXPECT_EQ(rig.row(7), "COMMAND [X]? X");
    EXPECT_EQ(rig.row(9), "Served.");
    EXPECT_EQ(rig.frame().cells[8][0].colour.foreground, red);
}

constexpr std::array<std::string_view, 1> kPayout = {"Paid."};
SceneId pay(console::Console& console, GameState&) {
    // The empty colour keeps the one in use, true asks for an empty line first and 1 is the pause
    // in seconds.
    print_response(console, Response{std::nullopt, kPayout, true, 1});
    return SceneId::end;
}

// Fills the ids that a test should not reach. If one is reached, the test fails and the returned
// end stops the game instead of letting it run on.
SceneId unexpected(console::Console&, GameState&) {
    ADD_FAILURE() << "a step the test did not lead to";
    return SceneId::end;
}

// The test scenes, exit_credits as `pay` and every other step `unexpected`; `leave_out`
// drops a step and `extra` adds one, for the faulty stories.
std::vector<Step> steps_besides_the_scenes(std::optional<SceneId> leave_out = {},
                                           std::optional<Step> extra = {}) {
    std::vector<Step> steps;
    // Goes through every id a story has to define. SceneId::end is not among them, which is why a
    // step for it can be added as a fault.
    for (std::size_t i = 0; i < kStepCount; ++i) {
        const SceneId id{static_cast<int>(i)};
        // An empty optional equals no id, so nothing is left out by default.
        if (id == leave_out) continue;
        bool is_scene = false;
        for (const Scene& scene : kScenes) is_scene = is_scene || scene.id == id;
        if (!is_scene) steps.push_back({id, id == SceneId::exit_credits ? &pay : &unexpected});
    }
    // Added last and unchecked, so it can repeat an id that is already defined.
    if (extra) steps.push_back(*extra);
    return steps;
}

TEST(StoryIndex, FindsEachStepByItsId) {
    const std::vector<Step> steps = steps_besides_the_scenes();
    const Story story(kScenes, steps);
    // The addresses are compared, not the contents: the story hands out the scenes it was given,
    // so they must outlive it.
    EXPECT_EQ(story.scene(SceneId::home), &kScenes[0]);
    EXPECT_EQ(story.scene(SceneId::garage), &kScenes[2]);
    // Null means that the id has no scene, whether it belongs to a step function or is the end.
    EXPECT_EQ(story.scene(SceneId::withdrawal), nullptr);  // a step function
    EXPECT_EQ(story.scene(SceneId::end), nullptr);
    EXPECT_EQ(story.scenes().size(), kScenes.size());
    EXPECT_EQ(story.steps().size(), steps.size());
}

TEST(StoryIndex, RefusesAStoryWithAStepMissingTwiceOrForTheEnd) {
    struct Case {
        const char* fault;
        std::span<const Scene> scenes;
        std::vector<Step> steps;
    };
    const std::span<const Scene> all = kScenes;
    // Each case spoils a complete story in one way only. Keeping just the first two scenes loses
    // the garage, for which the helper adds no step because it looks at the full scene list.
    const std::vector<Case> cases = {
        {"a step missing", all, steps_besides_the_scenes(SceneId::sleep)},
        {"a scene missing", all.first(2), steps_besides_the_scenes()},
        {"a step defined twice", all, steps_besides_the_scenes({}, Step{SceneId::sleep, &pay})},
        {"a scene also given as a step", all,
         steps_besides_the_scenes({}, Step{SceneId::home, &pay})},
        {"a step for the end", all, steps_besides_the_scenes({}, Step{SceneId::end, &pay})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_THROW(Story(c.scenes, c.steps), std::invalid_argument);
    }
}

TEST(RunGame, RunsStepsUntilOneEndsTheProgram) {
    Rig rig;
    GameState state;
    init_game_state(state);
    const std::vector<Step> steps = steps_besides_the_scenes();
    const Story story(kScenes, steps);
    // One command is enough: X leads from the home scene to exit_credits, which is `pay` here, and
    // the end it returns makes run_game end the program.
    headless::type(rig.keyboard, "X\r");
    EXPECT_TRUE(rig.ends([&](console::Console& c) { run_game(c, state, story, SceneId::home); }));
    // The scene, then the step its X line names, whose response keeps the prompt's colour
    // and whose pause ran on the timer.
    EXPECT_EQ(rig.row(9), "COMMAND [A,B,X]? X");
    EXPECT_EQ(rig.row(11), "Paid.");
    EXPECT_EQ(rig.frame().cells[10][0].colour.foreground, light_grey);
    // A pause of one second lasts at least about 933 ms on the virtual timer, so 900 shows that it
    // ran without depending on the exact tick.
    EXPECT_GT(rig.events.now(), std::chrono::milliseconds(900));
    EXPECT_TRUE(rig.frame().cursor_visible);
}

}  // namespace
}  // namespace engine
