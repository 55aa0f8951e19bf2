/*
 * Stateless arithmetic on a terminal size or a frame; the height picture_rows() returns is the
 * `rows` that first_shown_row() expects.
 */
#include "terminal/viewport.hpp"

#include <algorithm>

namespace terminal {

int picture_rows(TerminalSize size) {
    if (size.columns < console::kColumns || size.rows < console::kRows - 1) return 0;
    return std::min(size.rows, console::kRows);
}

int first_shown_row(const console::Frame& frame, int rows) {
    if (rows >= console::kRows) return 1;
    const console::Row& last = frame.cells[console::kRows - 1];
    const bool blank = std::all_of(last.begin(), last.end(), [&](const console::Cell& c) {
        // Compared with the row's own first cell, not with black: spaces all on blue still count
        // as blank.
        return (c.ch == 0 || c.ch == ' ') && c.colour.background == last[0].colour.background;
    });
    // The cursor is never left off the terminal, so on row 1 it keeps rows 1-24 in view.
    if (frame.cursor_row == 1 || (blank && frame.cursor_row != console::kRows)) return 1;
    // For 24 rows, 25 - 24 + 1 = 2; a `rows` of 0 would give 26, past the frame.
    return console::kRows - rows + 1;
}

int lowest_drawn_row(const console::Frame& frame) {
    for (int row = console::kRows; row >= 1; --row) {
        const console::Row& cells = frame.cells[static_cast<std::size_t>(row - 1)];
        // Unlike the blank test above, a row of spaces on blue counts as drawn here.
        if (std::any_of(cells.begin(), cells.end(), [](const console::Cell& c) {
                return (c.ch != 0 && c.ch != ' ') || c.colour.background != console::colour::black;
            }))
            return row;
    }
    return 0;
}

}  // namespace terminal
