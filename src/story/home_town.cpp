// Briefing and home town: the mission, the way out of the house, and the bank whose money the
// plane tickets need.
#include "story/scene_table.hpp"

namespace story {
namespace {

constexpr std::array kStory = {
    "Olet juuri palannut edellisestä keikastasi (pelaa ihmeessä ensin osa 1!)"_cp437,
    "ja mutustelet iltapalaksi makkaraa, kun pomosi ponnahtaa yhtäkkiä esiin"_cp437,
    "keittiön kaapista. Makkara menee väärään kurkkuun ja meinaat tukehtua."_cp437,
    "\"MITÄ IHMETTÄ TÄÄLLÄ TAPAHTUU?!\" saat lopulta köhittyä."_cp437,
    "Pomo availee suutaan kuin kala kuivalla maalla ja saa viimein sanottua:"_cp437,
    "\"Sulle olis taas vähän hommia...\""_cp437,
    "Olet jo kieltäytymässä, mutta pomo jatkaa: \"Palkka on sata miljoonaa.\""_cp437,
    "Otat homman vastaan siltä istumalta. :)"_cp437,
};

constexpr std::array kMission = {
    ""_cp437,
    "Tämänkertainen tehtäväsi:"_cp437,
    ""_cp437,
    "Todista koko maailmalle, että diktaattori Sulhaf käyttää rintaliivejä!"_cp437,
    "Homma ei tule olemaan niin helppo, kuin luulisi... ;)"_cp437,
};

// The warning and the freeware note share one line, 21 blanks apart.
constexpr auto kWarning =
    "CAPS LOCK päälle! Vain ISOT kirjaimet käy!"
    "                     "
    "(Freeware)"_cp437;
static_assert(kWarning.size() == 73);

constexpr std::array kHomeHeader = {"Pomosi häipyi. Olet yksin kotona."_cp437};
constexpr std::array kHomeOptions = {
    go("A) Pihalle", SceneId::yard),
    quit(),
};

constexpr std::array kYardHeader = {"Olet kotipihallasi."_cp437};
constexpr std::array kYardOptions = {
    go("A) Varustaudu", SceneId::garage),
    go("B) Kotikadulle", SceneId::home_street),
    quit(),
};

constexpr std::array kGarageHeader = {
    "Varustaudut autotallissasi. Otat mukaasi:"_cp437,
    "- Tavallisen kameran"_cp437,
    "- Sorkkaraudan"_cp437,
    "- Piilokameran"_cp437,
    "- Kuokan"_cp437,
};
constexpr std::array kGarageOptions = {
    go("A) Pihalle", SceneId::yard),
    quit(),
};

constexpr std::array kStreetHeader = {"Olet kotikadullasi."_cp437};
constexpr std::array kStreetOptions = {
    go("A) Pankkiin", SceneId::bank),
    go("B) Kioskille", SceneId::kiosk),
    go("C) Lentokentälle"_cp437, SceneId::home_airport),
    quit(),
};

constexpr std::array kBankHeader = {"Olet pankissa."_cp437};
constexpr std::array kBankOptions = {
    go("A) Jonota tiskille", SceneId::bank_counter),
    go("B) Kotikadulle", SceneId::home_street),
    quit(),
};

constexpr std::array kCounterHeader = {"Olet pankin tiskillä."_cp437};
constexpr std::array kCounterOptions = {
    go("A) Nosta rahaa", SceneId::withdrawal),
    go("B) Kotikadulle", SceneId::home_street),
    quit(),
};

constexpr std::array kCigarettes = {"Nyt olet tupakka-askia rikkaampi! :)"_cp437};
constexpr std::array kLight = {"Nyt sinulla on tulta. :)"_cp437};
constexpr FlagTest kNeedsMoney{&GameState::has_money, Response{yellow, kNoMoney}, SceneId::kiosk};

constexpr std::array kKioskHeader = {"Olet kioskilla."_cp437};
constexpr std::array kKioskOptions = {
    Option{.line = "A) Osta röökiä"_cp437,
           .condition = kNeedsMoney,
           .response = Response{light_grey, kCigarettes},
           .next = SceneId::kiosk},
    go("B) Kotikadulle", SceneId::home_street),
    Option{.line = "C) Osta tulta",
           .condition = kNeedsMoney,
           .response = Response{light_grey, kLight},
           .next = SceneId::kiosk},
    quit(),
};

constexpr std::array kScenes = {
    Scene{.id = SceneId::home, .header = kHomeHeader, .options = kHomeOptions},
    // The yard is drawn on a cleared screen every time, redraws included.
    Scene{
        .id = SceneId::yard, .clears_screen = true, .header = kYardHeader, .options = kYardOptions},
    Scene{.id = SceneId::garage, .header = kGarageHeader, .options = kGarageOptions},
    Scene{.id = SceneId::home_street, .header = kStreetHeader, .options = kStreetOptions},
    Scene{.id = SceneId::bank, .header = kBankHeader, .options = kBankOptions},
    Scene{.id = SceneId::bank_counter, .header = kCounterHeader, .options = kCounterOptions},
    Scene{.id = SceneId::kiosk, .header = kKioskHeader, .options = kKioskOptions},
};

SceneId briefing(console::Console& console, GameState&) {
    console.clear_screen();
    console.set_color(yellow);
    print_lines(console, kStory);
    console.set_color(light_magenta);
    print_lines(console, kMission);
    console.set_color(red);
    print_line(console, kWarning);
    console.print_newline();
    return SceneId::home;
}

constexpr std::array kPayout = {"Nostat 100 tmk rahaa tililtäsi"_cp437};
constexpr std::array kEmpty = {"Tilisi on tyhjä"_cp437};

// The account pays out four times; every later attempt finds it empty. The payout keeps the
// prompt's light grey and lets the money sink in for a second.
SceneId withdrawal(console::Console& console, GameState& state) {
    state.has_money = "1";
    console.print_newline();
    state.withdrawal_count += 1;
    if (state.withdrawal_count == 5) {
        console.set_color(red);
        print_lines(console, kEmpty);
        state.withdrawal_count = 4;
    } else {
        print_lines(console, kPayout);
        console.delay_seconds(1);
    }
    return SceneId::bank;
}

constexpr std::array kSteps = {
    Step{SceneId::briefing, &briefing},
    Step{SceneId::withdrawal, &withdrawal},
};

}  // namespace

std::span<const engine::Scene> home_town_scenes() {
    return kScenes;
}
std::span<const engine::Step> home_town_steps() {
    return kSteps;
}

}  // namespace story
