// The terminal as the console's event source. Its waits are where terminal input is read:
// ppoll() on the terminal, the signal pipe and a timer until a byte, a signal or the deadline
// comes, then the bytes go through the key decoder into the keyboard and signals become their
// effects. Reading on the game's own thread, rather than handing keys over from a thread of
// their own, saves a thread wake-up on every key. Never spins: without a deadline or a
// half-read sequence it waits without a timeout.
//
// Typed bytes are read as soon as the game looks: in every wait, and at every break check while
// it prints (a poll() that finds nothing costs next to nothing), a read at a time of as much as
// the keyboard queue has room for. So the decoder sees each byte
// at about the time it came, and tells a lone Esc from the start of a sequence by the real gap
// between them; a break typed behind other keys is seen before those keys are played. The keys
// are then the game's, and what it has not used at its end goes with it (see end_input): none
// is ever typed back for the shell, which would run a paste's hidden lines. Bytes typed after
// it stopped reading reach the shell, as with any program.
//
// A pause ends on a key pressed after it began. Its start takes in what has come so far (those
// keys were pressed before it), then every event read counts. A key counts for the moment its
// first byte came, however long the decoder then holds it to tell a lone Esc from a sequence.
//
// Deadlines are kept by a timerfd in the poll set: a poll() timeout gets the kernel's own slack
// (0.1 % of it, 0.5 % when niced: 3 ms on a 3 s pause), a timer none. The wait sleeps until
// the timer goes off at the deadline itself: a woken process gets the processor within
// microseconds but on a very busy machine, and a pause is then still inside its last tick but
// for a pause that began within that wake-up after an edge (bench_pause_length).
#pragma once

#include <poll.h>
#include <time.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "console/front_end.hpp"
#include "posix/charset.hpp"
#include "posix/signals.hpp"
#include "terminal/key_decoder.hpp"

namespace terminal {

using console::Keyboard;
using console::Nanos;
using os::Charset;
using os::SignalPipe;
using os::SignalsSeen;

// Where the time comes from, and the one call that sleeps (ppoll(): on the terminal, the
// signal pipe and the timer in a wait, on the terminal alone for an answer): the system's, or a
// test's virtual time, in which a test sees how the waits sleep without sleeping itself (the timer
// is armed with the virtual time points then, and the test's sleep does not wait for it).
struct TerminalClock {
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
    std::function<int(pollfd* fds, nfds_t count, const timespec* timeout)> sleep =
        [](pollfd* fds, nfds_t count, const timespec* timeout) {
            return ::ppoll(fds, count, timeout, nullptr);
        };
};

class TerminalEvents final : public console::EventSource {
  public:
    struct Actions {
        std::function<void()> suspend;  // SIGTSTP: give the terminal back and stop
        std::function<void()> resumed;  // SIGCONT
        std::function<void()> resized;  // SIGWINCH
        // Whether the game is held: while the terminal is too small to show it, no pause runs
        // out and no typed key is acted on unseen.
        std::function<bool()> held;
        // The terminal answered the keyboard protocol query after the start had stopped
        // waiting for it: the protocol can be turned on now. May be empty.
        std::function<void()> keyboard_protocol = {};
    };

    TerminalEvents(int in_fd, SignalPipe& signals, Actions actions, TerminalClock clock = {});
    TerminalEvents(const TerminalEvents&) = delete;
    TerminalEvents& operator=(const TerminalEvents&) = delete;
    ~TerminalEvents() override;
    // The terminal types in this charset (UTF-8 unless told): bytes are read in it.
    void set_charset(Charset charset) { charset_ = std::move(charset); }

    // The game's time, which stands still while a pause is held (see update_hold).
    Nanos now() override;
    void wait(Keyboard& keyboard, console::Awaited what, std::optional<Nanos> deadline) override;
    void discard_pending() override;
    Nanos held_time() override;
    void limit_hold(std::optional<Nanos> held) override { hold_limit_ = held; }

    // At start, after the keyboard protocol query: reads input until the terminal has answered
    // or `timeout` has passed; keys typed meanwhile go into `keyboard` as usual. Whether the
    // terminal has the protocol. An answer that comes later (a slow link) is taken whenever it
    // comes, and Actions::keyboard_protocol called then; the device attributes' answer, which
    // every terminal gives after it, closes the question. A lone ESC that comes within
    // KeyDecoder::kAnswerTimeout of the question may be such an answer cut short, and is held
    // for its rest; later, or followed after a silence by anything but the rest, it is Esc.
    bool await_keyboard_protocol(Keyboard& keyboard, std::chrono::milliseconds timeout);
    // As the terminal is handed back (at the end, or for a stop), with raw mode still on, so
    // that nothing read now is echoed: takes in what has come, the rest of a paste under way
    // (it is the game's, however far past the end it runs) and the answer to the start-up
    // query if it is still open (a terminal that answers late, after a quick end), waiting at
    // most kLateAnswer for the answer (and never past twice that from the question). The paste
    // is read until its end marker for as long as it keeps coming: until input has been silent
    // for KeyDecoder::kPasteTimeout, or kPasteRestTime or kPasteRestBytes are spent; what the
    // terminal still holds of it is then flushed. Then, where the terminal
    // has answered before, `ask_attributes` asks again (true if it went out) and the answer is
    // awaited as long as a few of the start-up's round trips, within kLateAnswer and
    // KeyDecoder::kAnswerTimeout: once the terminal has answered it has taken every byte
    // before the question, the resets included, so that the kernel's flush of output on a
    // signal key typed right behind (a second break) cannot throw them away. Keys read go
    // into `keyboard`, kept for after a stop and dropped at the end.
    void end_input(Keyboard& keyboard, const std::function<bool()>& ask_attributes);

    // No paste runs so long or so big: a stream past these is no paste, and the end must come.
    static constexpr std::chrono::minutes kPasteRestTime{5};
    static constexpr std::uint64_t kPasteRestBytes = std::uint64_t{256} << 20;
    static constexpr std::chrono::milliseconds kLateAnswer{200};
    // For the output's wait for a terminal that takes no more: takes in what has come, signals
    // and every key, without blocking. True once the wait should be given up: a break, or the
    // end of input. The keys taken end the key wait that the output was drawn in.
    bool take_while_stalled(Keyboard& keyboard);

  private:
    using Steady = std::chrono::steady_clock;
    enum class Until { key, press };
    enum class Look { wait, check };  // from within a wait, or from a break check

    void look(Keyboard& keyboard);
    void take_break(Keyboard& keyboard);
    void begin_pause(Keyboard& keyboard);
    // One wait of the console's, as it began.
    struct Wait {
        Until until;
        std::optional<Nanos> deadline;
        std::uint64_t delivered_before;  // delivered_ then
    };

    void run(Keyboard& keyboard, std::optional<Nanos> deadline, Until until);
    bool came(const Keyboard& keyboard, const Wait& wait) const;
    bool held_for_player(const Wait& wait) const;
    bool wait_over(Keyboard& keyboard, const Wait& wait);
    std::optional<Steady::time_point> wake_time(const Keyboard& keyboard, const Wait& wait);
    bool sleep_until(std::optional<Steady::time_point> at);
    void update_hold(Until until);
    void arm_timer(std::optional<Steady::time_point> at);
    std::optional<Steady::time_point> settle_at() const;
    bool readable() const;
    void take_typed(Keyboard& keyboard, Look look);
    void read_input(Keyboard& keyboard, std::size_t limit);
    void feed(Keyboard& keyboard, const std::uint8_t* bytes, std::size_t size);
    void settle(Keyboard& keyboard);
    void expect_answer();
    void note_replies();
    void note_held(std::size_t first_new);
    void deliver(Keyboard& keyboard);
    void close_input(Keyboard& keyboard);
    void confirm_output_taken(Keyboard& keyboard, const std::function<bool()>& ask_attributes);
    void drain_while(Keyboard& keyboard,
                     const std::function<std::optional<Steady::time_point>()>& awaited);
    void handle_signals(Keyboard& keyboard);

    int in_fd_;
    bool input_is_terminal_;
    SignalPipe& signals_;
    Actions actions_;
    TerminalClock clock_;
    int timer_fd_ = -1;  // -1: none could be had, ppoll()'s timeout keeps the deadlines
    std::optional<Steady::time_point> armed_;
    Steady::time_point epoch_;
    console::HeldTime hold_;
    std::optional<Nanos> hold_limit_;  // a held pause ends once held_time() reaches it
    KeyDecoder decoder_;
    Charset charset_;
    std::vector<console::InputEvent> events_;
    std::vector<std::uint8_t> buffer_;
    bool input_open_ = true;
    bool reading_ = false;  // within read_input: a stalled output's look waits its turn
    // Events handed to the keyboard so far, by any path: a wait is over once this moves.
    std::uint64_t delivered_ = 0;
    Steady::time_point last_read_{};  // the decoder's timeouts count from the last byte read
    std::uint64_t bytes_read_ = 0;
    // The decoder holds part of a key whose press was counted when its first byte came; the
    // next event out of it is that key, delivered without counting it again.
    bool held_counted_ = false;
    std::optional<std::size_t> quiet_;  // the index in events_ of that key
    bool query_open_ = false;           // the keyboard protocol query is still unanswered
    bool protocol_due_ = false;         // a late answer came: Actions::keyboard_protocol is due
    bool attributes_due_ = false;       // the device attributes were asked for, not yet answered
    std::optional<Steady::time_point> asked_at_;      // when they were asked for at start
    std::optional<Steady::time_point> answer_until_;  // a lone ESC may start an answer until then
    std::optional<std::chrono::nanoseconds> round_trip_;  // the start-up's question to answer
};

}  // namespace terminal
