/*
 * Turns transcript events into the typed pieces the page shows as text. Outside a block, text
 * collects as coloured runs until a newline, cursor move, clear or wait sends the line, its kind
 * decided by a pending option letter or an earlier cursor placement. Inside a block, characters go
 * into a sparse grid by row and column instead, sent whole when the block closes. Typed characters
 * are held apart and sent again in full after each change.
 */
#include "web/text_view.hpp"

#include <algorithm>

#include "console/cp437.hpp"

namespace web {

using Kind = console::TranscriptEvent::Kind;

std::uint8_t attribute_of(console::Colour colour) {
    // Foreground 7 on background 1 gives 0x17, and blink makes it 0x97.
    return static_cast<std::uint8_t>(colour.foreground | colour.background << 4 |
                                     (colour.blink ? 0x80 : 0));
}

std::string encode_run(std::string_view cp437, std::uint8_t attribute) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string run{kHex[attribute >> 4], kHex[attribute & 15]};
    run += console::cp437_to_utf8(cp437);
    run += '\x1f';
    return run;
}

bool already_shown(const console::Screen& screen, const console::TranscriptEvent& text) {
    if (screen.wrap_pending()) return false;  // the text goes on a new row
    // Columns count from 1, so one character in the last column gives exactly kColumns and still
    // fits.
    if (text.column - 1 + static_cast<int>(text.text.size()) > console::kColumns) return false;
    for (std::size_t i = 0; i < text.text.size(); ++i) {
        const console::Cell& cell = screen.at(text.row, text.column + static_cast<int>(i));
        if (cell.ch != static_cast<std::uint8_t>(text.text[i]) || cell.colour != text.colour)
            return false;
    }
    // An empty text gets here too and counts as shown.
    return true;
}

void TextView::add_run(std::string_view cp437, console::Colour colour) {
    runs_ += encode_run(cp437, attribute_of(colour));
}

// Only a newline passes true, so cursor moves, clears and waits with nothing pending send no
// paragraph break.
void TextView::end_line(bool blank_counts) {
    if (runs_.empty()) {
        // An empty line ends a paragraph.
        if (blank_counts && option_.empty() && !placed_) page_.text(Text::prose, {});
        // An option letter with no text after it is dropped, so it cannot mark a later line.
        option_.clear();
        return;
    }
    if (!option_.empty())
        page_.text(Text::option, option_ + runs_);
    else
        page_.text(placed_ ? Text::placed : Text::prose, runs_);
    runs_.clear();
    option_.clear();
}

void TextView::end_block() {
    in_block_ = false;
    if (block_.empty()) return;
    // The rows as they stand, less the blank columns that all of them have on the left.
    const auto blank = [](const Cell& cell) {
        // A space on a coloured background is visible, so it is part of the picture.
        return cell.ch == ' ' && (cell.attribute >> 4) == 0;
    };
    int indent = console::kColumns;
    for (const auto& [row, cells] : block_)
        for (const auto& [column, cell] : cells)
            if (!blank(cell)) indent = std::min(indent, column);
    page_.text(Text::block, {});
    // Rows between the first and last that were never written are created empty here and sent as
    // empty rows, which keeps the vertical spacing.
    for (int row = block_.begin()->first; row <= block_.rbegin()->first; ++row) {
        std::string runs, run;
        std::uint8_t attribute = 0;
        const Row& cells = block_[row];
        int end = 0;
        for (const auto& [column, cell] : cells)
            if (!blank(cell)) end = column;
        // Trailing blanks are cut by end, the shared left margin by indent: with indent 3 and end
        // 7, five columns are sent. In an all-blank row end stays 0 and the row is empty.
        for (int column = indent; column <= end; ++column) {
            const auto at = cells.find(column);
            const Cell cell = at == cells.end() ? Cell{} : at->second;
            // A run closes when the colour changes; the check for empty keeps the first cell from
            // sending a run without text.
            if (cell.attribute != attribute && !run.empty()) {
                runs += encode_run(run, attribute);
                run.clear();
            }
            attribute = cell.attribute;
            run += cell.ch;
        }
        if (!run.empty()) runs += encode_run(run, attribute);
        page_.text(Text::row, runs);
    }
    block_.clear();
}

void TextView::on_event(const console::TranscriptEvent& event) {
    switch (event.kind) {
        case Kind::text:
            if (already_shown(screen_, event)) return;
            if (!in_block_) return add_run(event.text, event.colour);
            // Keyed by position, a later character replaces an earlier one, so a picture may be
            // drawn in any order.
            for (std::size_t i = 0; i < event.text.size(); ++i)
                block_[block_row_][event.column + static_cast<int>(i)] =
                    Cell{event.text[i], attribute_of(event.colour)};
            return;
        case Kind::newline:
            if (in_block_) {
                ++block_row_;
                return;
            }
            end_line(true);
            placed_ = false;
            return;
        case Kind::cursor_placed:
            if (in_block_) {
                block_row_ = event.row;
                return;
            }
            end_line();
            // Stays set until a newline, a clear or an entered line, so lines ended by further
            // cursor moves are placed too.
            placed_ = true;
            return;
        case Kind::cleared:
            end_line();
            placed_ = false;
            return page_.text(Text::part, {});
        case Kind::option:
            end_line();
            option_ = std::string(event.text.substr(0, 1));
            return;
        case Kind::block_begun:
            end_line();
            in_block_ = true;
            block_row_ = screen_.row();
            return;
        case Kind::block_ended:
            return end_block();
        case Kind::prompt:
            // The block goes out first, so its rows come before the prompt that follows them.
            if (in_block_) end_block();
            add_run(event.text, event.colour);
            page_.text(Text::prompt, runs_);
            runs_.clear();
            option_.clear();
            typed_.clear();
            return;
        case Kind::echoed:
            typed_ += event.text;
            return page_.text(Text::typed, console::cp437_to_utf8(typed_));
        case Kind::erased:
            // One byte is one character in this code page, so count shortens typed_ directly. A
            // count of 5 on "ab" is limited to 2 and leaves it empty.
            typed_.resize(typed_.size() - std::min(event.count, typed_.size()));
            return page_.text(Text::typed, console::cp437_to_utf8(typed_));
        case Kind::line_entered:
            typed_.clear();
            placed_ = false;
            return page_.text(Text::entered, console::cp437_to_utf8(event.text));
        case Kind::key_wait_begun:
        case Kind::pause_begun:
        case Kind::program_ended:
            // What is printed so far shows while the game waits.
            if (in_block_) end_block();
            return end_line();
        case Kind::key_wait_ended:
        case Kind::pause_ended:
            return;
    }
}

}  // namespace web
