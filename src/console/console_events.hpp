// What the console does, told as it happens: the semantic output channel beside the frames.
// A front end that shows text rather than a grid (plain text, a screen reader's live region)
// follows the game from these instead of guessing at frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/screen.hpp"

namespace console {

struct ConsoleEvent {
    enum class Kind : std::uint8_t {
        text,            // print_text: `text` written from (row, column) on, in `colour`
        newline,         // print_newline, or the new line the fit rule makes before a text
        cleared,         // clear_screen, in `colour`
        cursor_placed,   // move_cursor to (row, column)
        prompt,          // read_line began: `text` is the prompt with its "? ", in `colour`
        echoed,          // a typed key went into the line: `text` is its byte, in `colour`
        erased,          // `count` typed characters were taken back
        line_entered,    // Enter: `text` is the whole typed line; the cursor is on the next row
        key_wait_begun,  // poll_key found no key, so the game is waiting for one
        key_wait_ended,  // poll_key returned the key that a key wait was waiting for
        pause_begun,     // delay_seconds(`seconds`) began
        pause_ended,
        program_ended,  // end_program, with exit status `status`
    };
    Kind kind;
    std::string_view text = {};  // code page 437 bytes, valid only during the call
    Colour colour = {};
    int row = 0;
    int column = 0;
    std::size_t count = 0;
    long long seconds = 0;
    int status = 0;
};

class ConsoleObserver {
  public:
    virtual ~ConsoleObserver() = default;
    virtual void on_event(const ConsoleEvent& event) = 0;
};

}  // namespace console
