/*
 * Keeps the cell grid, the cursor and the delayed wrap that the printing calls share. After a
 * write ends in (25, 80), the cursor already reads (25, 1) but the scroll is put off until more
 * output comes. Code that moves the cursor must therefore settle wrap_pending_ too.
 */
#include "console/screen.hpp"

#include <algorithm>

namespace console {

Screen::Screen() {
    clear();
}

void Screen::clear() {
    for (auto& row : frame_.cells) row.fill(Cell{' ', colour_});
    frame_.cursor_row = 1;
    frame_.cursor_column = 1;
    wrap_pending_ = false;
}

void Screen::move_cursor(int row, int column) {
    frame_.cursor_row = row;
    frame_.cursor_column = column;
    wrap_pending_ = false;
}

void Screen::scroll() {
    // Moving forwards is right for this overlap, as each row is copied up before it is
    // overwritten.
    std::move(frame_.cells.begin() + 1, frame_.cells.end(), frame_.cells.begin());
    frame_.cells[kRows - 1].fill(Cell{' ', colour_});
    ++frame_.scroll_count;
}

void Screen::write(std::string_view bytes) {
    if (bytes.empty()) return;
    // Performs the scroll an earlier write put off; without it, these bytes would overwrite row
    // 25.
    if (wrap_pending_) {
        scroll();
        move_cursor(kRows, 1);
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto& f = frame_;
        f.cells[f.cursor_row - 1][f.cursor_column - 1] =
            Cell{static_cast<std::uint8_t>(bytes[i]), colour_};
        if (++f.cursor_column <= kColumns) continue;
        f.cursor_column = 1;
        if (f.cursor_row < kRows) {
            // More bytes follow, so the scroll is needed now to make room for them.
            ++f.cursor_row;
        } else if (i + 1 < bytes.size()) {
            scroll();
        } else {
            wrap_pending_ = true;
        }
    }
}

void Screen::newline() {
    // The put-off scroll comes first and leaves the cursor on row 25, so the step below scrolls
    // again.
    if (wrap_pending_) {
        scroll();
        move_cursor(kRows, 1);
    }
    frame_.cursor_column = 1;
    if (frame_.cursor_row < kRows)
        ++frame_.cursor_row;
    else
        scroll();
}

// From column 78, 3 bytes end at column 80 and stay; 4 would end at 81 and move down. Texts over
// 80 bytes never move, since no row could hold them.
bool Screen::fit_needs_newline(std::size_t length) const {
    return !wrap_pending_ && length <= kColumns &&
           frame_.cursor_column + static_cast<int>(length) - 1 > kColumns;
}

void Screen::print_text(std::string_view bytes) {
    if (fit_needs_newline(bytes.size())) newline();
    write(bytes);
}

void Screen::erase_back() {
    auto& f = frame_;
    if (wrap_pending_) {
        // The last byte is in (25, 80) though the cursor reads column 1, so only the column needs
        // correcting.
        wrap_pending_ = false;
        f.cursor_column = kColumns;
    } else if (f.cursor_column > 1) {
        --f.cursor_column;
    } else if (f.cursor_row > 1) {
        --f.cursor_row;
        f.cursor_column = kColumns;
    } else {
        return;  // (1, 1): nothing lies before it
    }
    f.cells[f.cursor_row - 1][f.cursor_column - 1] = Cell{' ', colour_};
}

}  // namespace console
