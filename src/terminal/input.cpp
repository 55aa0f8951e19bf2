#include "terminal/input.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace terminal {

TerminalEvents::TerminalEvents(int in_fd, SignalPipe& signals, Actions actions)
    : in_fd_(in_fd), signals_(signals), actions_(std::move(actions)) {}

Nanos TerminalEvents::now() {
    const auto t = Steady::now();
    const auto held = held_total_ + (held_since_ ? t - *held_since_ : Steady::duration{});
    return std::chrono::duration_cast<Nanos>(t - epoch_ - held);
}

void TerminalEvents::update_hold() {
    const bool held = actions_.held();
    if (held && !held_since_) held_since_ = Steady::now();
    if (!held && held_since_) {
        held_total_ += Steady::now() - *held_since_;
        held_since_.reset();
    }
}

void TerminalEvents::wait(Keyboard& keyboard, std::optional<Nanos> deadline) {
    // Keys that came while the game was held count once it goes on.
    bool news = false;
    for (;;) {
        update_hold();
        const bool held = held_since_.has_value();
        std::array<pollfd, 2> fds{pollfd{input_open_ ? in_fd_ : -1, POLLIN, 0},
                                  pollfd{signals_.read_fd(), POLLIN, 0}};
        const std::optional<timespec> timeout = time_left(held ? std::nullopt : deadline);
        const int ready = ::ppoll(fds.data(), fds.size(), timeout ? &*timeout : nullptr, nullptr);
        if (ready < 0) {
            if (errno == EINTR) continue;  // the signal's byte is on the pipe
            return;
        }
        if (fds[1].revents != 0) handle_signals(keyboard);
        const bool was_open = input_open_;
        if (fds[0].revents != 0) news |= read_input(keyboard);
        if (settling_ && Steady::now() >= settle_at_) {
            decoder_.timeout(events_);
            settling_ = false;
            news |= !events_.empty();
            dispatch(keyboard);
        }
        // A break or the end of input ends the game even while it is held.
        if (keyboard.break_requested() || (was_open && !input_open_)) return;
        if (actions_.held()) continue;
        if (news || (deadline && now() >= *deadline)) return;
    }
}

// Until the deadline or the end of a half-read sequence, whichever is first, to the
// nanosecond: a pause ends within the kernel's timer slack of its tick edge, not up to a
// millisecond late as poll()'s whole milliseconds would have it. None: no timeout.
std::optional<timespec> TerminalEvents::time_left(std::optional<Nanos> deadline) const {
    std::optional<Steady::time_point> until;
    if (deadline) until = epoch_ + held_total_ + *deadline;
    if (settling_ && (!until || settle_at_ < *until)) until = settle_at_;
    if (!until) return std::nullopt;
    const auto left = std::chrono::duration_cast<Nanos>(*until - Steady::now()).count();
    const long long ns = std::clamp<long long>(left, 0, 24LL * 3600 * 1'000'000'000);
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

bool TerminalEvents::read_input(Keyboard& keyboard) {
    std::array<unsigned char, 4096> buffer;  // no need to clear: read() fills what counts
    const ssize_t n = ::read(in_fd_, buffer.data(), buffer.size());
    if (n > 0) {
        for (ssize_t i = 0; i < n; ++i)
            for (const char b : charset_.typed(buffer[i]))
                decoder_.feed(static_cast<std::uint8_t>(b), events_);
        settling_ = decoder_.pending();
        if (settling_) settle_at_ = Steady::now() + KeyDecoder::kTimeout;
        const bool any = !events_.empty();
        dispatch(keyboard);
        return any;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    // End of input or a hang-up: settle what is held, then no more keys.
    decoder_.timeout(events_);
    settling_ = false;
    dispatch(keyboard);
    keyboard.close();
    input_open_ = false;
    return true;
}

void TerminalEvents::dispatch(Keyboard& keyboard) {
    for (const console::InputEvent& event : events_) keyboard.deliver(event);
    events_.clear();
}

void TerminalEvents::handle_signals(Keyboard& keyboard) {
    const SignalsSeen seen = signals_.drain();
    if (seen.break_key) keyboard.request_break();
    if (seen.suspend) actions_.suspend();
    if (seen.resume) actions_.resumed();
    if (seen.resize) actions_.resized();
}

}  // namespace terminal
