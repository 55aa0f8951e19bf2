// Which rows of the game's screen a terminal shows: all 25 where it has them, 24 of them on a
// terminal exactly one row short, following the text down as it reaches row 25.
#include "terminal/viewport.hpp"

#include <gtest/gtest.h>

namespace terminal {
namespace {

using console::Cell;
using console::Frame;

TEST(Viewport, PictureRowsBySize) {
    struct Case {
        TerminalSize size;
        int rows;
    } cases[] = {
        {{80, 25}, 25}, {{200, 60}, 25}, {{80, 24}, 24}, {{132, 24}, 24},
        {{80, 23}, 0},  {{79, 25}, 0},   {{79, 24}, 0},  {{0, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture_rows(c.size), c.rows) << c.size.columns << "x" << c.size.rows;
}

TEST(Viewport, TwentyFourRowsShowRowTwentyFiveOnlyWhenItHasSomethingOrTheCursor) {
    struct Case {
        const char* name;
        Cell last_row_cell;  // put at (25, 40)
        bool mixed_background;
        int cursor_row;
        int first;
    } cases[] = {
        {"blank, cursor above", {' ', {7, 0, false}}, false, 24, 1},
        {"blank in blue, cursor above", {' ', {7, 1, false}}, false, 3, 1},
        {"byte 0 counts as blank", {0, {7, 0, false}}, false, 10, 1},
        {"blank, the cursor on it (shown or not)", {' ', {7, 0, false}}, false, 25, 2},
        {"text on it", {'x', {7, 0, false}}, false, 10, 2},
        {"a bar of colour", {' ', {7, 4, false}}, true, 10, 2},
        {"text on it, but the cursor on row 1", {'x', {7, 0, false}}, false, 1, 1},
    };
    for (const Case& c : cases) {
        Frame f;
        for (auto& row : f.cells)
            row.fill(Cell{' ', {7, c.last_row_cell.colour.background, false}});
        if (c.mixed_background) f.cells[24].fill(Cell{' ', {7, 0, false}});
        f.cells[24][39] = c.last_row_cell;
        f.cursor_row = c.cursor_row;
        EXPECT_EQ(first_shown_row(f, 24), c.first) << c.name;
        EXPECT_EQ(first_shown_row(f, 25), 1) << c.name;
    }
}

}  // namespace
}  // namespace terminal
