// The plain front end: the game as text in reading order on any two descriptors, for pipes,
// transcripts, screen readers and terminals that cannot take escape sequences. It writes no
// escape sequence and sets no terminal mode: where input is a terminal, the terminal's own
// line editing and echo serve, and Ctrl-C, Ctrl-\ and Ctrl-Z keep their usual meanings.
//
// Escape sequences: none is written. In input, ECMA-48's CSI and SS3 sequences (ESC [ and ESC O,
// as arrow and function keys send them) are only recognised in order to drop them from a line
// (line_input.hpp).
#pragma once

#include <functional>

#include "console/console.hpp"
#include "posix/charset.hpp"

namespace plain {

// Runs `game` with input from in_fd and output to out_fd, converted by `charset`; returns the
// exit status. The game ends by throwing console::ProgramEnd (end_program); any other exception
// is rethrown after the signal handlers have been put back. An output that failed otherwise
// than by going away (a full disk) makes the status 1, and `write_failed` is told its errno
// value, to say so in the game's words.
int run_plain(int in_fd, int out_fd, const os::Charset& charset,
              const std::function<void(console::Console&)>& game,
              const std::function<void(int error)>& write_failed);

}  // namespace plain
