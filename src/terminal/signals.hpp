// Signals during a run. Handlers only write the signal's number into a self-pipe, which the
// input loop watches beside the terminal; the crash signals restore the terminal themselves,
// since after a crash the program's own clean-up cannot be trusted to run.
#pragma once

#include <termios.h>

#include <optional>

#include "terminal/undo_stack.hpp"

namespace terminal {

// Which signals came since the last look, a burst of one counting once.
struct SignalsSeen {
    bool break_key = false;  // SIGINT, SIGTERM, SIGHUP or SIGQUIT: the break key from outside
    bool suspend = false;    // SIGTSTP
    bool resume = false;     // SIGCONT
    bool resize = false;     // SIGWINCH
};

class SignalPipe {
  public:
    SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;
    ~SignalPipe();

    // Readable when a signal has come.
    int read_fd() const { return read_fd_; }
    // Empties the pipe and says what it held.
    SignalsSeen drain();

    // Installs the handlers that write into this pipe, and the crash handlers; `undo` puts
    // the old ones back.
    void install(UndoStack& undo);

  private:
    int read_fd_ = -1;
    int write_fd_ = -1;
};

// What a crash handler restores: the terminal settings (if there are any) on in_fd, and the
// output modes on out_fd. Armed while the game holds the terminal.
void arm_crash_restore(int in_fd, int out_fd, const std::optional<termios>& saved);
void disarm_crash_restore();

}  // namespace terminal
