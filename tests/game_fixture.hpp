// A whole game on the headless console: keys typed ahead, the story run until the input runs
// out or the game itself ends, and the last screen read back as text and colours.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/headless.hpp"
#include "engine/game_state.hpp"
#include "engine/scene.hpp"
#include "story/story.hpp"

namespace testing_game {

struct Game {
    console::Keyboard keyboard;
    console::VirtualClock clock;
    console::HeadlessDisplay display;
    console::Console console{keyboard, clock, display};
    engine::GameState state;
    // Set when the program ended while keys could still come: by the game itself (the exit
    // credits given a key for their wait, or a direction at the signpost), not by running dry.
    bool ended_by_game = false;

    Game() { engine::init_game_state(state); }

    // Types `script` (UTF-8, "\r" is Enter) and runs from `first` until the program ends.
    void run(std::string_view script, engine::SceneId first = engine::SceneId::briefing) {
        run_with(script, [&] { engine::run_game(console, state, story::the_story(), first); });
    }

    // The same from the very start: the title and credits screens, then the story.
    void play(std::string_view script) {
        run_with(script, [&] { story::play(console, state); });
    }

    // Types `script` and runs `body`, which must end the program.
    template <typename Body>
    void run_with(std::string_view script, Body body) {
        console::type(keyboard, script);
        try {
            body();
        } catch (const console::ProgramEnd&) {
            ended_by_game = !keyboard.closed();
            return;
        }
        throw std::logic_error("the game returned without ending the program");
    }

    std::string text() const { return console::screen_text(console.screen().frame()); }
    std::string colours() const { return console::screen_colours(console.screen().frame()); }
    std::chrono::nanoseconds now() { return clock.now(); }
    int cursor_row() const { return console.screen().row(); }

    // Row `n` (1-based) of the screen text, and of the colours.
    std::string row(int n) const { return nth_line(text(), n); }
    std::string row_colours(int n) const { return nth_line(colours(), n); }

    static std::string nth_line(const std::string& screen, int n) {
        std::size_t start = 0;
        for (int i = 1; i < n; ++i) start = screen.find('\n', start) + 1;
        return screen.substr(start, screen.find('\n', start) - start);
    }
};

// Screens are written in the tests as raw strings that start with a newline, for
// readability; this drops it.
inline std::string screen(std::string_view raw) {
    if (!raw.empty() && raw.front() == '\n') raw.remove_prefix(1);
    return std::string(raw);
}

}  // namespace testing_game
