// The real terminal: one session object that sets every mode the game needs and undoes them in
// reverse order on every way out, a display that renders frames to it, a clock whose waits
// decode its input into the keyboard queue, and the signals that stand for the break key.
#pragma once

#include <functional>

#include "console/console.hpp"

namespace console {

// Runs `game` on the terminal at in_fd/out_fd, on a monotonic clock whose waits read the
// terminal; returns the exit status.
// The game ends by throwing ProgramEnd (end_program); any other exception is rethrown after
// the terminal has been restored.
int run_on_terminal(int in_fd, int out_fd, const std::function<void(Console&)>& game);

}  // namespace console
