// Home airport and flight: the tickets that the bank's money buys, and a flight passed by
// drinking, the toilet or sleep, which ends at the arrival.
#include "story/scene_table.hpp"

namespace story {
namespace {

// The fourth drink, of whatever kind, passes the player out.
constexpr float kDrinkLimit = 4;

template <const Texts& texts>
struct Flight {
    static constexpr const FlightTexts& t = texts.flight;

    static constexpr std::array kAirportOptions = {
        Option{
            .line = t.airport.option('A'),
            .condition = FlagTest{&GameState::has_money, Response{yellow, texts.home_town.no_money},
                                  SceneId::home_airport},
            .change = Assignment{&GameState::has_ticket, "1"},
            .response = Response{light_grey, t.tickets},
            .next = SceneId::home_airport},
        go(t.airport.option('B'), SceneId::home_street),
        Option{.line = t.airport.option('C'),
               .condition = FlagTest{&GameState::has_ticket, Response{yellow, t.no_ticket},
                                     SceneId::home_airport},
               .next = SceneId::plane},
        quit(texts.quit),
    };

    static constexpr std::array kPlaneOptions = {
        go(t.plane.option('A'), SceneId::drinks_menu),
        go(t.plane.option('B'), SceneId::toilet),
        go(t.plane.option('C'), SceneId::sleep),
        quit(texts.quit),
    };

    static constexpr std::array kDrinksOptions = {
        Option{.line = t.drinks.option('A'),
               .response = Response{yellow, t.sold_out},
               .next = SceneId::drinks_menu},
        go(t.drinks.option('B'), SceneId::kossu),
        go(t.drinks.option('C'), SceneId::plane),
        go(t.drinks.option('D'), SceneId::custom_drink),
        quit(texts.quit),
    };

    static constexpr std::array kToiletOptions = {
        Option{.line = t.toilet.option('A'),
               .response = Response{red, t.pee},
               .next = SceneId::toilet},
        Option{.line = t.toilet.option('B'),
               .response = Response{red, t.poo},
               .next = SceneId::toilet},
        Option{.line = t.toilet.option('C'),
               .response = Response{red, t.splash},
               .next = SceneId::toilet},
        go(t.toilet.option('D'), SceneId::plane),
        quit(texts.quit),
    };

    static constexpr std::array kScenes = {
        Scene{.id = SceneId::home_airport, .header = t.airport.header, .options = kAirportOptions},
        Scene{.id = SceneId::plane, .header = t.plane.header, .options = kPlaneOptions},
        Scene{.id = SceneId::drinks_menu, .header = t.drinks.header, .options = kDrinksOptions},
        Scene{.id = SceneId::toilet, .header = t.toilet.header, .options = kToiletOptions},
    };

    // "B" at the drinks menu: the drink is counted first, and the limit decides what follows.
    static SceneId kossu(console::Console& console, GameState& state) {
        state.drink_count += 1;
        if (state.drink_count == kDrinkLimit) return SceneId::passed_out;
        print_response(console, Response{red, t.kossu});
        return SceneId::plane;
    }

    // A drink of the player's own choosing: counted before it is ordered, and the limit is
    // looked at only once the order has been read back.
    static SceneId custom_drink(console::Console& console, GameState& state) {
        state.drink_count += 1;
        engine::print_separator(console);
        console.set_color(green);
        state.drink_order = console.read_line(t.drink_prompt);
        console.set_color(yellow);
        print_line(console, t.your_order);
        print_line(console, state.drink_order);
        print_line(console, t.enjoy);
        return state.drink_count == kDrinkLimit ? SceneId::passed_out : SceneId::plane;
    }

    static SceneId passed_out(console::Console& console, GameState&) {
        print_response(console, Response{light_red, t.passed_out});
        return SceneId::sleep;
    }

    static SceneId sleep(console::Console& console, GameState&) {
        print_response(console, Response{red, t.sleep});
        return SceneId::arrival;
    }

    static constexpr std::array kSteps = {
        Step{SceneId::kossu, &kossu},
        Step{SceneId::custom_drink, &custom_drink},
        Step{SceneId::passed_out, &passed_out},
        Step{SceneId::sleep, &sleep},
    };
};

}  // namespace

AreaTables flight(const Language& language) {
    return tables_of<Flight>(language);
}

}  // namespace story
