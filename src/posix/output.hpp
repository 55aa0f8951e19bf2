// Output to a terminal, a pipe or a file: bytes are collected with queue() and go out with
// flush() in one write. Only the game's thread writes, so there is nothing to lock.
//
// A reader that stops reading (a stalled link, a terminal or a pipe that is not drained) must
// not hold the game: writes go to a non-blocking descriptor of the game's own for the
// terminal, and a wait for room watches the signal pipe and the keyboard beside it, so that a
// break still ends the game. Once a wait has been given up, output never waits again: what does
// not fit is dropped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

class Output {
  public:
    // For a terminal, opens a descriptor of its own on the same device, so that non-blocking
    // writes do not change the descriptor that the shell shares; otherwise writes to fd.
    explicit Output(int fd);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output();

    // While waiting for room, `watch` is polled beside the terminal; whenever one of them is
    // readable (and before every wait), `give_up` is asked whether to stop waiting.
    void on_stall(std::vector<int> watch, std::function<bool()> give_up);

    void queue(std::string_view bytes) { pending_ += bytes; }
    // False once the terminal is gone (EIO, EPIPE, ...), from then on nothing is written, or
    // once a wait for room has been given up.
    bool flush();
    bool dead() const { return dead_; }
    // What the write that found the output gone failed with (errno), 0 while it is not.
    int error() const { return error_; }
    // Whether a wait for room was given up: output no longer waits.
    bool stalled() const { return stalled_; }
    // The descriptor written to (a crash handler writes there too).
    int fd() const { return fd_; }

  private:
    bool wait_for_room();

    int fd_;
    bool own_fd_ = false;
    bool nonblocking_ = false;
    std::vector<int> watch_;
    std::function<bool()> give_up_;
    std::string pending_;
    bool dead_ = false;
    int error_ = 0;
    bool stalled_ = false;
    bool dropped_stale_ = false;
};

}  // namespace os
