// What the web page does for the game: its clock, a wait that gives the browser back its event
// loop, and the places where pictures and announcements go. page_bridge.cpp implements it with
// the page's JavaScript; tests implement it with a script of their own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/screen.hpp"
#include "console/timer.hpp"

namespace web {

using console::Nanos;

// A frame as the page draws it: the cells as the VGA's text memory holds them (the byte in the
// low half, the attribute in the high half: foreground, background << 4, blink << 7) and the
// cursor.
struct PackedFrame {
    std::array<std::uint16_t, console::kRows * console::kColumns> cells{};
    int cursor_row = 1;  // 1-based
    int cursor_column = 1;
    bool cursor_visible = false;
};

// page.js takes these numbers from the site's codes.js, made from this line (page_codes_js.cmake).
enum class Wait : int { line = 0, key = 1, pause = 2 };

// The game as text, as the page's text view shows it (TextView makes it from the console's
// transcript), one finished piece at a time; page.js takes these numbers from codes.js too.
// Runs of text are each the colour attribute (two hex digits, as PackedFrame's high half) and
// the UTF-8 text, ended by a unit separator (U+001F, which no glyph is).
// - part: the screen was cleared: a new part of the story begins.
// - prose: a line the game printed, one of a paragraph, as runs.
// - placed: a line the game placed on a row of its own (the title's), as runs.
// - option: a menu option's line: its letter, then its runs.
// - block: a picture or a table begins; row: one of its rows, as runs, its columns kept.
// - prompt: the game waits for a line after this prompt, as runs (with the text before it).
// - typed: the line being typed, as it is now (UTF-8); entered: the line, once Enter is pressed.
enum class Text : int {
    part = 0,
    prose = 1,
    placed = 2,
    option = 3,
    block = 4,
    row = 5,
    prompt = 6,
    typed = 7,
    entered = 8
};

class Page {
  public:
    virtual ~Page() = default;
    // Monotonic time since an arbitrary epoch (performance.now()).
    virtual Nanos clock() = 0;
    // Gives the event loop back to the browser until wake() is called or the timeout (none:
    // no timeout) has passed. Input arrives meanwhile, through WebEvents. A timeout of zero is
    // one turn of the event loop: every event the browser already holds is handled, whether or
    // not it wakes the game, and then the sleep ends.
    virtual void sleep(std::optional<Nanos> timeout) = 0;
    // Ends the current sleep() soon: it returns once the page's current event has been
    // handled.
    virtual void wake() = 0;
    virtual void show(const PackedFrame& frame) = 0;
    // A line of the game's output for screen readers, in UTF-8.
    virtual void announce(std::string_view line) = 0;
    // The game has begun to wait for a line (`prompt`: the prompt as shown, in UTF-8), a key or
    // the end of a pause: the page's touch keys follow it.
    virtual void waiting(Wait wait, std::string_view prompt) = 0;
    // The game as it stands at a command prompt (a snapshot's text, ASCII), kept by the page
    // for the next visit; a page that cannot keep it loses no more than that.
    virtual void keep_game(std::string_view snapshot) = 0;
    // The game kept is over (it ended, or was broken off): nothing to take up any more.
    virtual void forget_game() = 0;
    // A piece of the game as text (see Text).
    virtual void text(Text kind, std::string_view data) = 0;
};

}  // namespace web
