// The output side of the terminal: bytes are collected with queue() and go out with flush() in
// one write. Only the game's thread writes, so there is nothing to lock.
#pragma once

#include <string>
#include <string_view>

namespace terminal {

class TerminalOutput {
  public:
    explicit TerminalOutput(int fd) : fd_(fd) {}

    void queue(std::string_view bytes) { pending_ += bytes; }
    // False once the terminal is gone (EIO, EPIPE, ...); from then on nothing is written.
    bool flush();
    bool dead() const { return dead_; }

  private:
    int fd_;
    std::string pending_;
    bool dead_ = false;
};

}  // namespace terminal
