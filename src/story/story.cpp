#include "story/story.hpp"

#include <array>
#include <initializer_list>
#include <vector>

#include "story/areas.hpp"

namespace story {

namespace {
engine::SceneId run_exit_credits(console::Console& console, engine::GameState&) {
    exit_credits(console);
}
constexpr std::array kExitSteps = {engine::Step{engine::SceneId::exit_credits, &run_exit_credits}};

template <typename T>
std::vector<T> joined(std::initializer_list<std::span<const T>> parts) {
    std::vector<T> all;
    for (std::span<const T> part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}
}  // namespace

const engine::Story& the_story() {
    static const std::vector<engine::Scene> scenes =
        joined({home_town_scenes(), flight_scenes(), hotel_scenes(), desert_scenes()});
    static const std::vector<engine::Step> steps =
        joined({home_town_steps(), flight_steps(), hotel_steps(), desert_steps(),
                std::span<const engine::Step>(kExitSteps)});
    static const engine::Story story(scenes, steps);
    return story;
}

void play(console::Console& console, engine::GameState& state) {
    title_sequence(console);
    credits_screen(console);
    engine::run_game(console, state, the_story(), engine::SceneId::briefing);
}

}  // namespace story
