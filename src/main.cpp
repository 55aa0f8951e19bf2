// harkimus: start-up. The game state, then the whole story on the real terminal.
#include <unistd.h>

#include "console/terminal.hpp"
#include "engine/game_state.hpp"
#include "story/story.hpp"

int main() {
    engine::GameState state;
    engine::init_game_state(state);
    return console::run_on_terminal(STDIN_FILENO, STDOUT_FILENO,
                                    [&state](console::Console& c) { story::play(c, state); });
}
