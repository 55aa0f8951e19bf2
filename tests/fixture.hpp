// The console on virtual time for in-process tests, and a whole game on it: keys typed ahead,
// the story run until the input runs out or the game itself ends, and the screen read back as
// text and colours.
#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "engine/game_state.hpp"
#include "engine/scene.hpp"
#include "story/story.hpp"
#include "support/headless.hpp"

namespace fixture {

// Line `n` (1-based) of a screen given as text lines.
inline std::string nth_line(const std::string& screen, int n) {
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) start = screen.find('\n', start) + 1;
    return screen.substr(start, screen.find('\n', start) - start);
}

// Screens are written in the tests as raw strings that start with a newline, for
// readability; this drops it.
inline std::string screen(std::string_view raw) {
    if (!raw.empty() && raw.front() == '\n') raw.remove_prefix(1);
    return std::string(raw);
}

struct Rig : headless::HeadlessConsole {
    int status = -1;

    // Runs `body` until the program ends; returns whether it ended (end_program, a break, an
    // error stop) rather than returning normally.
    bool ends(const std::function<void(console::Console&)>& body) {
        try {
            body(console);
        } catch (const console::ProgramEnd& end) {
            status = end.status;
            return true;
        }
        return false;
    }

    const console::Frame& frame() const { return console.screen().frame(); }
    std::string text() const { return headless::screen_text(frame()); }
    std::string colours() const { return headless::screen_colours(frame()); }
    // Row `n` (1-based) of the screen text, and of the colours.
    std::string row(int n) const { return nth_line(text(), n); }
    std::string row_colours(int n) const { return nth_line(colours(), n); }
    int cursor_row() const { return console.screen().row(); }
    std::chrono::nanoseconds now() { return events.now(); }
};

struct Game : Rig {
    engine::GameState state;
    // Set when the program ended while keys could still come: by the game itself (the exit
    // credits given a key for their wait, or a direction at the signpost), not by running dry.
    bool ended_by_game = false;

    Game() { engine::init_game_state(state); }

    // Types `script` (as a terminal sends it: UTF-8, "\r" is Enter) and runs from `first`
    // until the program ends.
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
        headless::type(keyboard, script);
        try {
            body();
        } catch (const console::ProgramEnd&) {
            ended_by_game = !keyboard.closed();
            return;
        }
        throw std::logic_error("the game returned without ending the program");
    }
};

}  // namespace fixture
