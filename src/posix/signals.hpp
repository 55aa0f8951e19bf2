// Signals during a run. Handlers only note what came in atomics and, once until it is looked at,
// write a byte into a self-pipe that the input loop watches beside its input: a storm of
// signals costs the game one wake-up, never an endless drain. The crash signals restore the
// terminal themselves, since after a crash the program's own clean-up cannot be trusted to run.
// Every signal whose default would end the process has a say in the one table of signals.cpp:
// none ends the game with the terminal still raw.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "posix/undo_stack.hpp"

namespace os {

// What came since the last look, a burst of one kind counting once, in the order that matters:
// a break wins over a stop, and a continue that came after a stop cancels it.
struct SignalsSeen {
    bool break_key = false;  // the break key from outside (SIGINT, SIGTERM, ...): see signals.cpp
    bool suspend = false;    // SIGTSTP, SIGTTIN or SIGTTOU, with no break beside it and no
                             // SIGCONT after it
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
    // Whether a break signal has come: one atomic load, cheap enough for every point where a
    // break is honoured and for every wait for a stalled terminal. A break from outside is
    // never taken back, so it stays set.
    bool break_pending() const;
    // Empties the wake-up pipe, leaving what came to be looked at with take().
    void clear_wake();
    // Empties the wake-up pipe and says what came since the last look.
    SignalsSeen take();

    // Stops the process for a SIGTSTP, unless a break or a later SIGCONT cancels it: one that
    // came since, or within `grace`. A stopped process takes no signal but SIGCONT and SIGKILL,
    // so a break sent right after the stop (as a script sends them, one after the other) would
    // otherwise wait for a continue that nobody may send. `give_back` runs just before the stop
    // and only if it comes, so that the terminal is not handed back (cooked, echoing) for a
    // stop that a continue cancels. Returns whether `give_back` ran.
    bool stop(std::chrono::milliseconds grace, const std::function<void()>& give_back = {});

    // Installs the handlers that note signals here, and the crash handlers; `undo` puts the old
    // ones back.
    void install(UndoStack& undo);

    // The game was ended by a signal that ends the process too (SIGUSR1, SIGALRM, ...: see
    // signals.cpp): once everything is undone, the process ends by it, with its default
    // action, so that whoever sent it sees it. Returns at once if none came.
    void end_by_ending_signal() const;

  private:
    int read_fd_ = -1;
    int write_fd_ = -1;
    std::uint32_t stops_seen_ = 0;
    std::uint32_t continues_seen_ = 0;
};

// Blocks SIGINT, SIGQUIT and SIGTSTP, the signals of the terminal's own keys, for the rest of
// the process's life: for the moment between handing the terminal back and exiting, when a key
// typed right behind the break would otherwise end or stop the process by its default action.
// One that comes then waits, and goes with the process.
void hold_terminal_signals();

// What a crash handler restores: the terminal settings (if there are any) on in_fd, and the
// output modes on out_fd by writing `reset` without ever blocking; with `flush_input` it also
// drops input the shell could not read (keys in the keyboard protocol's encoding). Armed while
// the game holds the terminal; arming again replaces what was armed.
void arm_crash_restore(int in_fd, int out_fd, const std::optional<termios>& saved,
                       std::string_view reset, bool flush_input);
void disarm_crash_restore();

}  // namespace os
