// The terminal front end: a session that sets every mode the game needs and undoes them in
// reverse order on every way out, a display that renders frames to it, an event source whose
// waits decode its input into the keyboard queue, and the signals that stand for the break key.
#pragma once

#include <functional>

#include "console/console.hpp"

namespace terminal {

// Runs `game` on the terminal at in_fd/out_fd; returns the exit status. The game ends by
// throwing console::ProgramEnd (end_program); any other exception is rethrown after the
// terminal has been restored.
int run_on_terminal(int in_fd, int out_fd, const std::function<void(console::Console&)>& game);

}  // namespace terminal
