#include "plain/plain_text.hpp"

namespace plain {

using Kind = console::TranscriptEvent::Kind;

namespace {

// Byte 0 shows as a blank too.
bool is_blank(char c) {
    return c == ' ' || c == '\0';
}

std::string_view without_trailing_blanks(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && is_blank(s[n - 1])) --n;
    return s.substr(0, n);
}

}  // namespace

void PlainText::on_event(const console::TranscriptEvent& e) {
    switch (e.kind) {
        case Kind::text:
            if (placed_) return place(e.row, e.column, e.text);
            return write(e.text);
        case Kind::newline:
            // A placed text brings its own position; its new line moves nothing that shows.
            if (!placed_) end_line();
            return;
        case Kind::cleared:
            if (placed_) leave_placed();
            if (in_line_) end_line();
            return empty_line();
        case Kind::cursor_placed:
            if (!placed_) enter_placed();
            return;
        case Kind::prompt:
            if (placed_) leave_placed();
            write(e.text);
            // The "? " stays: the player types after it.
            out_.append(held_blanks_, ' ');
            held_blanks_ = 0;
            in_line_ = true;
            return;
        case Kind::line_entered:
            return typed(e.text);
        case Kind::key_wait_begun:
        case Kind::pause_begun:
            // The game stops here: what it has placed must be seen now.
            if (placed_) show_placed();
            return;
        case Kind::key_wait_ended:
            if (placed_) leave_placed();
            return;
        case Kind::program_ended:
            if (placed_) leave_placed();
            if (in_line_) end_line();
            return;
        case Kind::echoed:  // the whole line is shown once it has been entered
        case Kind::erased:
        case Kind::pause_ended:
        case Kind::option:  // plain text shows the lines as they are
        case Kind::block_begun:
        case Kind::block_ended:
            return;
    }
}

void PlainText::key_wait_line(std::string_view cp437) {
    typed(cp437);
}

void PlainText::write(std::string_view cp437) {
    const std::string_view text = without_trailing_blanks(cp437);
    if (!text.empty()) {
        out_.append(held_blanks_, ' ');
        charset_.encode(text, out_);
        held_blanks_ = 0;
        in_line_ = true;
    }
    held_blanks_ += cp437.size() - text.size();
}

void PlainText::end_line() {
    held_blanks_ = 0;
    if (!in_line_) return empty_line();
    out_ += '\n';
    in_line_ = false;
    after_empty_ = false;
}

void PlainText::empty_line() {
    held_blanks_ = 0;
    if (after_empty_) return;
    out_ += '\n';
    after_empty_ = true;
}

void PlainText::typed(std::string_view cp437) {
    // Input that is a terminal has shown the line and its Enter already.
    if (echo_lines_) {
        charset_.encode(cp437, out_);
        out_ += '\n';
    }
    after_empty_ = !in_line_ && cp437.empty();
    in_line_ = false;
    held_blanks_ = 0;
}

void PlainText::enter_placed() {
    if (in_line_) end_line();
    placed_ = true;
    rows_.fill({});
    shown_.fill({});
    shown_through_ = 0;
}

void PlainText::place(int row, int column, std::string_view cp437) {
    // Wraps as the screen does; what would scroll off the bottom is not part of this screen.
    for (char c : cp437) {
        if (column > console::kColumns) {
            column = 1;
            ++row;
        }
        if (row > console::kRows) return;
        std::string& cells = rows_[row - 1];
        if (cells.size() < static_cast<std::size_t>(column)) cells.resize(column, ' ');
        cells[column - 1] = c;
        ++column;
    }
}

void PlainText::show_placed() {
    auto changed = [&](int r) { return without_trailing_blanks(rows_[r]) != shown_[r]; };
    int last = 0;  // the last row that has changed since it went out, 1-based
    for (int r = 0; r < console::kRows; ++r)
        if (changed(r)) last = r + 1;
    for (int r = 0; r < last; ++r) {
        if (r < shown_through_ && !changed(r)) continue;
        shown_[r] = std::string(without_trailing_blanks(rows_[r]));
        if (shown_[r].empty()) {
            empty_line();
            continue;
        }
        charset_.encode(shown_[r], out_);
        out_ += '\n';
        after_empty_ = false;
    }
    if (last > shown_through_) shown_through_ = last;
}

void PlainText::leave_placed() {
    show_placed();
    placed_ = false;
}

}  // namespace plain
