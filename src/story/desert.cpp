// Camel rental and desert journey: three camel choices and their summary, the travel gear, and
// the way through the desert to the signpost, where the game ends.
#include "story/scene_table.hpp"

namespace story {
namespace {

constexpr auto kStars = "**************";

void print_field(console::Console& console, std::string_view label, std::string_view value) {
    console.print_text(label);
    print_line(console, value);
}

template <const Texts& texts>
struct Desert {
    static constexpr const DesertTexts& t = texts.desert;

    // The camel choices are stored as their descriptions, which the summary prints.
    static constexpr std::array kTypeOptions = {
        Option{.line = t.camel_type.option('A'),
               .change = Assignment{&GameState::camel_type, t.one_hump},
               .next = SceneId::camel_model_menu},
        Option{.line = t.camel_type.option('B'),
               .change = Assignment{&GameState::camel_type, t.two_humps},
               .next = SceneId::camel_model_menu},
        quit(texts.quit),
    };

    static constexpr std::array kModelOptions = {
        Option{.line = t.camel_model.option('A'),
               .change = Assignment{&GameState::camel_model, t.this_year},
               .next = SceneId::camel_fitness_menu},
        Option{.line = t.camel_model.option('B'),
               .change = Assignment{&GameState::camel_model, t.last_year},
               .next = SceneId::camel_fitness_menu},
        quit(t.model_quit),
    };

    static constexpr std::array kFitnessOptions = {
        Option{.line = t.camel_fitness.option('A'),
               .change = Assignment{&GameState::camel_fitness, t.trained},
               .next = SceneId::camel_summary},
        Option{.line = t.camel_fitness.option('B'),
               .change = Assignment{&GameState::camel_fitness, t.normal},
               .next = SceneId::camel_summary},
        quit(t.fitness_quit),
    };

    // Packing the gear ("B" at the journey menu) can be repeated; it prints the same each time.
    static constexpr std::array kJourneyOptions = {
        go(t.journey.option('A'), SceneId::bunker_search),
        Option{.line = t.journey.option('B'),
               .change = Assignment{&GameState::has_travel_gear, "1"},
               .response = Response{yellow, t.gear},
               .next = SceneId::journey_menu},
        quit(texts.quit),
    };

    // A rest changes nothing; the scene it was taken in is drawn again.
    static constexpr Response kRest{light_magenta, t.rest};

    // The bunker search, the desert and the crossroads: on, a rest, or quit.
    static constexpr std::array<Option, 3> walk(const Menu<1, 2>& menu, SceneId here, SceneId on) {
        return {go(menu.option('A'), on),
                Option{.line = menu.option('B'), .response = kRest, .next = here},
                quit(texts.quit)};
    }
    static constexpr auto kBunkerOptions = walk(t.bunker, SceneId::bunker_search, SceneId::desert);
    static constexpr auto kDesertOptions = walk(t.desert, SceneId::desert, SceneId::crossroads);
    static constexpr auto kCrossroadsOptions =
        walk(t.crossroads, SceneId::crossroads, SceneId::signpost);

    // Every direction ends the game on the spot, without the exit credits.
    static constexpr std::array kSignpostOptions = {
        go(t.signpost.option('A'), SceneId::end),
        go(t.signpost.option('B'), SceneId::end),
        go(t.signpost.option('C'), SceneId::end),
        quit(texts.quit),
    };

    static constexpr std::array kScenes = {
        Scene{.id = SceneId::camel_type_menu,
              .clears_screen = true,
              .header_colour = yellow,
              .header = t.camel_type.header,
              .options = kTypeOptions},
        // The first line ends with the camel type just chosen.
        Scene{.id = SceneId::camel_model_menu,
              .header_colour = yellow,
              .header = t.camel_model.header,
              .header_field = HeaderField{0, &GameState::camel_type},
              .options = kModelOptions},
        Scene{.id = SceneId::camel_fitness_menu,
              .header_colour = yellow,
              .header = t.camel_fitness.header,
              .options = kFitnessOptions},
        // Unmatched input shows the camel summary again before the menu.
        Scene{.id = SceneId::journey_menu,
              .header_colour = yellow,
              .header = t.journey.header,
              .options = kJourneyOptions,
              .redraw = SceneId::camel_summary},
        Scene{.id = SceneId::bunker_search,
              .entry_check = FlagTest{&GameState::has_travel_gear, Response{red, t.no_gear},
                                      SceneId::journey_menu},
              .header_colour = yellow,
              .header = t.bunker.header,
              .options = kBunkerOptions},
        Scene{.id = SceneId::desert,
              .header_colour = yellow,
              .header = t.desert.header,
              .options = kDesertOptions},
        Scene{.id = SceneId::crossroads,
              .header_colour = yellow,
              .header = t.crossroads.header,
              .options = kCrossroadsOptions},
        Scene{.id = SceneId::signpost,
              .header_colour = yellow,
              .header = t.signpost.header,
              .table_from = 2,  // the sign itself
              .options = kSignpostOptions},
    };

    // The three labels are equally long (layout.hpp), so the values line up in one column.
    static SceneId camel_summary(console::Console& console, GameState& state) {
        console.clear_screen();
        console.print_newline();
        console.set_color(yellow);
        console.begin_block();
        print_line(console, t.your_choices);
        print_line(console, kStars);
        console.set_color(light_magenta);
        print_field(console, t.type_label, state.camel_type);
        print_field(console, t.model_label, state.camel_model);
        print_field(console, t.fitness_label, state.camel_fitness);
        console.set_color(yellow);
        print_line(console, kStars);
        console.end_block();
        return SceneId::journey_menu;
    }

    static constexpr std::array kSteps = {
        Step{SceneId::camel_summary, &camel_summary},
    };
};

}  // namespace

AreaTables desert(const Language& language) {
    return tables_of<Desert>(language);
}

}  // namespace story
