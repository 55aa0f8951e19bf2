#include "terminal/session.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "terminal/sequences.hpp"

namespace terminal {

TerminalSize query_size(int out_fd, int in_fd) {
    for (int fd : {out_fd, in_fd}) {
        winsize ws{};
        if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
            return {ws.ws_col, ws.ws_row};
    }
    return {};
}

TerminalSession::TerminalSession(int in_fd, os::Output& output, bool cursor_shape)
    : in_fd_(in_fd), output_(output), cursor_shape_(cursor_shape) {
    termios saved{};
    if (::isatty(in_fd) && ::tcgetattr(in_fd, &saved) == 0) saved_ = saved;
}

void TerminalSession::push_into_scrollback(int rows) {
    output_.queue(cursor_position(rows, 1) + std::string(static_cast<std::size_t>(rows), '\n'));
    output_.flush();
}

// Settings change with TCSANOW: the game never changes output processing, so bytes written
// before the change are the same either way, and waiting for them to drain (TCSADRAIN) would
// wait for ever on a terminal that has stopped reading.
void TerminalSession::enter() {
    if (saved_ && ::tcsetattr(in_fd_, TCSANOW, &raw_mode()) == 0) {
        undo_.push([this] {
            output_.flush();
            if (last_look_) last_look_();
            ::tcsetattr(in_fd_, TCSANOW, &*saved_);
        });
    }
    // Runs after every mode is undone: the scroll region's reset homes the cursor.
    undo_.push([this] { output_.queue(start_of_line_below(lowest_row_, rows_)); });
    for (const Mode& mode : kModes) {
        output_.queue(mode.set);
        undo_.push([&mode, this] { output_.queue(mode.reset); });
    }
    if (cursor_shape_) {
        output_.queue(kCursorShapeMode.set);
        undo_.push([this] { output_.queue(kCursorShapeMode.reset); });
    }
    if (keyboard_flags_) set_keyboard_flags();
    output_.flush();
}

void TerminalSession::push_keyboard_flags() {
    if (keyboard_flags_) return;
    keyboard_flags_ = true;
    set_keyboard_flags();
    output_.flush();
}

void TerminalSession::set_keyboard_flags() {
    output_.queue(kKeyboardFlagsMode.set);
    undo_.push([this] {
        output_.queue(kKeyboardFlagsMode.reset);
        output_.flush();
        if (saved_) ::tcflush(in_fd_, TCIFLUSH);
    });
}

void TerminalSession::leave(int lowest, int rows) {
    lowest_row_ = lowest;
    rows_ = rows;
    undo_.unwind();
    output_.flush();
}

void TerminalSession::reapply_input_mode() {
    if (saved_) ::tcsetattr(in_fd_, TCSANOW, &raw_mode());
}

std::string TerminalSession::crash_reset() const {
    return terminal::crash_reset(cursor_shape_, keyboard_flags_);
}

// Raw input: every key as it comes, all eight bits of it, Ctrl-C, Ctrl-Z and Ctrl-\ as bytes,
// Enter as 13, no echo, no flow control (as cfmakeraw, but output processing is left as the
// user had it).
const termios& TerminalSession::raw_mode() {
    raw_ = *saved_;
    raw_.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    raw_.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw_.c_cflag |= CS8;
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;
    return raw_;
}

}  // namespace terminal
