// Which rows of the game's 80x25 screen the terminal shows. A terminal of 80x25 or more shows
// them all. One of exactly 24 rows, the default size of most terminal emulators, plays on with
// 24 of them: rows 1-24 while row 25 has nothing to show and the cursor is not on it (the
// title, the credits and every screen filling from the top), rows 2-25 otherwise, so that the
// running text moves up as it scrolls, as on the console. Anything smaller shows the size
// notice instead.
#pragma once

#include "console/screen.hpp"

namespace terminal {

struct TerminalSize {
    int columns = 80;
    int rows = 25;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// How many rows of the terminal the picture takes: 25, or 24 on a terminal of exactly 24 rows;
// 0 when the terminal is too small for it (fewer than 80 columns or 24 rows).
int picture_rows(TerminalSize size);

// The game's row shown on the terminal's first row, on a terminal whose picture takes `rows`
// rows (25 or 24): 1, or 2 on 24 rows when row 25 is not blank or the cursor stands on it,
// unless the cursor stands on row 1, which must stay in view. The cursor counts wherever it
// is, shown or not, so that the view does not jump when the cursor is shown for a prompt. A row is
// blank when it holds only blanks (byte 0 or spaces) of one background: nothing to read and no bar
// of colour.
int first_shown_row(const console::Frame& frame, int rows);

// The lowest row (1-25) that the game drew on: one holding a glyph (not a blank, byte 0 or a
// space) or a background other than black, the colour of a cleared screen; 0 when it drew on none.
// At the end the terminal's cursor goes to the line below it, so that the shell's prompt comes
// under the picture instead of over it.
int lowest_drawn_row(const console::Frame& frame);

}  // namespace terminal
