// The terminal modes of a run. enter() sets each one and pushes its undo; leave() undoes them
// newest first, which ends with: colours reset, whole-screen scrolling, the cursor at the start
// of the line below the picture, visible and of the terminal's own shape, and the terminal
// settings exactly as they were.
#pragma once

#include <termios.h>

#include <functional>
#include <optional>
#include <string>

#include "posix/output.hpp"
#include "posix/undo_stack.hpp"
#include "terminal/viewport.hpp"

namespace terminal {

// The terminal's size from out_fd, or in_fd; the canvas size when neither is a terminal.
TerminalSize query_size(int out_fd, int in_fd);

class TerminalSession {
  public:
    // `cursor_shape`: whether the terminal takes the cursor shape sequence (see sequences.hpp).
    TerminalSession(int in_fd, os::Output& output, bool cursor_shape);

    // The settings found at start, if input is a terminal.
    const std::optional<termios>& saved_termios() const { return saved_; }

    // Moves what the terminal showed into its scrollback, so that nothing of the user's shell
    // session is painted over: as many new lines on the bottom row as the terminal has rows.
    void push_into_scrollback(int rows);

    void enter();
    // Undoes every mode; the cursor is left at the start of the line below row `lowest` of the
    // terminal's `rows` (see start_of_line_below), under the picture.
    void leave(int lowest, int rows);
    // Runs as the terminal is handed back, once every reset has been written and with raw mode
    // still on: the last input can be read then without its being echoed.
    void before_settings_back(std::function<void()> last_look) {
        last_look_ = std::move(last_look);
    }

    // After a stop that was not ours the shell may have put its own settings back.
    void reapply_input_mode();

    // The terminal answered the keyboard protocol query: from now on, and again after every
    // stop, it reports every key as an escape code. Unread input goes when the flags are
    // popped, since the shell could not read keys in that encoding.
    void push_keyboard_flags();
    bool keyboard_flags() const { return keyboard_flags_; }

    // What a crash handler writes to undo every mode set now.
    std::string crash_reset() const;

  private:
    const termios& raw_mode();
    void set_keyboard_flags();

    int in_fd_;
    os::Output& output_;
    bool cursor_shape_;
    bool keyboard_flags_ = false;
    std::optional<termios> saved_;
    termios raw_{};
    std::function<void()> last_look_;
    os::UndoStack undo_;
    int lowest_row_ = 0;
    int rows_ = 25;
};

}  // namespace terminal
