// What a front end implements for the console: where its input and time come from (EventSource),
// where its frames go (Display) and, for a front end that shows the game as text rather than a
// grid, the transcript it is told as the game goes (Transcript).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/keyboard.hpp"
#include "console/screen.hpp"
#include "console/timer.hpp"

namespace console {

// The console says what it waits for (the next key of a line, a key, a key press in a pause, or
// only a look for a break) and until when; what arrived meanwhile is moved into the keyboard. A
// terminal reads and decodes its input here, a browser yields to its event loop, tests jump
// through virtual time.
enum class Awaited : std::uint8_t {
    line,          // read_line: the next key of the line being typed
    key,           // a key wait (poll_key, wait_for_input): the next key
    pause_begins,  // a pause begins: whatever has come so far came before it, and cannot end it
    press,         // a pause: until a key goes down; the key itself need not be taken in yet
    break_check,   // a break check (every print, every key taken): only whether a break came
};

class EventSource {
  public:
    virtual ~EventSource() = default;
    // Monotonic time since an arbitrary epoch: the pauses' timer runs on it.
    virtual Nanos now() = 0;
    // Waits until what is awaited has arrived and is in `keyboard` (for line and key: a key
    // event, a key press without one, the break key, the end of input; for press: the
    // key-pressed flag set), or the deadline has passed; without a deadline, only the former.
    // A deadline that has already passed never blocks: what has come is taken in. pause_begins
    // and break_check never block. May return early with nothing new: callers look again and
    // wait again. A break that comes from outside the key input (a signal, say) goes into
    // `keyboard` at every call that may block; at a break check where the front end can take
    // keys in unasked (the terminal reads as it prints), so that a break is never stuck behind
    // keys typed ahead. A front end whose keys come only in its waits (plain text's lines, the
    // browser's events) returns from a break check at once: nothing can be queued ahead of a
    // break there that a wait does not see first.
    virtual void wait(Keyboard& keyboard, Awaited what, std::optional<Nanos> deadline) = 0;
    // A break was honoured and the keyboard queue emptied: keys the front end holds go too.
    virtual void discard_pending() {}
    // How long, in all, the front end has held the game's time still because the player cannot
    // see the game (a terminal too small to show it): the player is waited for meanwhile,
    // pauses included. While the game is held, a pause's wait also ends once this reaches
    // `held` (set before the wait, nullopt: no such end). Zero where nothing holds the game.
    virtual Nanos held_time() { return Nanos{0}; }
    virtual void limit_hold(std::optional<Nanos> held) { static_cast<void>(held); }
};

// Where finished frames go: a terminal, a canvas, or a test's record.
class Display {
  public:
    virtual ~Display() = default;
    // The frame as it is now, after every console operation that changes what is shown. It
    // may be shown at once, or only at the next flush().
    virtual void present(const Frame& frame) = 0;
    // The console is about to wait (for a line, a key, a pause's end), to look for a key, or to
    // end: what was presented must be visible when this returns. Between two flushes the game
    // runs for microseconds, so a front end may draw only the last frame, in one go.
    virtual void flush() {}
};

// One entry of the console's transcript: what it wrote, what was typed, where it waited, how it
// ended.
struct TranscriptEvent {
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
        // What the game says of its output, for a front end that shows it as text rather than
        // as a grid; nothing shows on the screen for these.
        option,       // the next line printed is a menu option: `text` is that line
        block_begun,  // the lines up to block_ended are a picture or a table: columns matter
        block_ended,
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

// The console's transcript, told as it happens: the text beside the frames. A front end that
// shows text rather than a grid (plain text, a screen reader's live region) follows the game
// from it instead of guessing at frames. It is output only: what the console waits for, it says
// in each wait.
class Transcript {
  public:
    virtual ~Transcript() = default;
    virtual void on_event(const TranscriptEvent& event) = 0;
};

}  // namespace console
