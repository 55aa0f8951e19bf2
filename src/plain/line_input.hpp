// Input for the plain front end, a line at a time: the bytes that arrive split into lines, and a
// line turned into the keys that the console's line editor takes.
//
// A line is text, as a paste is on the terminal. Where input is a terminal, its own line
// discipline has done the editing (Backspace, Ctrl-U) before the game sees the line, and Ctrl-C
// and Ctrl-\ have become signals; where it is a pipe or a file, a script wrote it as text. So a
// line carries no keys: its line end is Enter, Tab is text, and every other control byte and
// every escape sequence (an arrow key the terminal let through, say) is dropped rather than
// acted on by the game's line editor, where an Esc would erase the line.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/front_end.hpp"
#include "console/keyboard.hpp"
#include "posix/charset.hpp"

namespace plain {

class LineSplitter {
  public:
    // Bytes kept of one line; the rest of a longer one is dropped. Far more than the game ever
    // keeps of a line, and a bound on memory however long a line runs.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    // A line ends at LF, at CR (the terminal's Enter) or at CR LF, which is one line end.
    void feed(std::string_view bytes);
    // The end of input: an unfinished last line is a line too.
    void finish();

    bool has_line() const { return !lines_.empty(); }
    // The next whole line, without its line end. Only when has_line().
    std::string take();
    // Lines complete and not yet taken.
    std::size_t waiting() const { return lines_.size(); }
    // How many lines have been completed so far, taken or not.
    std::size_t completed() const { return completed_; }

  private:
    void end_line();

    std::string current_;
    bool current_begun_ = false;  // bytes of an unfinished line have come, kept or not
    bool after_cr_ = false;       // the last byte was a CR, so an LF now ends nothing
    std::deque<std::string> lines_;
    std::size_t completed_ = 0;
};

// The text of a line as it came: escape sequences (ECMA-48 CSI and SS3, and ESC with one more
// byte) and control bytes other than Tab dropped.
std::string line_text(std::string_view line);

// The keys that enter a line of code page 437 text: its characters, as many as a line can hold
// (LineEditor::kMaxLength; the rest would be dropped by the line editor anyway), then Enter.
// The glyphs that share their byte with Backspace, Enter and Esc (◘ ♪ ←) are "?": as keys they
// would edit or end the line (pc_keyboard::typable).
std::vector<console::InputEvent> line_keys(std::string_view cp437);

// The lines of input as the console asks for them. The console only ever finds in its keyboard
// what one wait asked for: a wait for a line takes one (its characters and Enter go into the
// keyboard); a key wait takes a line too, but as a single Enter; a pause takes no keys, but a
// line typed during it ends it and is then read by the next line or key wait, as keys typed
// ahead are on a terminal.
class InputLines {
  public:
    // Lines read ahead and not yet asked for, at most; more input is not worth reading.
    static constexpr std::size_t kMaxLinesAhead = 256;

    // `key_wait_line` is told the text (code page 437) of a line that ends a key wait.
    InputLines(const os::Charset& charset, std::function<void(std::string_view)> key_wait_line)
        : charset_(charset), key_wait_line_(std::move(key_wait_line)) {}

    void feed(std::string_view bytes) { lines_.feed(bytes); }
    // The end of input.
    void finish();
    bool finished() const { return finished_; }

    // A pause begins: the lines already there were typed before it, so they do not end it.
    void pause_begins() { lines_before_pause_ = lines_.completed(); }
    // Gives the keyboard what a wait for `what` waits for, if it has come; true when it did.
    bool give(console::Keyboard& keyboard, console::Awaited what);
    // Whether reading more input could give a wait for `what` something.
    bool wants_input(console::Awaited what) const;

  private:
    const os::Charset& charset_;
    std::function<void(std::string_view)> key_wait_line_;
    LineSplitter lines_;
    bool finished_ = false;
    std::size_t lines_before_pause_ = 0;
};

}  // namespace plain
