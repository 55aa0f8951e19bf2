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
    Option{"A) 1 Kyttyräinen"_cp437,
           {},
           Assignment{&GameState::camel_type, kOneHump},
           {},
           SceneId::camel_model_menu},
    Option{"B) 2 kyttyräinen"_cp437,
           {},
           Assignment{&GameState::camel_type, kTwoHumps},
           {},
           SceneId::camel_model_menu},
    Option{"X) Lopeta", {}, {}, {}, SceneId::exit_credits},
};

// The first line ends with the camel type just chosen.
constexpr std::array kModelHeader = {"Valintasi: "_cp437, "Valitse kamelin vuosimalli."_cp437};
constexpr std::array kModelOptions = {
    Option{"A) Tämän vuoden malli"_cp437,
           {},
           Assignment{&GameState::camel_model, kThisYear},
           {},
           SceneId::camel_fitness_menu},
    Option{"B) Viimevuoden malli"_cp437,
           {},
           Assignment{&GameState::camel_model, kLastYear},
           {},
           SceneId::camel_fitness_menu},
    Option{"X) 100 vuotta vanha haudattu malli (Lopeta)", {}, {}, {}, SceneId::exit_credits},
};

constexpr std::array kFitnessHeader = {"Valitse kamelin teholuokitus."_cp437};
constexpr std::array kFitnessOptions = {
    Option{"A) Treenattu huippukunto"_cp437,
           {},
           Assignment{&GameState::camel_fitness, kTrained},
           {},
           SceneId::camel_summary},
    Option{"B) Normaalikunto"_cp437,
           {},
           Assignment{&GameState::camel_fitness, kNormal},
           {},
           SceneId::camel_summary},
    Option{"X) Vanha puolikuollut nahjus (Lopeta)", {}, {}, {}, SceneId::exit_credits},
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
    Option{"A) Etsimään Sulhafia"_cp437, {}, {}, {}, SceneId::bunker_search},
    Option{"B) Matkavarusteet",
           {},
           Assignment{&GameState::has_travel_gear, "1"},
           travel_gear,
           SceneId::journey_menu},
    Option{"X) Lopeta", {}, {}, {}, SceneId::exit_credits},
};

// A rest changes nothing and leads back to the scene it was taken in.
constexpr std::array kRest = {"Pelailet hetken elektroniikkapeliä, juot ja syöt."_cp437};
// A rest changes nothing; the scene it was taken in is drawn again.
constexpr Response rest_break{light_magenta, kRest};

constexpr std::array kNoGear = {"Sinulla ei ole matkavarusteita!"_cp437};

constexpr std::array kBunkerHeader = {"Nyt siis etsimään Sulhafin bunkkeria."_cp437};
constexpr std::array kBunkerOptions = {
    Option{"A) Jatketaan", {}, {}, {}, SceneId::desert},
    Option{"B) Pidä tauko"_cp437, {}, {}, rest_break, SceneId::bunker_search},
    Option{"X) Lopeta", {}, {}, {}, SceneId::exit_credits},
};

constexpr std::array kDesertHeader = {"Jatkat menoa autiomaassa."_cp437};
constexpr std::array kDesertOptions = {
    Option{"A) Jatketaan", {}, {}, {}, SceneId::crossroads},
    Option{"B) Pidä tauko"_cp437, {}, {}, rest_break, SceneId::desert},
    Option{"X) Lopeta", {}, {}, {}, SceneId::exit_credits},
};

constexpr std::array kCrossroadsHeader = {"Tulet risteykseen."_cp437};
constexpr std::array kCrossroadsOptions = {
    Option{"A) Katso opaskylttiä"_cp437, {}, {}, {}, SceneId::signpost},
    Option{"B) Pidä tauko"_cp437, {}, {}, rest_break, SceneId::crossroads},
    Option{"X) Lopeta", {}, {}, {}, SceneId::exit_credits},
};

constexpr std::array kSignpostHeader = {
    "Katselet opaskylttiä."_cp437,     ""_cp437,
    "Vasemmalle: Ei tänne!"_cp437,     "Oikealle  : Tänne ei ainakaan."_cp437,
    "Taakse    : Älä vaivaudu."_cp437, "Eteen     : Tännne vaan!"_cp437,
};
// Every direction ends the game on the spot, without the exit credits.
constexpr std::array kSignpostOptions = {
    Option{"A) Vasemmalle", {}, {}, {}, SceneId::end},
    Option{"B) Oikealle", {}, {}, {}, SceneId::end},
    Option{"C) Eteen", {}, {}, {}, SceneId::end},
    Option{"X) Lopeta", {}, {}, {}, SceneId::exit_credits},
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
          .header_field = engine::HeaderField{0, &GameState::camel_type},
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
