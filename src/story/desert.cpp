// Camel rental and desert journey: three camel choices and their summary, the travel gear, and
// the way through the desert to the signpost, where the game ends.
#include "story/scene_table.hpp"

namespace story {
namespace {

// The camel choices are stored as their descriptions, which the summary prints.
constexpr auto kOneHump = "Yksikyttyräinen"_cp437;
constexpr auto kTwoHumps = "Kaksikyttyräinen"_cp437;
constexpr auto kThisYear = "Tämän vuoden malli"_cp437;
constexpr auto kLastYear = "Viimevuoden malli"_cp437;
constexpr auto kTrained = "Treenattu huippukunto"_cp437;
constexpr auto kNormal = "Normaalikunto"_cp437;

constexpr std::array kTypeHeader = {"Valitse kamelityyppi."_cp437};
constexpr std::array kTypeOptions = {
    Option{.line = "A) 1 Kyttyräinen"_cp437,
           .change = Assignment{&GameState::camel_type, kOneHump},
           .next = SceneId::camel_model_menu},
    Option{.line = "B) 2 kyttyräinen"_cp437,
           .change = Assignment{&GameState::camel_type, kTwoHumps},
           .next = SceneId::camel_model_menu},
    quit(),
};

// The first line ends with the camel type just chosen.
constexpr std::array kModelHeader = {"Valintasi: "_cp437, "Valitse kamelin vuosimalli."_cp437};
constexpr std::array kModelOptions = {
    Option{.line = "A) Tämän vuoden malli"_cp437,
           .change = Assignment{&GameState::camel_model, kThisYear},
           .next = SceneId::camel_fitness_menu},
    Option{.line = "B) Viimevuoden malli"_cp437,
           .change = Assignment{&GameState::camel_model, kLastYear},
           .next = SceneId::camel_fitness_menu},
    quit("X) 100 vuotta vanha haudattu malli (Lopeta)"),
};

constexpr std::array kFitnessHeader = {"Valitse kamelin teholuokitus."_cp437};
constexpr std::array kFitnessOptions = {
    Option{.line = "A) Treenattu huippukunto"_cp437,
           .change = Assignment{&GameState::camel_fitness, kTrained},
           .next = SceneId::camel_summary},
    Option{.line = "B) Normaalikunto"_cp437,
           .change = Assignment{&GameState::camel_fitness, kNormal},
           .next = SceneId::camel_summary},
    quit("X) Vanha puolikuollut nahjus (Lopeta)"),
};

constexpr std::array kGearLines = {
    "Otat mukaasi seuraavat varusteet:"_cp437,
    "-Vettä"_cp437,
    "-Ruokaa"_cp437,
    "-Elektroniikkapelin"_cp437,
};
// Packing the gear ("B" at the journey menu) can be repeated; it prints the same each time.
constexpr Response travel_gear{yellow, kGearLines};

constexpr std::array kJourneyHeader = {"Ja sitten?"_cp437};
constexpr std::array kJourneyOptions = {
    go("A) Etsimään Sulhafia"_cp437, SceneId::bunker_search),
    Option{.line = "B) Matkavarusteet",
           .change = Assignment{&GameState::has_travel_gear, "1"},
           .response = travel_gear,
           .next = SceneId::journey_menu},
    quit(),
};

constexpr std::array kRest = {"Pelailet hetken elektroniikkapeliä, juot ja syöt."_cp437};
// A rest changes nothing; the scene it was taken in is drawn again.
constexpr Response rest_break{light_magenta, kRest};

constexpr std::array kNoGear = {"Sinulla ei ole matkavarusteita!"_cp437};

constexpr std::array kBunkerHeader = {"Nyt siis etsimään Sulhafin bunkkeria."_cp437};
constexpr std::array kBunkerOptions = {
    go("A) Jatketaan", SceneId::desert),
    Option{.line = "B) Pidä tauko"_cp437, .response = rest_break, .next = SceneId::bunker_search},
    quit(),
};

constexpr std::array kDesertHeader = {"Jatkat menoa autiomaassa."_cp437};
constexpr std::array kDesertOptions = {
    go("A) Jatketaan", SceneId::crossroads),
    Option{.line = "B) Pidä tauko"_cp437, .response = rest_break, .next = SceneId::desert},
    quit(),
};

constexpr std::array kCrossroadsHeader = {"Tulet risteykseen."_cp437};
constexpr std::array kCrossroadsOptions = {
    go("A) Katso opaskylttiä"_cp437, SceneId::signpost),
    Option{.line = "B) Pidä tauko"_cp437, .response = rest_break, .next = SceneId::crossroads},
    quit(),
};

constexpr std::array kSignpostHeader = {
    "Katselet opaskylttiä."_cp437,     ""_cp437,
    "Vasemmalle: Ei tänne!"_cp437,     "Oikealle  : Tänne ei ainakaan."_cp437,
    "Taakse    : Älä vaivaudu."_cp437, "Eteen     : Tännne vaan!"_cp437,
};
// Every direction ends the game on the spot, without the exit credits.
constexpr std::array kSignpostOptions = {
    go("A) Vasemmalle", SceneId::end),
    go("B) Oikealle", SceneId::end),
    go("C) Eteen", SceneId::end),
    quit(),
};

constexpr std::array kScenes = {
    Scene{.id = SceneId::camel_type_menu,
          .clears_screen = true,
          .header_colour = yellow,
          .header = kTypeHeader,
          .options = kTypeOptions},
    Scene{.id = SceneId::camel_model_menu,
          .header_colour = yellow,
          .header = kModelHeader,
          .header_field = HeaderField{0, &GameState::camel_type},
          .options = kModelOptions},
    Scene{.id = SceneId::camel_fitness_menu,
          .header_colour = yellow,
          .header = kFitnessHeader,
          .options = kFitnessOptions},
    // Unmatched input shows the camel summary again before the menu.
    Scene{.id = SceneId::journey_menu,
          .header_colour = yellow,
          .header = kJourneyHeader,
          .options = kJourneyOptions,
          .redraw = SceneId::camel_summary},
    Scene{.id = SceneId::bunker_search,
          .entry_check =
              FlagTest{&GameState::has_travel_gear, Response{red, kNoGear}, SceneId::journey_menu},
          .header_colour = yellow,
          .header = kBunkerHeader,
          .options = kBunkerOptions},
    Scene{.id = SceneId::desert,
          .header_colour = yellow,
          .header = kDesertHeader,
          .options = kDesertOptions},
    Scene{.id = SceneId::crossroads,
          .header_colour = yellow,
          .header = kCrossroadsHeader,
          .options = kCrossroadsOptions},
    Scene{.id = SceneId::signpost,
          .header_colour = yellow,
          .header = kSignpostHeader,
          .options = kSignpostOptions},
};

// The three labels are equally long, so the values line up in one column.
constexpr auto kTypeLabel = "Tyyppi       : "_cp437;
constexpr auto kModelLabel = "Vuosimalli   : "_cp437;
constexpr auto kFitnessLabel = "Teholuokitus : "_cp437;
static_assert(kTypeLabel.size() == 15 && kModelLabel.size() == 15 && kFitnessLabel.size() == 15);
constexpr auto kStars = "**************";

void print_field(console::Console& console, std::string_view label, std::string_view value) {
    console.print_text(label);
    print_line(console, value);
}

SceneId camel_summary(console::Console& console, GameState& state) {
    console.clear_screen();
    console.print_newline();
    console.set_color(yellow);
    print_line(console, "Valintasi:");
    print_line(console, kStars);
    console.set_color(light_magenta);
    print_field(console, kTypeLabel, state.camel_type);
    print_field(console, kModelLabel, state.camel_model);
    print_field(console, kFitnessLabel, state.camel_fitness);
    console.set_color(yellow);
    print_line(console, kStars);
    return SceneId::journey_menu;
}

constexpr std::array kSteps = {
    Step{SceneId::camel_summary, &camel_summary},
};

}  // namespace

std::span<const engine::Scene> desert_scenes() {
    return kScenes;
}
std::span<const engine::Step> desert_steps() {
    return kSteps;
}

}  // namespace story
