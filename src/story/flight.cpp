// Home airport and flight: the tickets that the bank's money buys, and a flight passed by
// drinking, the toilet or sleep, which ends at the arrival.
#include "story/scene_table.hpp"

namespace story {
namespace {

// The fourth drink, of whatever kind, passes the player out.
constexpr float kDrinkLimit = 4;

constexpr std::array kNoTicket = {"Sinulla ei ole matkalippua!"_cp437};
constexpr std::array kTickets = {"Matkaliput ovat hallussasi"_cp437};

constexpr std::array kAirportHeader = {"Olet Lentokentällä."_cp437};
constexpr std::array kAirportOptions = {
    Option{.line = "A) Osta matkalippu",
           .condition =
               FlagTest{&GameState::has_money, Response{yellow, kNoMoney}, SceneId::home_airport},
           .change = Assignment{&GameState::has_ticket, "1"},
           .response = Response{light_grey, kTickets},
           .next = SceneId::home_airport},
    go("B) Kotikadulle", SceneId::home_street),
    Option{.line = "C) Lentokoneeseen",
           .condition =
               FlagTest{&GameState::has_ticket, Response{yellow, kNoTicket}, SceneId::home_airport},
           .next = SceneId::plane},
    quit(),
};

constexpr std::array kPlaneHeader = {"Olet Lentokoneessa."_cp437};
constexpr std::array kPlaneOptions = {
    go("A) Osta VIINAA", SceneId::drinks_menu),
    go("B) Vessaan", SceneId::toilet),
    go("C) Nuku", SceneId::sleep),
    quit(),
};

constexpr std::array kSoldOut = {
    "Lasoli on valitettavasti loppunut. Koneen kapteeni joi viimeiset"_cp437,
    "tipat jo ennen nousua. Se selittääkin, miksi kone lentää siksakkia. ;)"_cp437,
};

constexpr std::array kDrinksHeader = {"Haluat ruveta siis ryyppäämään. Valitse:"_cp437};
constexpr std::array kDrinksOptions = {
    Option{
        .line = "A) Lasolia", .response = Response{yellow, kSoldOut}, .next = SceneId::drinks_menu},
    go("B) Kossua", SceneId::kossu),
    go("C) Ei mitään"_cp437, SceneId::plane),
    go("D) Muuta", SceneId::custom_drink),
    quit(),
};

constexpr std::array kPee = {
    "Lorotat äänekkäästi pönttöön: LORISLORISLORIS..."_cp437,
    "\"AAAHHH! Mikä helpotus!\" parahdat."_cp437,
};
constexpr std::array kPoo = {
    "Päästät pönttöön niin hirmuisen kasan, että vessa tukkeutuu saman tien"_cp437,
    "eikä vedä enää sitten millään."_cp437,
    "Helpotus on naurettavan ihana. :)"_cp437,
};
constexpr std::array kSplash = {
    "Läträät vettä lavuaarissa niin, että peili on pian täynnä roiskeita."_cp437,
    "Samalla lurittelet iloisesti:"_cp437,
    "Laa-laa-lalalaa-lii-laa-lallallaa-lii-laa!"_cp437,
    "PS. Kuulostipa hienolta! ;)"_cp437,
};

constexpr std::array kToiletHeader = {"Kompuroit pää kolmantena jalkana vessaan."_cp437};
constexpr std::array kToiletOptions = {
    Option{.line = "A) Kuse", .response = Response{red, kPee}, .next = SceneId::toilet},
    Option{.line = "B) Pasko", .response = Response{red, kPoo}, .next = SceneId::toilet},
    Option{.line = "C) Läträä muuten vaan"_cp437,
           .response = Response{red, kSplash},
           .next = SceneId::toilet},
    go("D) Takaisin paikalle", SceneId::plane),
    quit(),
};

constexpr std::array kScenes = {
    Scene{.id = SceneId::home_airport, .header = kAirportHeader, .options = kAirportOptions},
    Scene{.id = SceneId::plane, .header = kPlaneHeader, .options = kPlaneOptions},
    Scene{.id = SceneId::drinks_menu, .header = kDrinksHeader, .options = kDrinksOptions},
    Scene{.id = SceneId::toilet, .header = kToiletHeader, .options = kToiletOptions},
};

constexpr std::array kKossu = {"Kossua koneeseen ;!"_cp437};
constexpr std::array kPassedOut = {"Olet juonut jo (HIK) liikaa!"_cp437,
                                   "Siispä SAMMUT. 8-0"_cp437};
constexpr std::array kSleep = {"Vedät unta pahkuraasi loppumatkan. Heräät perilläZZZZZ."_cp437};

// "B" at the drinks menu: the drink is counted first, and the limit decides what follows.
SceneId kossu(console::Console& console, GameState& state) {
    state.drink_count += 1;
    if (state.drink_count == kDrinkLimit) return SceneId::passed_out;
    print_response(console, Response{red, kKossu});
    return SceneId::plane;
}

// A drink of the player's own choosing: counted before it is ordered, and the limit is
// looked at only once the order has been read back.
SceneId custom_drink(console::Console& console, GameState& state) {
    state.drink_count += 1;
    engine::print_separator(console);
    console.set_color(green);
    state.drink_order = console.read_line("Mitä viinaa saisi olla "_cp437);
    console.set_color(yellow);
    print_line(console, "Tilauksesi:");
    print_line(console, state.drink_order);
    print_line(console, "Nautit täysin siemauksin! =P"_cp437);
    return state.drink_count == kDrinkLimit ? SceneId::passed_out : SceneId::plane;
}

SceneId passed_out(console::Console& console, GameState&) {
    print_response(console, Response{light_red, kPassedOut});
    return SceneId::sleep;
}

SceneId sleep(console::Console& console, GameState&) {
    print_response(console, Response{red, kSleep});
    return SceneId::arrival;
}

constexpr std::array kSteps = {
    Step{SceneId::kossu, &kossu},
    Step{SceneId::custom_drink, &custom_drink},
    Step{SceneId::passed_out, &passed_out},
    Step{SceneId::sleep, &sleep},
};

}  // namespace

std::span<const engine::Scene> flight_scenes() {
    return kScenes;
}
std::span<const engine::Step> flight_steps() {
    return kSteps;
}

}  // namespace story
