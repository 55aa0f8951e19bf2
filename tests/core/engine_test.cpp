// The scene machinery on a small story of its own: layout, derived prompt, matching, flag
// tests, responses and redraws.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "console/cp437.hpp"
#include "engine/scene.hpp"
#include "fixture.hpp"

namespace engine {
namespace {

using fixture::Rig;

constexpr std::array<std::string_view, 1> kRefusalLines = {"No money!"};
constexpr std::array<std::string_view, 2> kServedLines = {"Served.", "Enjoy."};
constexpr std::array<std::string_view, 1> kHeader = {"You are in a test."};
constexpr std::array<std::string_view, 2> kFieldHeader = {"Chosen: ", "Pick again."};

constexpr FlagTest kNeedsMoney{&GameState::has_money, {14, kRefusalLines}, SceneId::home};
constexpr FlagTest kNeedsTicket{&GameState::has_ticket, {4, kRefusalLines, false}, SceneId::yard};

constexpr std::array kHomeOptions = {
    Option{"A) Buy", kNeedsMoney, Assignment{&GameState::camel_type, "bought"},
           Response{7, kServedLines}, SceneId::home},
    Option{"B) Elsewhere", {}, {}, {}, SceneId::yard},
    Option{"X) Lopeta", {}, {}, {}, SceneId::exit_credits},
};
constexpr std::array kYardOptions = {
    Option{"A) Home", {}, {}, {}, SceneId::home},
    Option{"X) Quit here", {}, {}, {}, SceneId::exit_credits},
};

const std::array kScenes = {
    Scene{SceneId::home, {}, false, 3, kHeader, {}, nullptr, true, kHomeOptions, {}},
    Scene{SceneId::yard, kNeedsTicket, true, 14, kFieldHeader, 0, &GameState::camel_type, false,
          kYardOptions, SceneId::home},
};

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
    EXPECT_EQ(command_prompt(kScenes[0]), "COMMAND [A,B,X]");
    EXPECT_EQ(command_prompt(kScenes[1]), "COMMAND [A,X]");
}

TEST_F(Engine, DrawsTheSceneLineByLineInItsColoursAndReadsTheCommand) {
    rig.console.print_text("above");
    rig.console.print_newline();
    EXPECT_EQ(turn(SceneId::home, "B\r"), SceneId::yard);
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
    EXPECT_EQ(turn(SceneId::home, "A\r"), SceneId::home);
    EXPECT_EQ(rig.row(10), "");
    EXPECT_EQ(rig.row(11), "No money!");
    EXPECT_EQ(rig.frame().cells[10][0].colour.foreground, 14);
    EXPECT_EQ(state.camel_type, "0");
    // With the flag set: the change, then the response in its colour, between empty lines.
    state.has_money = "1";
    EXPECT_EQ(turn(SceneId::home, "A\r"), SceneId::home);
    EXPECT_EQ(state.camel_type, "bought");
    EXPECT_EQ(rig.row(21), "");
    EXPECT_EQ(rig.row(22), "Served.");
    EXPECT_EQ(rig.row(23), "Enjoy.");
    EXPECT_EQ(rig.frame().cells[21][0].colour.foreground, 7);
}

TEST_F(Engine, AnEntryCheckRefusesBeforeDrawingAnything) {
    rig.console.print_text("typed");
    rig.console.print_newline();
    EXPECT_EQ(turn(SceneId::yard, ""), SceneId::yard);  // the fallback
    EXPECT_EQ(rig.row(2), "No money!");                 // no empty line before this refusal
    EXPECT_EQ(rig.frame().cells[1][0].colour.foreground, 4);
    EXPECT_EQ(rig.row(3), "");
}

TEST_F(Engine, ClearingSceneWithAFieldHeaderNoBlankAfterItAndAnOwnRedrawTarget) {
    state.has_ticket = "1";
    state.camel_type = console::utf8_to_cp437("Kaksikyttyräinen");
    rig.console.print_text("gone");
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
    EXPECT_EQ(rig.frame().cells[2][0].colour.foreground, 14);
    // "X" quits whatever its line says.
    EXPECT_EQ(turn(SceneId::yard, "X\r"), SceneId::exit_credits);
}

constexpr std::array<std::string_view, 1> kPayout = {"Paid."};
SceneId pay(console::Console& console, GameState&) {
    print_response(console, Response{std::nullopt, kPayout, true, 1});
    return SceneId::end;
}

TEST(RunGame, RunsStepsUntilOneEndsTheProgram) {
    Rig rig;
    GameState state;
    init_game_state(state);
    const std::array steps = {Step{SceneId::withdrawal, &pay}};
    headless::type(rig.keyboard, "B\rA\r");
    rig.console.set_color(2);
    EXPECT_TRUE(rig.ends([&](console::Console& c) {
        run_game(c, state, Story{std::span(kScenes).first(1), steps}, SceneId::withdrawal);
    }));
    // A response without a colour keeps the colour in force; its pause ran on the timer.
    EXPECT_EQ(rig.row(2), "Paid.");
    EXPECT_EQ(rig.frame().cells[1][0].colour.foreground, 2);
    EXPECT_GT(rig.events.now(), std::chrono::milliseconds(900));
    EXPECT_TRUE(rig.frame().cursor_visible);
}

}  // namespace
}  // namespace engine
