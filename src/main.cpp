// harkimus: start-up. The command line, the game state, then the whole story on the terminal.
#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "app/options.hpp"
#include "engine/game_state.hpp"
#include "story/story.hpp"
#include "terminal/terminal.hpp"

namespace {

// What the terminal front end takes from the command line.
terminal::Options terminal_options(const app::Options& o) {
    terminal::Options t;
    t.charset = o.charset;
    if (o.colours)
        t.colours = *o.colours == app::ColourMode::truecolor ? terminal::ColourMode::truecolor
                    : *o.colours == app::ColourMode::ansi256 ? terminal::ColourMode::ansi256
                                                             : terminal::ColourMode::ansi16;
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const app::ParseResult parsed = app::parse_options(arguments);
    // Nothing has touched the terminal yet: answers and errors go out as plain lines.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "harkimus: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help || parsed.options.version) {
        const std::string text = parsed.options.help ? app::usage_text() : app::version_text();
        std::fputs(text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    engine::GameState state;
    engine::init_game_state(state);
    return terminal::run_on_terminal(
        STDIN_FILENO, STDOUT_FILENO, [&state](console::Console& c) { story::play(c, state); },
        terminal_options(parsed.options));
}
