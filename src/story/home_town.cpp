// Briefing and home town: the mission, the way out of the house, and the bank whose money the
// plane tickets need.
#include "story/scene_table.hpp"

namespace story {
namespace {

// Builds the opening area as tables of scenes and options, plus two functions for what a table row
// can't express. Play enters at the briefing, which leads to the home, and from there the menus
// connect yard, garage, street, bank and kiosk, with the airport as the way onward. The withdrawal
// raises a money flag in the game state, which the kiosk here and the ticket sale in the flight
// area both test. The texts are a template parameter, so each language gets its own set of
// constant tables. Members are initialised from earlier ones, so options must stay above the
// scenes that use them.
template <const Texts& texts>
struct HomeTown {
    static constexpr const HomeTownTexts& t = texts.home_town;

    static constexpr std::array kHomeOptions = {
        go(t.home.option('A'), SceneId::yard),
        quit(texts.quit),
    };
    static constexpr std::array kYardOptions = {
        go(t.yard.option('A'), SceneId::garage),
        go(t.yard.option('B'), SceneId::home_street),
        quit(texts.quit),
    };
    // The garage only lists the gear in its header; its one way on leads back to the yard.
    static constexpr std::array kGarageOptions = {
        go(t.garage.option('A'), SceneId::yard),
        quit(texts.quit),
    };
    static constexpr std::array kStreetOptions = {
        go(t.street.option('A'), SceneId::bank),
        go(t.street.option('B'), SceneId::kiosk),
        go(t.street.option('C'), SceneId::home_airport),
        quit(texts.quit),
    };
    static constexpr std::array kBankOptions = {
        go(t.bank.option('A'), SceneId::bank_counter),
        go(t.bank.option('B'), SceneId::home_street),
        quit(texts.quit),
    };
    static constexpr std::array kCounterOptions = {
        go(t.counter.option('A'), SceneId::withdrawal),
        go(t.counter.option('B'), SceneId::home_street),
        quit(texts.quit),
    };

    // Shared by both purchases: without money the refusal appears in yellow and the player stays
    // at the kiosk. Buying has no assignment, so the money flag survives any number of purchases.
    static constexpr FlagTest kNeedsMoney{&GameState::has_money, Response{yellow, t.no_money},
                                          SceneId::kiosk};
    static constexpr std::array kKioskOptions = {
        Option{.line = t.kiosk.option('A'),
               .condition = kNeedsMoney,
               .response = Response{light_grey, t.cigarettes},
               .next = SceneId::kiosk},
        go(t.kiosk.option('B'), SceneId::home_street),
        Option{.line = t.kiosk.option('C'),
               .condition = kNeedsMoney,
               .response = Response{light_grey, t.light},
               .next = SceneId::kiosk},
        quit(texts.quit),
    };

    static constexpr std::array kScenes = {
        Scene{.id = SceneId::home, .header = t.home.header, .options = kHomeOptions},
        // The yard is drawn on a cleared screen every time, redraws included.
        Scene{.id = SceneId::yard,
              .clears_screen = true,
              .header = t.yard.header,
              .options = kYardOptions},
        Scene{.id = SceneId::garage, .header = t.garage.header, .options = kGarageOptions},
        Scene{.id = SceneId::home_street, .header = t.street.header, .options = kStreetOptions},
        Scene{.id = SceneId::bank, .header = t.bank.header, .options = kBankOptions},
        Scene{.id = SceneId::bank_counter, .header = t.counter.header, .options = kCounterOptions},
        Scene{.id = SceneId::kiosk, .header = t.kiosk.header, .options = kKioskOptions},
    };

    static SceneId briefing(console::Console& console, GameState&) {
        console.clear_screen();
        console.set_color(yellow);
        print_lines(console, t.story);
        console.set_color(light_magenta);
        print_lines(console, t.mission);
        console.set_color(red);
        print_line(console, t.warning);
        console.print_newline();
        return SceneId::home;
    }

    // The account pays out four times; every later attempt finds it empty. The payout keeps
    // the prompt's light grey and lets the money sink in for a second.
    static SceneId withdrawal(console::Console& console, GameState& state) {
        state.has_money = "1";
        console.print_newline();
        state.withdrawal_count += 1;
        // With a count starting at 0, attempts one to four pay out and the fifth reaches 5.
        if (state.withdrawal_count == 5) {
            console.set_color(red);
            print_lines(console, t.empty_account);
            // Stepping back to 4 makes the next attempt reach 5 again; without it the count would
            // go on to 6, miss the equality test and pay out.
            state.withdrawal_count = 4;
        } else {
            print_lines(console, t.payout);
            console.delay_seconds(1);
        }
        // Both outcomes lead to the bank hall, so another attempt means going to the counter
        // again.
        return SceneId::bank;
    }

    // These ids have no row in kScenes: their functions print and return the next scene
    // themselves.
    static constexpr std::array kSteps = {
        Step{SceneId::briefing, &briefing},
        Step{SceneId::withdrawal, &withdrawal},
    };
};

}  // namespace

AreaTables home_town(const Language& language) {
    return tables_of<HomeTown>(language);
}

}  // namespace story
