#include "plain/plain_events.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

#include "console/line_editor.hpp"

namespace plain {

namespace {
using Kind = console::ConsoleEvent::Kind;
constexpr std::uint8_t kEnter = 13;
// Lines read ahead during a pause, at most: input is read no further until the game takes some.
constexpr std::size_t kMaxLinesAhead = 256;
}  // namespace

PlainEvents::PlainEvents(int in_fd, bool input_open, bool interactive,
                         terminal::SignalPipe& signals, const Charset& charset, Hooks hooks)
    : in_fd_(in_fd),
      interactive_(interactive),
      signals_(signals),
      charset_(charset),
      hooks_(std::move(hooks)),
      input_open_(input_open) {}

void PlainEvents::follow(const console::ConsoleEvent& event) {
    switch (event.kind) {
        case Kind::prompt:
            want_ = Want::line;
            break;
        case Kind::key_wait_begun:
            want_ = Want::key;
            break;
        case Kind::line_entered:
        case Kind::key_wait_ended:
            want_ = Want::nothing;
            break;
        default:
            break;
    }
}

Nanos PlainEvents::now() {
    if (!interactive_) return virtual_now_;
    return std::chrono::duration_cast<Nanos>(Steady::now() - epoch_);
}

void PlainEvents::take_pending(Keyboard& keyboard) {
    if (!hooks_.flush()) {
        keyboard.request_break();
        keyboard.close();
        return;
    }
    handle_signals(keyboard);
    // What has been typed so far was typed before the pause that is about to begin.
    if (interactive_ && input_open_) read_input(0);
    lines_before_pause_ = lines_.completed();
}

void PlainEvents::wait(Keyboard& keyboard, std::optional<Nanos> deadline) {
    // The output gone, no one sees the game any more: it ends as by the break key.
    if (!hooks_.flush()) {
        keyboard.request_break();
        keyboard.close();
        return;
    }
    for (;;) {
        if (handle_signals(keyboard) || give(keyboard)) return;
        if (!input_open_) {
            keyboard.close();
            // Only a pause with an end can still be waited for.
            if (want_ != Want::nothing || !deadline) return;
        }
        if (deadline && now() >= *deadline) return;
        if (!interactive_ && deadline) {
            virtual_now_ = std::max(virtual_now_, *deadline);
            return;
        }
        read_input(timeout_ms(deadline));
    }
}

// Takes from the signal pipe without blocking; true when the break key came from outside.
bool PlainEvents::handle_signals(Keyboard& keyboard) {
    const terminal::SignalsSeen seen = signals_.drain();
    // Ctrl-Z: nothing to give back without raw mode; stop as the default action would.
    if (seen.suspend) ::raise(SIGSTOP);
    if (!seen.break_key) return false;
    keyboard.request_break();
    return true;
}

// Gives the keyboard what the console waits for, if it has come; true when it did.
bool PlainEvents::give(Keyboard& keyboard) {
    switch (want_) {
        case Want::line:
            if (!lines_.has_line()) return false;
            for (const console::InputEvent& key :
                 line_keys(charset_.decode(line_text(lines_.take()))))
                keyboard.deliver(key);
            return true;
        case Want::key: {
            if (!lines_.has_line()) return false;
            std::string text = charset_.decode(line_text(lines_.take()));
            if (text.size() > console::LineEditor::kMaxLength)
                text.resize(console::LineEditor::kMaxLength);
            hooks_.key_wait_line(text);
            keyboard.push(console::KeyEvent::character(kEnter));
            return true;
        }
        case Want::nothing:
            // A line typed during a pause ends it, and stays for whatever reads next.
            if (lines_.completed() <= lines_before_pause_) return false;
            keyboard.press();
            return true;
    }
    return false;
}

// Waits up to `timeout_ms` (-1: no limit) for input or a signal, and reads what input came.
void PlainEvents::read_input(int timeout) {
    const bool wants_input =
        input_open_ && (want_ == Want::nothing ? lines_.waiting() < kMaxLinesAhead : true);
    std::array<pollfd, 2> fds{pollfd{wants_input ? in_fd_ : -1, POLLIN, 0},
                              pollfd{signals_.read_fd(), POLLIN, 0}};
    if (::poll(fds.data(), fds.size(), timeout) <= 0 || fds[0].revents == 0) return;
    std::array<char, 4096> buffer;  // no need to clear: read() fills what counts
    const ssize_t n = ::read(in_fd_, buffer.data(), buffer.size());
    if (n > 0) {
        lines_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The end of input, or input that cannot be read: no more lines will come.
        lines_.finish();
        input_open_ = false;
    }
}

// Until the deadline, rounded up so that a wait never ends before it; -1 without one.
int PlainEvents::timeout_ms(std::optional<Nanos> deadline) {
    if (!deadline) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 24 * 3600 * 1000));
}

}  // namespace plain
