// The plain front end's input and time: lines read from a descriptor without raw mode, handed to
// each wait of the console as it asks for them (InputLines), and the signals that stand for the
// break key.
//
// With a person at a terminal the pauses take real time. With a pipe or a file as input no one
// waits for them: time is virtual and jumps to each pause's end at once; only a wait for input with
// an end (the idle limit) takes its real time.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "console/front_end.hpp"
#include "plain/line_input.hpp"
#include "posix/charset.hpp"
#include "posix/signals.hpp"

namespace plain {

using console::Keyboard;
using console::Nanos;

class PlainEvents final : public console::EventSource {
  public:
    struct Hooks {
        // Writes out what the game has shown; false once the output is gone.
        std::function<bool()> flush;
        // A line (code page 437) has ended a key wait.
        std::function<void(std::string_view)> key_wait_line;
    };

    // `interactive`: the input is a terminal, so a person may be waiting on the pauses.
    PlainEvents(int in_fd, bool interactive, os::SignalPipe& signals, const os::Charset& charset,
                Hooks hooks);

    Nanos now() override;
    void wait(Keyboard& keyboard, console::Awaited what, std::optional<Nanos> deadline) override;

  private:
    using Steady = std::chrono::steady_clock;

    bool shown(Keyboard& keyboard);
    // Takes in what has come without waiting; false once the output is gone.
    bool look(Keyboard& keyboard, console::Awaited what);
    void wait_until(Keyboard& keyboard, console::Awaited what, std::optional<Nanos> deadline);
    bool handle_signals(Keyboard& keyboard);
    void read_input(console::Awaited what, int timeout);
    int timeout_ms(std::optional<Nanos> deadline);

    int in_fd_;
    bool interactive_;
    os::SignalPipe& signals_;
    std::function<bool()> flush_;
    InputLines feed_;
    Steady::time_point epoch_ = Steady::now();
    Nanos virtual_now_{0};
};

}  // namespace plain
