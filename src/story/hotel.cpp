// Destination airport and hotel: the arrival in the hot country, local money, a room with a
// signed register, and the language that opens the camel rental.
#include "story/scene_table.hpp"

namespace story {
namespace {

template <const Texts& texts>
struct Hotel {
    static constexpr const HotelTexts& t = texts.hotel;

    // The arrival and the look around share the airport's description after its first line.
    static constexpr std::array kArrival = {t.arrival, t.airport[0], t.airport[1], t.airport[2]};
    static constexpr std::array kLookAround = {
        t.look_opening,     t.airport[0],       t.airport[1],       t.airport[2],
        std::string_view{}, t.madman_corner[0], t.madman_corner[1], std::string_view{},
        t.soldiers[0],      t.soldiers[1],      std::string_view{},
    };

    // Needs no money of the home country, and can be repeated.
    static constexpr Response kMoneyExchange{red, t.money_exchange};

    static constexpr std::array kHotAirportOptions = {
        go(t.hot_airport.option('A'), SceneId::look_around),
        go(t.hot_airport.option('B'), SceneId::outside),
        Option{.line = t.hot_airport.option('C'),
               .change = Assignment{&GameState::has_local_currency, "1"},
               .response = kMoneyExchange,
               .next = SceneId::hot_airport},
        go(t.hot_airport.option('D'), SceneId::madman),
        quit(texts.quit),
    };

    static constexpr std::array kMadmanOptions = {
        Option{.line = t.madman.option('A'),
               .response = Response{red, t.babble},
               .next = SceneId::madman},
        go(t.madman.option('B'), SceneId::hot_airport),
        Option{.line = t.madman.option('C'),
               .response = Response{red, t.beer},
               .next = SceneId::madman},
        quit(texts.quit),
    };

    // The language and the currency refusals are printed right below the typed command,
    // without the usual blank line.
    static constexpr std::array kOutsideOptions = {
        go(t.outside.option('A'), SceneId::hotel_reception),
        Option{.line = t.outside.option('B'),
               .condition =
                   FlagTest{&GameState::knows_language,
                            Response{.colour = red, .lines = t.no_language, .blank_before = false},
                            SceneId::outside},
               .next = SceneId::camel_type_menu},
        quit(texts.quit),
    };

    static constexpr std::array kReceptionOptions = {
        go(t.reception.option('A'), SceneId::hotel_registration),
        go(t.reception.option('B'), SceneId::outside),
        go(t.reception.option('C'), SceneId::hotel_room),
        quit(texts.quit),
    };

    static constexpr Response kLanguageLesson{yellow, t.lesson};
    static constexpr std::array kRoomOptions = {
        Option{.line = t.room.option('A'),
               .change = Assignment{&GameState::knows_language, "1"},
               .response = kLanguageLesson,
               .next = SceneId::hotel_room},
        go(t.room.option('B'), SceneId::outside),
        quit(texts.quit),
    };

    static constexpr std::array kScenes = {
        Scene{.id = SceneId::hot_airport,
              .header = t.hot_airport.header,
              .options = kHotAirportOptions},
        Scene{.id = SceneId::madman, .header = t.madman.header, .options = kMadmanOptions},
        Scene{.id = SceneId::outside,
              .header_colour = yellow,
              .header = t.outside.header,
              .options = kOutsideOptions},
        // Without local money the player is sent back to the airport, not out to the street.
        Scene{.id = SceneId::hotel_reception,
              .entry_check =
                  FlagTest{&GameState::has_local_currency,
                           Response{.colour = red, .lines = t.no_currency, .blank_before = false},
                           SceneId::hot_airport},
              .header = t.reception.header,
              .blank_after_header = false,
              .options = kReceptionOptions},
        Scene{.id = SceneId::hotel_room,
              .entry_check = FlagTest{&GameState::room_booked, Response{red, t.no_room},
                                      SceneId::hotel_reception},
              .header_colour = yellow,
              .header = t.room.header,
              .options = kRoomOptions},
    };

    static SceneId arrival(console::Console& console, GameState&) {
        print_response(console, Response{.colour = yellow, .lines = kArrival, .pause_seconds = 1});
        return SceneId::hot_airport;
    }

    static SceneId look_around(console::Console& console, GameState&) {
        console.clear_screen();
        print_response(console,
                       Response{.colour = yellow, .lines = kLookAround, .pause_seconds = 1});
        return SceneId::hot_airport;
    }

    // The label's length decides where the name lands: behind it if the name fits in the 36
    // columns left, otherwise on the next row (see the fit rule of print_text).
    static SceneId hotel_registration(console::Console& console, GameState& state) {
        console.clear_screen();
        console.print_newline();
        console.set_color(yellow);
        print_lines(console, t.write_name);
        console.print_newline();
        console.set_color(cyan);
        state.guest_name = console.read_line(t.name_prompt);
        state.room_booked = "1";
        console.clear_screen();
        console.set_color(light_magenta);
        console.print_text(t.known_as);
        print_line(console, state.guest_name);
        print_response(console, Response{red, t.bellboy});
        return SceneId::hotel_room;
    }

    static constexpr std::array kSteps = {
        Step{SceneId::arrival, &arrival},
        Step{SceneId::look_around, &look_around},
        Step{SceneId::hotel_registration, &hotel_registration},
    };
};

}  // namespace

AreaTables hotel(const Language& language) {
    return tables_of<Hotel>(language);
}

}  // namespace story
