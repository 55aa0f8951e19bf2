// The game's story: the title and credits screens and every step from the briefing to the
// signpost, in any of its languages (the game's own, Finnish, unless another is given).
#pragma once

#include <string_view>

#include "console/console.hpp"
#include "engine/game_state.hpp"
#include "engine/scene.hpp"
#include "engine/snapshot.hpp"
#include "story/language.hpp"

namespace story {

void wait_for_key(console::Console& console, int colour, int row, int column,
                  std::string_view hint);
void title_sequence(console::Console& console, const Language& language = default_language());
void credits_screen(console::Console& console, const Language& language = default_language());
[[noreturn]] void exit_credits(console::Console& console,
                               const Language& language = default_language());

// Every scene and step of the story, from `briefing` on.
const engine::Story& the_story(const Language& language = default_language());

// The whole run after init_game_state: title, credits, then the chain of steps. `checkpoint`, if
// given, is told of every command prompt (engine::run_game).
[[noreturn]] void play(console::Console& console, engine::GameState& state,
                       const Language& language = default_language(),
                       engine::Checkpoint* checkpoint = nullptr);

// A game taken up again from a snapshot of this language's story: its screen and its state put
// back, then the chain of steps from its scene on.
[[noreturn]] void resume(console::Console& console, engine::GameState& state,
                         const engine::Snapshot& snapshot, const Language& language,
                         engine::Checkpoint* checkpoint = nullptr);

}  // namespace story
