// The terminal as the console's event source. Its waits are where terminal input is read:
// ppoll() on the terminal and the signal pipe until a byte, a signal or the deadline comes, then
// the bytes go through the key decoder into the keyboard and signals become their effects.
// Reading on the game's own thread, rather than handing keys over from a thread of their own,
// saves a thread wake-up on every key. Never spins: without a deadline or a half-read sequence
// it waits without a timeout.
//
// Keys typed ahead stay in the terminal's own input buffer until the game is about to use one:
// a wait for a key reads the bytes of one key, a byte at a time, so that at a normal end the
// keys typed past it are left to the shell. A pause reads nothing that was typed before it:
// it only learns that more input has come since it began (with nothing typed ahead, poll()
// says so at once; with keys typed ahead, the count of unread bytes is looked at once a timer
// tick). A key counts for the pause in which its first byte came, however long the decoder
// then holds it to tell a lone Esc from a sequence.
#pragma once

#include <time.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "console/event_source.hpp"
#include "posix/charset.hpp"
#include "posix/signals.hpp"
#include "terminal/key_decoder.hpp"

namespace terminal {

using console::Keyboard;
using console::Nanos;
using posix::Charset;
using posix::SignalPipe;
using posix::SignalsSeen;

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

    // How often a pause with keys typed ahead looks whether more have come: one timer tick.
    static constexpr std::chrono::milliseconds kTypeAheadPoll{55};

    TerminalEvents(int in_fd, SignalPipe& signals, Actions actions);
    // The terminal types in this charset (UTF-8 unless told): bytes are read in it.
    void set_charset(Charset charset) { charset_ = std::move(charset); }

    // The game's time stands still while it is held.
    Nanos now() override;
    void wait(Keyboard& keyboard, std::optional<Nanos> deadline) override;
    void take_pending(Keyboard& keyboard) override;
    void take_break(Keyboard& keyboard) override;
    void begin_pause(Keyboard& keyboard) override;
    void wait_for_press(Keyboard& keyboard, std::optional<Nanos> deadline) override;
    void discard_pending() override;

    // At start, after the keyboard protocol query: reads input until the terminal has answered
    // or `timeout` has passed; keys typed meanwhile go into `keyboard` as usual. Whether the
    // terminal has the protocol. A late answer is dropped like any reply, never typed.
    bool await_keyboard_protocol(Keyboard& keyboard, std::chrono::milliseconds timeout);
    // For the output's wait for a terminal that takes no more: takes in what has come, signals
    // and every key, without blocking. True once the wait should be given up: a break, or the
    // end of input.
    bool take_while_stalled(Keyboard& keyboard);

  private:
    using Steady = std::chrono::steady_clock;
    enum class Until { key, press };

    void run(Keyboard& keyboard, std::optional<Nanos> deadline, Until until);
    void update_hold();
    std::optional<timespec> time_left(std::optional<Nanos> deadline, bool typed_ahead) const;
    std::optional<Steady::time_point> settle_at() const;
    std::size_t available() const;
    bool readable() const;
    bool read_input(Keyboard& keyboard, bool all);
    bool settle(Keyboard& keyboard);
    void note_held(std::size_t first_new);
    void deliver(Keyboard& keyboard);
    void close_input(Keyboard& keyboard);
    void handle_signals(Keyboard& keyboard);

    int in_fd_;
    bool input_is_terminal_;
    SignalPipe& signals_;
    Actions actions_;
    Steady::time_point epoch_ = Steady::now();
    console::HeldTime hold_;
    KeyDecoder decoder_;
    Charset charset_;
    std::vector<console::InputEvent> events_;
    bool input_open_ = true;
    Steady::time_point last_read_{};  // the decoder's timeouts count from the last byte read
    // The decoder holds part of a key whose press was counted when its first byte came; the
    // next event out of it is that key, delivered without counting it again.
    bool held_counted_ = false;
    std::optional<std::size_t> quiet_;  // the index in events_ of that key
    std::size_t unread_at_pause_ = 0;   // bytes typed before the pause began, still unread
};

}  // namespace terminal
