#include "plain/plain_events.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

namespace plain {

PlainEvents::PlainEvents(int in_fd, bool interactive, os::SignalPipe& signals,
                         const os::Charset& charset, Hooks hooks)
    : in_fd_(in_fd),
      interactive_(interactive),
      signals_(signals),
      flush_(std::move(hooks.flush)),
      feed_(charset, std::move(hooks.key_wait_line)) {}

Nanos PlainEvents::now() {
    if (!interactive_) return virtual_now_;
    return std::chrono::duration_cast<Nanos>(Steady::now() - epoch_);
}

void PlainEvents::wait(Keyboard& keyboard, console::Awaited what, std::optional<Nanos> deadline) {
    using console::Awaited;
    switch (what) {
        case Awaited::break_check:
            return;  // a break from outside is seen in the waits: the output goes out there
        case Awaited::pause_begins:
            // What has been typed so far was typed before the pause.
            if (look(keyboard, what)) feed_.pause_begins();
            return;
        case Awaited::line:
        case Awaited::key:
            // A look (poll_key's) takes in what has come but gives no line: the key wait begins,
            // and what it shows goes out, before a line ends it.
            if (deadline && *deadline <= now()) {
                look(keyboard, what);
                return;
            }
            return wait_until(keyboard, what, deadline);
        case Awaited::press:
            return wait_until(keyboard, what, deadline);
    }
}

// Writes out what the game has shown. The output gone, no one sees the game any more: it ends
// as by the break key.
bool PlainEvents::shown(Keyboard& keyboard) {
    if (flush_()) return true;
    keyboard.request_break();
    keyboard.close();
    return false;
}

bool PlainEvents::look(Keyboard& keyboard, console::Awaited what) {
    if (!shown(keyboard)) return false;
    handle_signals(keyboard);
    if (interactive_) read_input(what, 0);
    return true;
}

void PlainEvents::wait_until(Keyboard& keyboard, console::Awaited what,
                             std::optional<Nanos> deadline) {
    if (!shown(keyboard)) return;
    for (;;) {
        if (handle_signals(keyboard) || feed_.give(keyboard, what)) return;
        if (deadline && now() >= *deadline) return;
        // A wait for input lasts until a line comes (or its end, the idle limit's, if it has
        // one); with input gone none ever will.
        if ((!deadline || what != console::Awaited::press) && feed_.finished()) {
            keyboard.close();
            return;
        }
        // From a pipe or a file no one waits on a pause: it is over at once. A wait for input
        // with an end (the idle limit's) waits in earnest, and its time passes on the clock.
        if (!interactive_ && deadline && what == console::Awaited::press) {
            virtual_now_ = std::max(virtual_now_, *deadline);
            return;
        }
        const Steady::time_point before = Steady::now();
        read_input(what, timeout_ms(deadline));
        if (!interactive_)
            virtual_now_ += std::chrono::duration_cast<Nanos>(Steady::now() - before);
    }
}

// Takes from the signal pipe without blocking; true when the break key came from outside.
bool PlainEvents::handle_signals(Keyboard& keyboard) {
    const os::SignalsSeen seen = signals_.take();
    // Ctrl-Z: nothing to give back without raw mode; stop as the default action would, unless
    // a break or a continue sent with it cancels the stop.
    if (seen.suspend) signals_.stop(std::chrono::milliseconds(20));
    if (!seen.break_key && !signals_.break_pending()) return false;
    keyboard.request_break();
    return true;
}

// Waits up to `timeout` ms (-1: no limit) for input or a signal, and reads what input came if a
// wait for `what` could use it.
void PlainEvents::read_input(console::Awaited what, int timeout) {
    const bool wanted = feed_.wants_input(what);
    std::array<pollfd, 2> fds{pollfd{wanted ? in_fd_ : -1, POLLIN, 0},
                              pollfd{signals_.read_fd(), POLLIN, 0}};
    if (::poll(fds.data(), fds.size(), timeout) <= 0 || fds[0].revents == 0) return;
    std::array<char, 4096> buffer;  // no need to clear: read() fills what counts
    const ssize_t n = ::read(in_fd_, buffer.data(), buffer.size());
    if (n > 0) {
        feed_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The end of input, or input that cannot be read: no more lines will come.
        feed_.finish();
    }
}

// Until the deadline, rounded up so that a wait never ends before it; -1 without one.
int PlainEvents::timeout_ms(std::optional<Nanos> deadline) {
    if (!deadline) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 24 * 3600 * 1000));
}

}  // namespace plain
