// The console's transcript as plain text in reading order: what a pipe, a log or a screen reader
// needs instead of a picture. Pure: events in, bytes out, no escape sequence ever.
//
// - Text printed line after line goes out as it comes, the blanks that end a line cut.
// - A screen built by placing the cursor (the title, the credits) goes out as its rows from top
//   to bottom, trailing blanks cut, whenever the game stops to wait (a pause, a key wait) and
//   when the screen is left; a row goes out again only if it has changed, so the hint that a key
//   wait prints on every pass appears once.
// - A cleared screen is one empty line, and runs of empty rows or lines are kept to one.
// - A prompt goes out at once, with its "? ", so that a player or a script sees it before
//   typing. The line typed after it (or at a key wait) follows it on the same line: written by
//   this renderer when input is not a terminal, already shown by the terminal when it is.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/front_end.hpp"
#include "posix/charset.hpp"

namespace plain {

class PlainText final : public console::Transcript {
  public:
    // `echo_lines`: write each line read after its prompt (input is not a terminal).
    PlainText(const os::Charset& charset, bool echo_lines)
        : charset_(charset), echo_lines_(echo_lines) {}

    void on_event(const console::TranscriptEvent& event) override;
    // A line of input (code page 437) ended a key wait: it stands where it was typed, as a line
    // read at a prompt does.
    void key_wait_line(std::string_view cp437);

    // The bytes ready to go out; the caller writes them and clears the string.
    std::string& pending() { return out_; }

  private:
    void write(std::string_view cp437);
    void end_line();
    void empty_line();
    void typed(std::string_view cp437);
    void enter_placed();
    void place(int row, int column, std::string_view cp437);
    void show_placed();
    void leave_placed();

    const os::Charset& charset_;
    bool echo_lines_;
    std::string out_;
    bool in_line_ = false;         // text has gone out on a line not yet ended
    std::size_t held_blanks_ = 0;  // blanks written after the last text: out only if text follows
    bool after_empty_ = true;      // the last line out is empty, or nothing has gone out yet
    // The placed screen: each row's cells as far as written, and what went out of each row.
    bool placed_ = false;
    std::array<std::string, console::kRows> rows_{};
    std::array<std::string, console::kRows> shown_{};
    int shown_through_ = 0;  // rows 1 to this have gone out
};

}  // namespace plain
