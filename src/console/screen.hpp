// The 80x25 text screen as the game sees it: cells of code page 437 bytes with colours, a
// current colour, a cursor with "wrap pending", and the primitive operations that every
// higher-level call is made of. Knows nothing of terminals or escape codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// The text-mode colour numbers.
namespace colour {
inline constexpr int black = 0, blue = 1, green = 2, cyan = 3, red = 4, magenta = 5, brown = 6,
                     light_grey = 7, dark_grey = 8, light_blue = 9, light_green = 10,
                     light_cyan = 11, light_red = 12, light_magenta = 13, yellow = 14, white = 15;
}  // namespace colour

// Text-mode colour: foreground 0-15, background 0-7, blink.
struct Colour {
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    bool blink = false;
    friend bool operator==(const Colour&, const Colour&) = default;
};

struct Cell {
    std::uint8_t ch = ' ';  // code page 437 byte; 0 shows as a blank
    Colour colour{};
    friend bool operator==(const Cell&, const Cell&) = default;
};

using Row = std::array<Cell, kColumns>;
using Grid = std::array<Row, kRows>;

// Everything a renderer needs to put one picture on a terminal.
struct Frame {
    Grid cells{};
    int cursor_row = 1;     // 1-based
    int cursor_column = 1;  // 1-based; with wrap pending this is 1 on row 25
    bool cursor_visible = false;
    // Counts every whole-screen scroll since start, so that a renderer can use the terminal's
    // own scroll instead of repainting the rows that merely moved up.
    std::uint64_t scroll_count = 0;
};

// The screen model. Row and column arguments are 1-based, row first. Range checks for the
// game's calls live in Console; these primitives assume valid arguments.
class Screen {
  public:
    Screen();

    const Frame& frame() const { return frame_; }
    const Cell& at(int row, int column) const { return frame_.cells[row - 1][column - 1]; }
    Colour colour() const { return colour_; }
    int row() const { return frame_.cursor_row; }
    int column() const { return frame_.cursor_column; }
    bool wrap_pending() const { return wrap_pending_; }
    bool cursor_visible() const { return frame_.cursor_visible; }

    void set_colour(Colour c) { colour_ = c; }
    void set_cursor_visible(bool visible) { frame_.cursor_visible = visible; }
    // Puts back a screen saved earlier: its frame, its colour and its pending wrap, which only
    // (25, 1) can have.
    void restore(const Frame& frame, Colour colour, bool wrap_pending) {
        frame_ = frame;
        colour_ = colour;
        wrap_pending_ = wrap_pending;
    }

    // Every cell becomes a space in the current colour; cursor to (1, 1).
    void clear();
    // Moves the cursor and drops a pending wrap.
    void move_cursor(int row, int column);
    // Character writing: stores the bytes at the cursor, wrapping at column 80 and scrolling
    // on row 25, except that the last byte landing in (25, 80) only sets wrap pending.
    void write(std::string_view bytes);
    // Column 1 of the next row, scrolling on row 25 (twice when a wrap is pending).
    void newline();
    // Rows 2-25 move up; row 25 becomes spaces in the current colour.
    void scroll();
    // The fit rule: whether a text of `length` bytes starts on the next row, because it does
    // not fit in the rest of this one but would fit on a row of its own.
    bool fit_needs_newline(std::size_t length) const;
    // print_text without the break check: the fit rule, then character writing.
    void print_text(std::string_view bytes);
    // The line editor's erase: step back one cell (across a row boundary, or onto (25, 80)
    // when a wrap is pending), blank it, and stay there. Never scrolls.
    void erase_back();

  private:
    Frame frame_;
    Colour colour_{};
    bool wrap_pending_ = false;
};

}  // namespace console
