#include "terminal/terminal_events.hpp"

#include <poll.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <utility>

namespace terminal {
namespace {

// The most one read() takes: a paste of megabytes comes in big reads, not one per byte. (A
// pty hands over 4 KB at a time.)
constexpr std::size_t kReadSize = console::Keyboard::kCapacity;
// The room in the keyboard queue that a break check needs before it reads.
constexpr std::size_t kCheckRoom = console::Keyboard::kCapacity / 4;

timespec to_timespec(std::chrono::nanoseconds ns) {
    const long long n = std::max<long long>(ns.count(), 0);
    return timespec{static_cast<time_t>(n / 1'000'000'000), static_cast<long>(n % 1'000'000'000)};
}

}  // namespace

TerminalEvents::TerminalEvents(int in_fd, SignalPipe& signals, Actions actions, TerminalClock clock)
    : in_fd_(in_fd),
      input_is_terminal_(::isatty(in_fd) == 1),
      signals_(signals),
      actions_(std::move(actions)),
      clock_(std::move(clock)),
      // steady_clock is CLOCK_MONOTONIC: the timer is armed with its time points.
      timer_fd_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
      epoch_(clock_.now()),
      buffer_(kReadSize) {}

TerminalEvents::~TerminalEvents() {
    if (timer_fd_ >= 0) ::close(timer_fd_);
}

Nanos TerminalEvents::now() {
    const auto t = clock_.now();
    return hold_.game_time(std::chrono::duration_cast<Nanos>(t - epoch_));
}

Nanos TerminalEvents::held_time() {
    const auto real = std::chrono::duration_cast<Nanos>(clock_.now() - epoch_);
    return real - hold_.game_time(real);
}

// Only a pause's time stands still while the game is held. A wait for the player goes on
// counting (its only deadline is the idle limit's): it is the player who must make the window
// larger, and one who never does must not hold the game for ever.
void TerminalEvents::update_hold(Until until) {
    hold_.set_held(actions_.held() && until == Until::press,
                   std::chrono::duration_cast<Nanos>(clock_.now() - epoch_));
}

void TerminalEvents::wait(Keyboard& keyboard, console::Awaited what,
                          std::optional<Nanos> deadline) {
    using console::Awaited;
    switch (what) {
        case Awaited::break_check:
            return take_break(keyboard);
        case Awaited::pause_begins:
            return begin_pause(keyboard);
        case Awaited::press:
            return run(keyboard, deadline, Until::press);
        case Awaited::line:
        case Awaited::key:
            // A deadline already past: a look at what has come, which never waits, not even
            // while the game is held.
            if (deadline && *deadline <= now()) return look(keyboard);
            return run(keyboard, deadline, Until::key);
    }
}

void TerminalEvents::look(Keyboard& keyboard) {
    handle_signals(keyboard);
    if (!actions_.held()) take_typed(keyboard, Look::wait);
}

// At every break check, so also between the prints of a scene: what was typed meanwhile is
// read now, at about the time it came. Not while the game is held, so that no key is acted on
// unseen; a wait reads it then.
void TerminalEvents::take_break(Keyboard& keyboard) {
    if (signals_.break_pending()) keyboard.request_break();
    if (!reading_ && !actions_.held()) take_typed(keyboard, Look::check);
}

// Everything that has come so far was typed before the pause: it is taken in, and the console
// then forgets that keys were pressed.
void TerminalEvents::begin_pause(Keyboard& keyboard) {
    handle_signals(keyboard);
    take_typed(keyboard, Look::wait);
}

void TerminalEvents::discard_pending() {
    if (input_is_terminal_) ::tcflush(in_fd_, TCIFLUSH);
    decoder_ = KeyDecoder{};
    events_.clear();
    held_counted_ = false;
    quiet_.reset();
}

bool TerminalEvents::await_keyboard_protocol(Keyboard& keyboard,
                                             std::chrono::milliseconds timeout) {
    const auto until = clock_.now() + timeout;
    query_open_ = true;
    attributes_due_ = true;
    asked_at_ = clock_.now();
    expect_answer();
    // Unanswered at `until`, the question stays open: see note_replies().
    drain_while(keyboard, [&]() -> std::optional<Steady::time_point> {
        if (protocol_due_ || !query_open_) return std::nullopt;
        return until;
    });
    return std::exchange(protocol_due_, false);  // the caller turns the protocol on itself
}

void TerminalEvents::end_input(Keyboard& keyboard, const std::function<bool()>& ask_attributes) {
    if (!input_is_terminal_) return;
    const auto now = clock_.now();
    // Only an end that came soon after the question waits: a terminal that has not answered in
    // twice kLateAnswer is a silent one, not waited for at every end.
    const auto answer_by =
        asked_at_ ? std::min(now + kLateAnswer, *asked_at_ + 2 * kLateAnswer) : now;
    // The rest of a paste is read for as long as it keeps coming: a slow link's paste takes
    // its time, and a line of it left unread would run in the shell. Only a stream beyond any
    // paste's size or length is given up.
    const auto paste_cap = now + kPasteRestTime;
    const std::uint64_t bytes_cap = bytes_read_ + kPasteRestBytes;
    bool pasted = false;
    drain_while(keyboard, [&]() -> std::optional<Steady::time_point> {
        if (decoder_.in_paste() && bytes_read_ < bytes_cap) {
            pasted = true;
            return std::min(last_read_ + KeyDecoder::kPasteTimeout, paste_cap);
        }
        if (attributes_due_) return answer_by;
        return std::nullopt;
    });
    confirm_output_taken(keyboard, ask_attributes);
    // What the kernel holds of a paste given up (or came in since the last read) goes too: the
    // shell's own guard cannot help with a paste whose start marker the game has taken.
    if (pasted || decoder_.in_paste()) ::tcflush(in_fd_, TCIFLUSH);
}

void TerminalEvents::confirm_output_taken(Keyboard& keyboard,
                                          const std::function<bool()>& ask_attributes) {
    if (!round_trip_ || attributes_due_ || !input_open_ || !ask_attributes()) return;
    attributes_due_ = true;
    expect_answer();
    const auto answer_again_by =
        clock_.now() + std::clamp<std::chrono::nanoseconds>(4 * *round_trip_, kLateAnswer,
                                                            KeyDecoder::kAnswerTimeout);
    drain_while(keyboard, [&]() -> std::optional<Steady::time_point> {
        if (attributes_due_) return answer_again_by;
        return std::nullopt;
    });
}

// Reads and decodes what comes for as long as `awaited` gives a time that has not come yet,
// with no regard to the room in the keyboard: what does not fit is dropped, as a full queue
// drops keys.
void TerminalEvents::drain_while(
    Keyboard& keyboard, const std::function<std::optional<Steady::time_point>()>& awaited) {
    for (;;) {
        if (input_open_ && readable()) read_input(keyboard, kReadSize);
        const auto until = awaited();
        if (!until || !input_open_) return;
        const auto left = *until - clock_.now();
        if (left <= Steady::duration::zero()) return;
        pollfd fd{in_fd_, POLLIN, 0};
        const timespec timeout = to_timespec(left);
        if (clock_.sleep(&fd, 1, &timeout) < 0 && errno != EINTR) return;
    }
}

bool TerminalEvents::take_while_stalled(Keyboard& keyboard) {
    signals_.clear_wake();
    if (signals_.break_pending()) keyboard.request_break();
    if (!reading_) take_typed(keyboard, Look::wait);
    return keyboard.break_requested() || !input_open_;
}

// The waits, in one place. The console says what it waits for (console::Awaited) and until
// when, in game time: a line's or a key wait's next key until the idle limit
// (Console::wait_for_player), a pause's key press until the pause's last tick edge and, where the
// idle limit is on, until the hold limit (Console::wait_in_pause). Here a wait
//   - takes in signals, the hold (update_hold) and what was typed, then asks wait_over(): a
//     break or the end of input end every wait, even a held one; a pause held behind the size
//     notice ends only at the hold limit (the idle limit, counted in held time); a key wait held
//     ends at its deadline only if nothing at all came (a key is never acted on unseen); else a
//     key wait ends on anything delivered, a pause on a key going down, either at the deadline;
//   - else sleeps (sleep_until) until a byte, a signal or wake_time(): the deadline in real
//     time (the game's time stands still while a pause is held), the decoder's settling of a
//     lone Esc or a silent paste, or the hold limit, whichever is first; then looks again.
// pause_begins and break_check never sleep (begin_pause, take_break).
void TerminalEvents::run(Keyboard& keyboard, std::optional<Nanos> deadline, Until until) {
    const Wait wait{until, deadline, delivered_};
    for (;;) {
        handle_signals(keyboard);
        update_hold(until);
        take_typed(keyboard, Look::wait);
        if (wait_over(keyboard, wait) || !sleep_until(wake_time(keyboard, wait))) return;
    }
}

// Whatever path takes a key in while a wait runs (a stalled output's, a stop's) ends it. A key
// already in the keyboard counts too: a break check between the console's look and this wait
// may have taken it in, and nothing new would come to end the wait.
bool TerminalEvents::came(const Keyboard& keyboard, const Wait& wait) const {
    return delivered_ != wait.delivered_before || !keyboard.empty();
}

// Held in a wait for the player: no key is acted on unseen, but the deadline (the idle limit's)
// ends the wait if nothing at all has come; once a key has, there is none.
bool TerminalEvents::held_for_player(const Wait& wait) const {
    return wait.until == Until::key && actions_.held();
}

bool TerminalEvents::wait_over(Keyboard& keyboard, const Wait& wait) {
    // A break may have been noted by a stop's grace, which leaves no wake-up behind.
    if (signals_.break_pending()) keyboard.request_break();
    if (keyboard.break_requested() || !input_open_) return true;
    if (hold_.held()) return hold_limit_ && held_time() >= *hold_limit_;
    const bool past = wait.deadline && now() >= *wait.deadline;
    if (held_for_player(wait)) return !came(keyboard, wait) && past;
    if (wait.until == Until::press ? keyboard.key_pressed() : came(keyboard, wait)) return true;
    return past;
}

// The deadline (none while the pause is held, nor for a held wait for the player that a key
// has come to), the decoder's settling, the hold limit: whichever is first.
std::optional<std::chrono::steady_clock::time_point> TerminalEvents::wake_time(
    const Keyboard& keyboard, const Wait& wait) {
    std::optional<Steady::time_point> at;
    const auto earliest = [&at](Steady::time_point t) {
        if (!at || t < *at) at = t;
    };
    const bool no_deadline = hold_.held() || (held_for_player(wait) && came(keyboard, wait));
    if (wait.deadline && !no_deadline) earliest(epoch_ + hold_.real_time(*wait.deadline));
    if (const auto settle = settle_at()) earliest(*settle);
    if (hold_.held() && hold_limit_) earliest(clock_.now() + (*hold_limit_ - held_time()));
    return at;
}

// Sleeps until a byte, a signal or `at`. False on an error of the poll itself: the wait ends.
bool TerminalEvents::sleep_until(std::optional<Steady::time_point> at) {
    std::array<pollfd, 3> fds{pollfd{in_fd_, static_cast<short>(input_open_ ? POLLIN : 0), 0},
                              pollfd{signals_.read_fd(), POLLIN, 0}, pollfd{timer_fd_, POLLIN, 0}};
    std::optional<timespec> timeout;
    if (timer_fd_ >= 0)
        arm_timer(at);
    else if (at)
        timeout = to_timespec(*at - clock_.now());
    const int ready =
        clock_.sleep(fds.data(), timer_fd_ >= 0 ? 3 : 2, timeout ? &*timeout : nullptr);
    // Interrupted: what the signal noted is looked at first thing.
    if (ready < 0) return errno == EINTR;
    if (timer_fd_ >= 0 && fds[2].revents != 0) {
        std::uint64_t expirations = 0;
        [[maybe_unused]] const ssize_t n = ::read(timer_fd_, &expirations, sizeof expirations);
        armed_.reset();  // gone off: whatever comes next is armed afresh
    }
    return true;
}

// To the nanosecond, absolute: the timer goes off at the time itself, not when the kernel finds
// it convenient. Armed again only when the time changes.
void TerminalEvents::arm_timer(std::optional<Steady::time_point> at) {
    if (at == armed_) return;
    armed_ = at;
    itimerspec setting{};  // all zero: disarmed
    if (at) {
        timespec& when = setting.it_value;
        when = to_timespec(at->time_since_epoch());
        // Zero would disarm it: a time already past is the earliest one.
        if (when.tv_sec == 0 && when.tv_nsec == 0) when.tv_nsec = 1;
    }
    ::timerfd_settime(timer_fd_, TFD_TIMER_ABSTIME, &setting, nullptr);
}

std::optional<std::chrono::steady_clock::time_point> TerminalEvents::settle_at() const {
    if (decoder_.pending()) return last_read_ + decoder_.patience();
    if (decoder_.in_paste()) return last_read_ + KeyDecoder::kPasteTimeout;
    return std::nullopt;
}

bool TerminalEvents::readable() const {
    pollfd fd{in_fd_, POLLIN, 0};
    return ::poll(&fd, 1, 0) == 1;
}

// Reads what has come, then settles what the decoder holds if input has been silent long enough.
// A read takes no more than the keyboard queue has room for, so that a paste the game cannot
// keep up with waits in the terminal, not dropped. A break check leaves it there until the queue
// has room for a big read; a wait reads at least a byte, so that a key pressed with the queue
// full still ends a pause (and is dropped, as a full queue drops keys).
void TerminalEvents::take_typed(Keyboard& keyboard, Look look) {
    const std::size_t room = Keyboard::kCapacity - std::min(keyboard.size(), Keyboard::kCapacity);
    const bool read = look == Look::wait || room >= kCheckRoom;
    if (read && input_open_ && readable()) read_input(keyboard, std::max<std::size_t>(room, 1));
    // A break check comes with every key taken: it reads the clock only where the decoder holds
    // part of a key (a lone Esc while the game prints on), not for every key of a paste, whose
    // own timeout waits settle.
    if (look == Look::wait || decoder_.pending()) settle(keyboard);
    if (protocol_due_ && actions_.keyboard_protocol) {
        protocol_due_ = false;
        actions_.keyboard_protocol();
    }
}

// Reads what waits, up to `limit` bytes, a big read at a time. Called only when poll() said the
// input is readable, and reading on only while it says so, so a read never blocks.
void TerminalEvents::read_input(Keyboard& keyboard, std::size_t limit) {
    reading_ = true;
    while (limit > 0) {
        const std::size_t want = std::min(limit, buffer_.size());
        const ssize_t n = ::read(in_fd_, buffer_.data(), want);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) break;
        if (n <= 0) {
            close_input(keyboard);  // the end of input, or a hang-up
            break;
        }
        const auto now = clock_.now();
        if (now - last_read_ >= KeyDecoder::kTimeout) decoder_.input_was_silent();
        last_read_ = now;
        bytes_read_ += static_cast<std::uint64_t>(n);
        feed(keyboard, buffer_.data(), static_cast<std::size_t>(n));
        limit -= static_cast<std::size_t>(n);
        if (static_cast<std::size_t>(n) < want || !readable()) break;
    }
    reading_ = false;
    note_replies();
}

void TerminalEvents::feed(Keyboard& keyboard, const std::uint8_t* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (answer_until_ && last_read_ >= *answer_until_ && !decoder_.awaiting_answer()) {
            decoder_.stop_awaiting_answer();
            answer_until_.reset();
        }
        const std::size_t first_new = events_.size();
        for (const char b : charset_.typed(bytes[i]))
            decoder_.feed(static_cast<std::uint8_t>(b), events_);
        note_held(first_new);
    }
    deliver(keyboard);
    // Part of a key came and nothing more for now: the key went down now, whenever the decoder
    // lets it out. Not the start of an answer: if it turns out to be Esc, it counts when it
    // comes out.
    if (decoder_.pending() && !decoder_.awaiting_answer() && !held_counted_) {
        keyboard.press();
        held_counted_ = true;
    }
}

// Settles what the decoder holds once input has been silent long enough: a lone Esc, half a
// sequence, a paste that never ended.
void TerminalEvents::settle(Keyboard& keyboard) {
    const auto at = settle_at();
    if (!at || clock_.now() < *at) return;
    const std::size_t first_new = events_.size();
    if (decoder_.pending())
        decoder_.timeout(events_);
    else
        decoder_.end_paste();
    note_held(first_new);
    deliver(keyboard);
}

// A lone ESC is held as the start of an answer only for a while after the question: a
// terminal that never answers must not hold the player's every Esc for a second.
void TerminalEvents::expect_answer() {
    decoder_.expect_answer();
    answer_until_ = clock_.now() + KeyDecoder::kAnswerTimeout;
}

// The keyboard protocol's answer, however late, while the question is open; the device
// attributes' answer after it closes the question.
void TerminalEvents::note_replies() {
    const TerminalReplies replies = decoder_.take_replies();
    // The device attributes' answer is due right behind the keyboard flags'.
    if (replies.keyboard_flags && !replies.device_attributes)
        answer_until_ = clock_.now() + KeyDecoder::kAnswerTimeout;
    if (replies.device_attributes && attributes_due_) {
        attributes_due_ = false;
        if (!round_trip_ && asked_at_) round_trip_ = clock_.now() - *asked_at_;
    }
    if (!query_open_) return;
    if (replies.keyboard_flags) protocol_due_ = true;
    if (replies.keyboard_flags || replies.device_attributes) query_open_ = false;
}

void TerminalEvents::note_held(std::size_t first_new) {
    if (held_counted_ && events_.size() > first_new) {
        quiet_ = first_new;
        held_counted_ = false;
    }
}

void TerminalEvents::deliver(Keyboard& keyboard) {
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const console::InputEvent& event = events_[i];
        if (quiet_ == i && event.kind == console::InputEvent::Kind::key)
            keyboard.enqueue(event.key);  // its press was counted when its first byte came
        else if (quiet_ != i || event.kind == console::InputEvent::Kind::break_key)
            keyboard.deliver(event);
    }
    delivered_ += events_.size();
    events_.clear();
    quiet_.reset();
}

void TerminalEvents::close_input(Keyboard& keyboard) {
    // What is held is settled first: a lone Esc at the very end is still a key.
    const std::size_t first_new = events_.size();
    decoder_.timeout(events_);
    note_held(first_new);
    deliver(keyboard);
    keyboard.close();
    input_open_ = false;
    ++delivered_;
}

void TerminalEvents::handle_signals(Keyboard& keyboard) {
    const SignalsSeen seen = signals_.take();
    if (seen.break_key) keyboard.request_break();
    if (seen.suspend) {
        // Every key typed so far was typed for the game, not for the shell that gets the
        // terminal meanwhile.
        take_typed(keyboard, Look::wait);
        actions_.suspend();
    }
    if (seen.resume) actions_.resumed();
    if (seen.resize) actions_.resized();
}

}  // namespace terminal
