#include "terminal/terminal_events.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace terminal {

TerminalEvents::TerminalEvents(int in_fd, SignalPipe& signals, Actions actions)
    : in_fd_(in_fd),
      input_is_terminal_(::isatty(in_fd) == 1),
      signals_(signals),
      actions_(std::move(actions)) {}

Nanos TerminalEvents::now() {
    const auto t = Steady::now();
    return hold_.game_time(std::chrono::duration_cast<Nanos>(t - epoch_));
}

void TerminalEvents::update_hold() {
    hold_.set_held(actions_.held(), std::chrono::duration_cast<Nanos>(Steady::now() - epoch_));
}

void TerminalEvents::wait(Keyboard& keyboard, std::optional<Nanos> deadline) {
    run(keyboard, deadline, Until::key);
}

void TerminalEvents::wait_for_press(Keyboard& keyboard, std::optional<Nanos> deadline) {
    run(keyboard, deadline, Until::press);
}

void TerminalEvents::take_pending(Keyboard& keyboard) {
    handle_signals(keyboard);
    if (input_open_ && readable()) read_input(keyboard, false);
    settle(keyboard);
}

void TerminalEvents::take_break(Keyboard& keyboard) {
    if (signals_.break_pending()) keyboard.request_break();
}

void TerminalEvents::begin_pause(Keyboard& keyboard) {
    handle_signals(keyboard);
    unread_at_pause_ = input_open_ ? available() : 0;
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
    const auto until = Steady::now() + timeout;
    for (;;) {
        const TerminalReplies replies = decoder_.take_replies();
        if (replies.keyboard_flags) return true;
        if (replies.device_attributes || !input_open_) return false;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Steady::now());
        if (left.count() <= 0) return false;
        pollfd fd{in_fd_, POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) return false;
        if (ready > 0) read_input(keyboard, true);
    }
}

bool TerminalEvents::take_while_stalled(Keyboard& keyboard) {
    signals_.clear_wake();
    take_break(keyboard);
    if (input_open_ && readable()) read_input(keyboard, true);
    return keyboard.break_requested() || !input_open_;
}

void TerminalEvents::run(Keyboard& keyboard, std::optional<Nanos> deadline, Until until) {
    // Keys that came while the game was held count once it goes on.
    bool news = false;
    const auto done = [&] {
        // A break or the end of input ends the game even while it is held. (A break may have
        // been noted by a stop's grace, which leaves no wake-up behind.)
        take_break(keyboard);
        if (keyboard.break_requested() || !input_open_) return true;
        if (hold_.held()) return false;
        if (until == Until::press ? keyboard.key_pressed() : news) return true;
        return deadline && now() >= *deadline;
    };
    for (;;) {
        handle_signals(keyboard);
        update_hold();
        if (done()) return;
        // Keys typed before the pause are still unread: only the count of unread bytes can say
        // that more have come, so the pause looks at it every tick rather than poll() the
        // terminal, which is readable all along. It watches for a hang-up meanwhile.
        const bool typed_ahead = until == Until::press && unread_at_pause_ > 0;
        std::array<pollfd, 2> fds{pollfd{in_fd_, static_cast<short>(typed_ahead ? 0 : POLLIN), 0},
                                  pollfd{signals_.read_fd(), POLLIN, 0}};
        const std::optional<timespec> timeout =
            time_left(hold_.held() ? std::nullopt : deadline, typed_ahead);
        const int ready = ::ppoll(fds.data(), fds.size(), timeout ? &*timeout : nullptr, nullptr);
        if (ready < 0) {
            if (errno == EINTR) continue;  // what the signal noted is looked at first thing
            return;
        }
        if (fds[0].revents != 0) {
            if (!typed_ahead) {
                news |= read_input(keyboard, false);
            } else if (input_is_terminal_) {
                close_input(keyboard);  // the terminal hung up: what it held is lost with it
            } else {
                unread_at_pause_ = 0;  // a pipe's writer is done: the rest is read in turn
            }
        }
        if (typed_ahead && input_open_ && available() > unread_at_pause_) keyboard.press();
        news |= settle(keyboard);
    }
}

// Until the deadline, the decoder's timeout or the next look at the typed-ahead count,
// whichever is first, to the nanosecond: a pause ends within the kernel's timer slack of its
// tick edge, not up to a millisecond late as poll()'s whole milliseconds would have it. None:
// no timeout.
std::optional<timespec> TerminalEvents::time_left(std::optional<Nanos> deadline,
                                                  bool typed_ahead) const {
    std::optional<Steady::time_point> until;
    if (deadline) until = epoch_ + hold_.real_time(*deadline);
    const auto settle = settle_at();
    if (settle && (!until || *settle < *until)) until = settle;
    if (typed_ahead) {
        const auto look = Steady::now() + kTypeAheadPoll;
        if (!until || look < *until) until = look;
    }
    if (!until) return std::nullopt;
    const auto left = std::chrono::duration_cast<Nanos>(*until - Steady::now()).count();
    const long long ns = std::clamp<long long>(left, 0, 24LL * 3600 * 1'000'000'000);
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

std::optional<std::chrono::steady_clock::time_point> TerminalEvents::settle_at() const {
    if (decoder_.pending()) return last_read_ + KeyDecoder::kTimeout;
    if (decoder_.in_paste()) return last_read_ + KeyDecoder::kPasteTimeout;
    return std::nullopt;
}

// Bytes waiting to be read; 0 where the input cannot say (at its end, or not a terminal, pipe
// or file).
std::size_t TerminalEvents::available() const {
    int count = 0;
    if (::ioctl(in_fd_, FIONREAD, &count) != 0 || count < 0) return 0;
    return static_cast<std::size_t>(count);
}

bool TerminalEvents::readable() const {
    pollfd fd{in_fd_, POLLIN, 0};
    return ::poll(&fd, 1, 0) == 1;
}

// Reads what is waiting: the bytes of the next key (or of a reply, which gives none, and then
// on to the next key), or with `all` everything. Called only when poll() said the input is
// readable, and reading on only while bytes are known to wait, so a read never blocks.
// Returns whether anything was delivered or input ended.
bool TerminalEvents::read_input(Keyboard& keyboard, bool all) {
    // A key typed is most often one byte: that one is read without asking how many wait.
    std::size_t left = all ? available() : 1;
    if (left == 0) left = 1;  // at its end, or input that cannot count its bytes: a read tells
    std::array<std::uint8_t, 4096> buffer;  // no need to clear: read() fills what counts
    bool delivered = false;
    while (left > 0) {
        const std::size_t want = all ? std::min(left, buffer.size()) : 1;
        const ssize_t n = ::read(in_fd_, buffer.data(), want);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) break;
        if (n <= 0) {
            close_input(keyboard);  // the end of input, or a hang-up
            return true;
        }
        last_read_ = Steady::now();
        left -= std::min(left, static_cast<std::size_t>(n));
        for (ssize_t i = 0; i < n; ++i) {
            const std::size_t first_new = events_.size();
            for (const char b : charset_.typed(buffer[i]))
                decoder_.feed(static_cast<std::uint8_t>(b), events_);
            note_held(first_new);
        }
        delivered |= !events_.empty();
        deliver(keyboard);
        if (!all) {
            if (delivered && !decoder_.pending()) break;
            if (left == 0) left = available();  // the rest of the key, if it has come
        }
    }
    // Part of a key came and nothing more for now: the key went down now, whenever the decoder
    // lets it out.
    if (decoder_.pending() && !held_counted_) {
        keyboard.press();
        held_counted_ = true;
    }
    return delivered;
}

// Settles what the decoder holds once input has been silent long enough: a lone Esc, half a
// sequence, a paste that never ended. Not while more input waits unread: that is the rest.
bool TerminalEvents::settle(Keyboard& keyboard) {
    const auto at = settle_at();
    if (!at || Steady::now() < *at) return false;
    if (input_open_ && available() > 0) return false;
    const std::size_t first_new = events_.size();
    if (decoder_.pending())
        decoder_.timeout(events_);
    else
        decoder_.end_paste();
    note_held(first_new);
    const bool delivered = !events_.empty();
    deliver(keyboard);
    return delivered;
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
}

void TerminalEvents::handle_signals(Keyboard& keyboard) {
    const SignalsSeen seen = signals_.take();
    if (seen.break_key) keyboard.request_break();
    if (seen.suspend) {
        // Every key typed so far was typed for the game, not for the shell that gets the
        // terminal meanwhile.
        if (input_open_ && readable()) read_input(keyboard, true);
        actions_.suspend();
    }
    if (seen.resume) actions_.resumed();
    if (seen.resize) actions_.resized();
}

}  // namespace terminal
