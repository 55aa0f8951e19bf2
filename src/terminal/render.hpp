// Frames to terminal bytes. A pure function of the picture the terminal shows now, the one it
// should show, and what is known of the terminal's colour and cursor. The picture's own bytes
// (glyphs, colours, cursor moves, scrolling) are all made here; the session's modes are in
// sequences.hpp.
#pragma once

#include <cstdint>
#include <string>

#include "console/screen.hpp"

namespace terminal {

using console::Colour;
using console::Frame;

// What the renderer knows of the real terminal between calls.
struct TerminalState {
    bool colour_known = false;  // the terminal's current SGR is `colour`
    Colour colour{};
    bool cursor_known = false;  // the terminal cursor is at (row, column), 1-based
    int row = 1;
    int column = 1;
    bool cursor_visible = true;  // as last set with DECTCEM (the session hides it at start)
};

// The bytes that turn a terminal showing `previous` into one showing `next`: only changed
// cells, colour changes only where needed, short cursor moves, and the terminal's own scroll
// (within the scroll region of rows 1-25, which the session sets) for whole-screen scrolls,
// told by next.scroll_count - previous.scroll_count. Leaves the cursor shown at next's cursor
// when next.cursor_visible, hidden otherwise. A blank (byte 0 or a space) shows only its
// background, so blanks that differ in foreground or blink alone count as unchanged.
std::string render(const Frame& previous, const Frame& next, TerminalState& state);

// The bytes that paint `next` in full on a terminal of unknown contents (at start, after a
// resize or a suspend): rows 1-25, columns 1-80, everything right of and below the canvas erased.
std::string render_full(const Frame& next, TerminalState& state);

}  // namespace terminal
