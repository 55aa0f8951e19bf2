// The terminal as the console's event source. Its waits are where terminal input is read:
// ppoll() on the terminal and the signal pipe until a byte, a signal or the deadline comes, then
// the bytes go through the key decoder into the keyboard and signals become their effects.
// Reading on the game's own thread, rather than handing keys over from a thread of their own,
// saves a thread wake-up on every key. Nothing is lost meanwhile: keys typed while the game
// draws wait in the terminal's own input buffer, and every pause takes them in before it
// starts, so they count as typed before it. Never spins: without a deadline or a half-read
// sequence it waits without a timeout.
#pragma once

#include <time.h>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "console/event_source.hpp"
#include "terminal/charset.hpp"
#include "terminal/key_decoder.hpp"
#include "terminal/signals.hpp"

namespace terminal {

using console::Keyboard;
using console::Nanos;

class TerminalEvents final : public console::EventSource {
  public:
    struct Actions {
        std::function<void()> suspend;  // SIGTSTP: give the terminal back and stop
        std::function<void()> resumed;  // SIGCONT
        std::function<void()> resized;  // SIGWINCH
        // Whether the game is held: while the terminal is too small to show it, no pause runs
        // out and no typed key is acted on unseen.
        std::function<bool()> held;
    };

    TerminalEvents(int in_fd, SignalPipe& signals, Actions actions);
    // The terminal types in this charset (UTF-8 unless told): bytes are read in it.
    void set_charset(Charset charset) { charset_ = std::move(charset); }

    // The game's time stands still while it is held.
    Nanos now() override;
    void wait(Keyboard& keyboard, std::optional<Nanos> deadline) override;

  private:
    using Steady = std::chrono::steady_clock;

    void update_hold();
    std::optional<timespec> time_left(std::optional<Nanos> deadline) const;
    bool read_input(Keyboard& keyboard);
    void dispatch(Keyboard& keyboard);
    void handle_signals(Keyboard& keyboard);

    int in_fd_;
    SignalPipe& signals_;
    Actions actions_;
    Steady::time_point epoch_ = Steady::now();
    Steady::duration held_total_{};  // how long the game has been held, in all
    std::optional<Steady::time_point> held_since_;
    KeyDecoder decoder_;
    Charset charset_;
    std::vector<console::InputEvent> events_;
    bool input_open_ = true;
    bool settling_ = false;  // the decoder holds a half-read sequence until settle_at_
    Steady::time_point settle_at_{};
};

}  // namespace terminal
