// Destination airport and hotel: the arrival in the hot country, local money, a room with a
// signed register, and the language that opens the camel rental.
#include "story/scene_table.hpp"

namespace story {
namespace {

// The arrival and the look around share the airport's description after its first line.
constexpr std::array kArrival = {
    "Astut ulos koneesta. Lentokenttä on ihan tulikuuma"_cp437,
    "ja väkeä kuhisee joka puolella kuin muurahaispesässä."_cp437,
    "Paikka on täynnä kauppiaita, henkilökuntaa, asiakkaita, hulluja,"_cp437,
    "sotilaita ja poliitikkoja."_cp437,
};
constexpr std::array kLookAround = {
    "Lentokenttä on ihan tulikuuma"_cp437,
    kArrival[1],
    kArrival[2],
    kArrival[3],
    ""_cp437,
    "Eräässä nurkassa sekopäinen ukkeli huitoo käsillään"_cp437,
    "ja laulelee itsekseen jotain käsittämätöntä."_cp437,
    ""_cp437,
    "Muuten kenttä näyttää ihan tavalliselta, paitsi että Sulhafin"_cp437,
    "sotilaat vartioivat sitä innokkaasti pyssyt ojossa."_cp437,
    ""_cp437,
};

constexpr std::array kMoneyExchangeLines = {
    "Saat läjän epämääräisillä koukeroilla varustettuja rahoja."_cp437};
// Needs no money of the home country, and can be repeated.
constexpr Response money_exchange{red, kMoneyExchangeLines};

constexpr std::array kHotAirportHeader = {"Olet kuumalla lentokentällä."_cp437};
constexpr std::array kHotAirportOptions = {
    go("A) Pällistele ympärillesi"_cp437, SceneId::look_around),
    go("B) Mene ulos", SceneId::outside),
    Option{.line = "C) Money exchange",
           .change = Assignment{&GameState::has_local_currency, "1"},
           .response = money_exchange,
           .next = SceneId::hot_airport},
    go("D) Jututa hullua", SceneId::madman),
    quit(),
};

constexpr std::array kBabble = {
    "Lähestyt ukkelia ja möläytät jotain epämääräistä säästä."_cp437,
    "Ukkeli vetää sinua saman tien turpaan. AUTS! :("_cp437,
};
constexpr std::array kBeer = {
    "Tarjoudut ostamaan ukolle birran, mutta heti kun saat jotain"_cp437,
    "möläytettyä, ukko vetää sinua turpaan. Ei kai sitä sitten janota. 8-("_cp437,
};

constexpr std::array kMadmanHeader = {"Luimit porukoiden ohi hullun ukkelin luo."_cp437};
constexpr std::array kMadmanOptions = {
    Option{.line = "A) Höpise ukkelin kanssa"_cp437,
           .response = Response{red, kBabble},
           .next = SceneId::madman},
    go("B) Palaa porteille", SceneId::hot_airport),
    Option{.line = "C) Tarjoa ukolle birra",
           .response = Response{red, kBeer},
           .next = SceneId::madman},
    quit(),
};

// The two refusals printed right below the typed command, without the usual blank line.
constexpr std::array kNoCurrency = {"Sinulla ei ole paikallista valuuttaa."_cp437};
constexpr std::array kNoLanguage = {"Et osaa mölytä vielä paikallista kieltä."_cp437};
constexpr std::array kNoRoom = {"Et ole varannut huonetta."_cp437};

constexpr std::array kOutsideHeader = {
    "Käppäilet ulos."_cp437,
    "Ympärillä on muutama muru hiekkaa."_cp437,
};
constexpr std::array kOutsideOptions = {
    go("A) Los Hotelliin", SceneId::hotel_reception),
    Option{
        .line = "B) Vuokraa kameli",
        .condition = FlagTest{&GameState::knows_language,
                              Response{.colour = red, .lines = kNoLanguage, .blank_before = false},
                              SceneId::outside},
        .next = SceneId::camel_type_menu},
    quit(),
};

constexpr std::array kReceptionHeader = {"Saavut hotellin respaan."_cp437};
constexpr std::array kReceptionOptions = {
    go("A) Ota huone", SceneId::hotel_registration),
    go("B) Ulos", SceneId::outside),
    go("C) Huoneeseen.", SceneId::hotel_room),
    quit(),
};

constexpr std::array kLessonLines = {
    "Opettelet kielen ja aakkoset."_cp437,
    "$$@£££${[{[åäå'pä... ?I"_cp437,
    "Kirjaimet ovat niin kyrillisiä, ettei niihin pystyisi edes Pentium-kone."_cp437,
    "Millaisilla näppäimistöillä täkäläiset oikein kirjoittavat? :)"_cp437,
    ""_cp437,
    "Nyt sitten eikun menox sano..."_cp437,
};
constexpr Response language_lesson{yellow, kLessonLines};

constexpr std::array kRoomHeader = {"Olet hotellihuoneessasi."_cp437};
constexpr std::array kRoomOptions = {
    Option{.line = "A) Opettele kieli ja kirjaimet",
           .change = Assignment{&GameState::knows_language, "1"},
           .response = language_lesson,
           .next = SceneId::hotel_room},
    go("B) Mene ulos", SceneId::outside),
    quit(),
};

constexpr std::array kScenes = {
    Scene{.id = SceneId::hot_airport, .header = kHotAirportHeader, .options = kHotAirportOptions},
    Scene{.id = SceneId::madman, .header = kMadmanHeader, .options = kMadmanOptions},
    Scene{.id = SceneId::outside,
          .header_colour = yellow,
          .header = kOutsideHeader,
          .options = kOutsideOptions},
    // Without local money the player is sent back to the airport, not out to the street.
    Scene{.id = SceneId::hotel_reception,
          .entry_check =
              FlagTest{&GameState::has_local_currency,
                       Response{.colour = red, .lines = kNoCurrency, .blank_before = false},
                       SceneId::hot_airport},
          .header = kReceptionHeader,
          .blank_after_header = false,
          .options = kReceptionOptions},
    Scene{.id = SceneId::hotel_room,
          .entry_check =
              FlagTest{&GameState::room_booked, Response{red, kNoRoom}, SceneId::hotel_reception},
          .header_colour = yellow,
          .header = kRoomHeader,
          .options = kRoomOptions},
};

SceneId arrival(console::Console& console, GameState&) {
    print_response(console, Response{.colour = yellow, .lines = kArrival, .pause_seconds = 1});
    return SceneId::hot_airport;
}

SceneId look_around(console::Console& console, GameState&) {
    console.clear_screen();
    print_response(console, Response{.colour = yellow, .lines = kLookAround, .pause_seconds = 1});
    return SceneId::hot_airport;
}

// The label's length decides where the name lands: behind it if the name fits in the 36
// columns left, otherwise on the next row (see the fit rule of print_text).
constexpr auto kKnownAs = "Sinut tunnetaan nyt hotellissa siis nimellä "_cp437;
static_assert(kKnownAs.size() == 44);
constexpr std::array kWriteName = {"Kirjoitappas nyt nimesi kirjaan."_cp437};
constexpr std::array kBellboy = {
    "Hotellin pikkolo saattaa sinut huoneeseesi ja raahaa laukkusi perässä."_cp437};

SceneId hotel_registration(console::Console& console, GameState& state) {
    console.clear_screen();
    console.print_newline();
    console.set_color(yellow);
    print_lines(console, kWriteName);
    console.print_newline();
    console.set_color(cyan);
    state.guest_name = console.read_line("Nimesi ");
    state.room_booked = "1";
    console.clear_screen();
    console.set_color(light_magenta);
    console.print_text(kKnownAs);
    print_line(console, state.guest_name);
    print_response(console, Response{red, kBellboy});
    return SceneId::hotel_room;
}

constexpr std::array kSteps = {
    Step{SceneId::arrival, &arrival},
    Step{SceneId::look_around, &look_around},
    Step{SceneId::hotel_registration, &hotel_registration},
};

}  // namespace

std::span<const engine::Scene> hotel_scenes() {
    return kScenes;
}
std::span<const engine::Step> hotel_steps() {
    return kSteps;
}

}  // namespace story
