#include "story/story.hpp"

#include <vector>

#include "story/areas.hpp"

namespace story {

namespace {
engine::SceneId run_exit_credits(console::Console& console, engine::GameState&) {
    exit_credits(console);
}

template <typename T>
void append(std::vector<T>& all, std::span<const T> part) {
    all.insert(all.end(), part.begin(), part.end());
}
}  // namespace

const engine::Story& the_story() {
    static const struct Tables {
        std::vector<engine::Scene> scenes;
        std::vector<engine::Step> steps;
        engine::Story story;
        Tables() {
            for (auto part : {home_town_scenes(), flight_scenes(), hotel_scenes(), desert_scenes()})
                append(scenes, part);
            for (auto part : {home_town_steps(), flight_steps(), hotel_steps(), desert_steps()})
                append(steps, part);
            steps.push_back({engine::SceneId::exit_credits, &run_exit_credits});
            story = {scenes, steps};
        }
    } tables;
    return tables.story;
}

void play(console::Console& console, engine::GameState& state) {
    title_sequence(console);
    credits_screen(console);
    engine::run_game(console, state, the_story(), engine::SceneId::briefing);
}

}  // namespace story
