// The game's story: the title and credits screens and every step from the briefing to the
// signpost.
#pragma once

#include <string_view>

#include "console/console.hpp"
#include "engine/game_state.hpp"
#include "engine/scene.hpp"

namespace story {

void wait_for_key(console::Console& console, int colour, int row, int column,
                  std::string_view hint);
void title_sequence(console::Console& console);
void credits_screen(console::Console& console);
[[noreturn]] void exit_credits(console::Console& console);

// Every scene and step of the story, from `briefing` on.
const engine::Story& the_story();

// The whole run after init_game_state: title, credits, then the chain of steps.
[[noreturn]] void play(console::Console& console, engine::GameState& state);

}  // namespace story
