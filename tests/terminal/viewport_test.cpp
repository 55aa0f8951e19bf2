// Which rows of the game's screen a terminal shows: all 25 where it has them, 24 of them on a
// terminal exactly one row short, following the text down as it reaches row 25.
#include "terminal/viewport.hpp"

#include <gtest/gtest.h>

#include <string>

#include "terminal/sequences.hpp"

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

// At the end the shell's prompt goes below the lowest row the game drew on: text, or a bar of
// colour; blanks on black are what a cleared screen holds.
TEST(Viewport, LowestDrawnRow) {
    struct Case {
        const char* name;
        int row;  // where the cell goes; 0: nowhere
        Cell cell;
        int lowest;
    } cases[] = {
        {"a cleared screen", 0, {}, 0},
        {"a glyph on row 1", 1, {'x', {7, 0, false}}, 1},
        {"a glyph on row 16", 16, {'x', {7, 0, false}}, 16},
        {"a glyph on row 25", 25, {'x', {7, 0, false}}, 25},
        {"a blank on blue", 20, {' ', {7, 1, false}}, 20},
        {"byte 0 on red", 21, {0, {7, 4, false}}, 21},
        {"a blank on black, however coloured its foreground", 22, {' ', {14, 0, true}}, 0},
        {"byte 0 on black", 23, {0, {7, 0, false}}, 0},
    };
    for (const Case& c : cases) {
        Frame f;
        f.cells[2][0] = Cell{' ', {7, 0, false}};
        if (c.row > 0) f.cells[static_cast<std::size_t>(c.row - 1)][79] = c.cell;
        f.cursor_row = 25;  // where the cursor stands counts for nothing
        EXPECT_EQ(lowest_drawn_row(f), c.lowest) << c.name;
    }
}

// The line below a row: the next row, or below the last one a line feed that scrolls once.
TEST(Viewport, StartOfTheLineBelow) {
    struct Case {
        int row, rows;
        std::string bytes;
    } cases[] = {
        {0, 25, "\x1b[H"},      {15, 25, "\x1b[16H"},   {24, 25, "\x1b[25H"},
        {25, 25, "\x1b[25H\n"}, {24, 24, "\x1b[24H\n"}, {25, 40, "\x1b[26H"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(start_of_line_below(c.row, c.rows), c.bytes) << c.row << " of " << c.rows;
}

}  // namespace
}  // namespace terminal
