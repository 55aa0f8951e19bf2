// The terminal front end: a session that sets every mode the game needs and undoes them in
// reverse order on every way out, a display that renders frames to it, an event source whose
// waits decode its input into the keyboard queue, and the signals that stand for the break key.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "posix/charset.hpp"
#include "story/language.hpp"
#include "terminal/capabilities.hpp"

namespace terminal {

// What the player asked for on the command line; the rest is learnt from the environment
// (capabilities.hpp).
struct Options {
    std::optional<ColourMode> colours;  // --colors, instead of COLORTERM
    // The run's language, for the program's own words (story/messages.hpp); null: the default.
    const story::Language* language = nullptr;
    // --wait-at-end: at the end (the game's, or the break key's) this note (code page 437) is
    // shown below the picture and a key is waited for before the terminal is given back, so
    // that a window opened for the game does not close over its last picture. Empty: no wait.
    std::string end_note = {};
};

// Runs `game` on the terminal at in_fd/out_fd, which types and shows `charset`; returns the exit
// status. The game ends by throwing console::ProgramEnd (end_program); any other exception is
// rethrown after the terminal has been restored. Refuses, with a line on standard error and
// status 1, when out_fd is not a terminal: it would only write escape sequences blind.
int run_on_terminal(int in_fd, int out_fd, const os::Charset& charset,
                    const std::function<void(console::Console&)>& game,
                    const Options& options = {});

}  // namespace terminal
