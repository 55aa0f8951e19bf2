// Every byte of the picture sent to the terminal is made here. The sequences, and where they are
// defined (CSI is ESC [, the 7-bit form):
//
//   bytes            name     effect                                 standard
//   ---------------  -------  -------------------------------------  ---------------------------
//   CR (0x0D)        CR       cursor to column 1 of its row          ECMA-48 8.3.15
//   CSI r;c H        CUP      cursor to row r, column c (default 1)  ECMA-48 8.3.21
//   CSI n C          CUF      cursor right n columns (default 1)     ECMA-48 8.3.20
//   CSI n D          CUB      cursor left n columns (default 1)      ECMA-48 8.3.18
//   CSI n S          SU       scroll up n rows (default 1) within    ECMA-48 8.3.147; region
//                             the scroll region, the new rows blank  DEC VT100 DECSTBM; blanks
//                             in the current background              in that colour xterm (BCE)
//   CSI J            ED       erase from the cursor to the end of    ECMA-48 8.3.39
//                             the display
//   CSI ... m        SGR      0 reset, 5 blink, 25 blink off,        ECMA-48 8.3.117
//                             30-37 foreground, 40-47 background
//                             90-97 bright foreground                xterm (after aixterm)
//   CSI ? 25 h / l   DECTCEM  show / hide the cursor                 DEC VT220, VT510
//
// Everything else written is the UTF-8 form of a code page 437 glyph, so no screen byte ever
// reaches the terminal as a control code.
#include "terminal/render.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

#include "console/cp437.hpp"
#include "terminal/sequences.hpp"

namespace terminal {
namespace {

using console::append_utf8;
using console::Cell;
using console::Grid;
using console::kColumns;
using console::kCp437Glyphs;
using console::kRows;
using console::Row;

// Text-mode colour numbers run blue, green, cyan, red; ANSI ones red, green, yellow, blue.
constexpr std::array<int, 8> kAnsiOrder{0, 4, 2, 6, 1, 5, 3, 7};

int foreground_code(int foreground) {
    return foreground < 8 ? 30 + kAnsiOrder[foreground] : 90 + kAnsiOrder[foreground & 7];
}
int background_code(int background) {
    return 40 + kAnsiOrder[background & 7];
}

bool is_blank(std::uint8_t ch) {
    return ch == 0 || ch == ' ';
}

// A blank shows nothing but its background, so its foreground and blink are not compared:
// a screen cleared in another foreground is not repainted cell by cell.
bool looks_same(const Cell& a, const Cell& b) {
    if (is_blank(a.ch) || is_blank(b.ch))
        return is_blank(a.ch) && is_blank(b.ch) && a.colour.background == b.colour.background;
    return a == b;
}

// Whether the cell's glyph written in colour `c` looks as the cell should.
bool fits(const Cell& cell, Colour c) {
    return is_blank(cell.ch) ? cell.colour.background == c.background : cell.colour == c;
}

std::size_t glyph_length(std::uint8_t ch) {
    const char32_t g = kCp437Glyphs[ch];
    return g < 0x80 ? 1 : g < 0x800 ? 2 : 3;
}

std::string csi(int n, char final) {
    std::string s(kCsi);
    if (n != 1) s += std::to_string(n);  // 1 is every one of these parameters' default
    s += final;
    return s;
}

std::string cup(int row, int column) {
    std::string s(kCsi);
    if (row != 1 || column != 1) s += std::to_string(row);
    if (column != 1) s += ';' + std::to_string(column);
    s += 'H';
    return s;
}

// Builds the bytes of one picture while following what they do to the terminal.
class Painter {
  public:
    Painter(const Frame& next, const TerminalState& state) : next_(next), state_(state) {}

    const std::string& out() const { return out_; }
    const TerminalState& state() const { return state_; }
    // Whether anything so far moved the cursor other than by writing glyphs.
    bool moved() const { return moved_; }

    void set_colour(Colour c) {
        if (state_.colour_known && state_.colour == c) return;
        out_ += kCsi;
        if (!state_.colour_known) {
            out_ += "0;" + std::to_string(foreground_code(c.foreground)) + ';' +
                    std::to_string(background_code(c.background));
            if (c.blink) out_ += ";5";
        } else {
            const Colour& was = state_.colour;
            bool first = true;
            auto param = [&](int code) {
                if (!first) out_ += ';';
                out_ += std::to_string(code);
                first = false;
            };
            if (was.foreground != c.foreground) param(foreground_code(c.foreground));
            if (was.background != c.background) param(background_code(c.background));
            if (was.blink != c.blink) param(c.blink ? 5 : 25);
        }
        out_ += 'm';
        state_.colour = c;
        state_.colour_known = true;
    }

    // SU, in a colour whose background is that of the blank rows it brings in.
    void scroll(int rows, Colour blank) {
        if (!state_.colour_known || state_.colour.background != blank.background) set_colour(blank);
        out_ += csi(rows, 'S');
    }

    // Writes every cell of `next` that does not look like the one in `shown`, or every cell.
    void paint(const Grid& shown, bool everything) {
        for (int r = 1; r <= kRows; ++r) {
            // Most rows of most frames are unchanged: compare them whole first, as bytes
            // (a Cell has no padding), which is many times faster than cell by cell.
            static_assert(sizeof(Cell) == 4 && std::has_unique_object_representations_v<Cell>);
            if (!everything &&
                std::memcmp(shown[r - 1].data(), next_.cells[r - 1].data(), sizeof(Row)) == 0)
                continue;
            for (int c = 1; c <= kColumns; ++c) {
                const Cell& want = next_.cells[r - 1][c - 1];
                if (!everything && looks_same(shown[r - 1][c - 1], want)) continue;
                // A blank needs only its background; keep the colour if that is right.
                const Colour colour =
                    state_.colour_known && fits(want, state_.colour) ? state_.colour : want.colour;
                reach(r, c, colour);
                set_colour(colour);
                put(want.ch);
            }
        }
    }

    // Leaves the terminal cursor at (row, column), writing no glyph that needs a move first.
    void place_cursor(int row, int column) {
        std::string best = move_sequence(row, column);
        if (best.empty()) return;
        bool is_gap = false;
        if (state_.cursor_known && state_.colour_known && state_.row == row &&
            column > state_.column) {
            if (auto g = gap(row, state_.column, column, state_.colour, best.size() - 1)) {
                best = std::move(*g);
                is_gap = true;
            }
        }
        out_ += best;
        if (!is_gap) moved_ = true;
        state_.cursor_known = true;
        state_.row = row;
        state_.column = column;
    }

  private:
    // The shortest plain move from the known cursor to (row, column); empty when there.
    std::string move_sequence(int row, int column) const {
        std::string best = cup(row, column);
        if (!state_.cursor_known || state_.row != row) return best;
        if (state_.column == column) return {};
        auto consider = [&](std::string s) {
            if (s.size() < best.size()) best = std::move(s);
        };
        if (column == 1) {
            consider("\r");
        } else if (column == state_.column - 1) {
            consider("\b");
        } else {
            if (column > state_.column)
                consider(csi(column - state_.column, 'C'));
            else
                consider(csi(state_.column - column, 'D'));
            consider("\r" + csi(column - 1, 'C'));
        }
        return best;
    }

    // The glyphs of next's cells from..to-1 on `row`, written in colour `c`, when each comes
    // out looking right and the whole takes at most `limit` bytes.
    std::optional<std::string> gap(int row, int from, int to, Colour c, std::size_t limit) const {
        std::size_t length = 0;
        for (int k = from; k < to; ++k) {
            const Cell& cell = next_.cells[row - 1][k - 1];
            length += glyph_length(cell.ch);
            if (length > limit || !fits(cell, c)) return std::nullopt;
        }
        std::string s;
        for (int k = from; k < to; ++k)
            append_utf8(s, kCp437Glyphs[next_.cells[row - 1][k - 1].ch]);
        return s;
    }

    // Brings the cursor to (row, column) before a glyph in `colour` is written there: by a
    // move, or by rewriting the unchanged cells in between when that is shorter. The colour is
    // set here when a rewrite needs it first.
    void reach(int row, int column, Colour colour) {
        std::string best = move_sequence(row, column);
        if (best.empty()) return;
        bool colour_first = false, is_gap = false;
        if (state_.cursor_known && state_.row == row) {
            auto consider = [&](std::string_view prefix, int from, Colour c, bool first) {
                if (best.size() <= prefix.size()) return;
                if (auto g = gap(row, from, column, c, best.size() - prefix.size() - 1)) {
                    best = std::string(prefix) + *g;
                    colour_first = first;
                    is_gap = prefix.empty();
                }
            };
            for (const bool first : {false, true}) {
                if (!first && !state_.colour_known) continue;
                const Colour c = first ? colour : state_.colour;
                if (column > state_.column) consider("", state_.column, c, first);
                if (column > 1) consider("\r", 1, c, first);
            }
        }
        if (colour_first) set_colour(colour);
        out_ += best;
        if (!is_gap) moved_ = true;
        state_.cursor_known = true;
        state_.row = row;
        state_.column = column;
    }

    void put(std::uint8_t ch) {
        append_utf8(out_, kCp437Glyphs[ch]);
        // Past column 80 the terminal wraps late, or sits in column 81 of a wider window.
        if (++state_.column > kColumns) state_.cursor_known = false;
    }

    const Frame& next_;
    TerminalState state_;
    std::string out_;
    bool moved_ = false;
};

struct Result {
    std::string bytes;
    TerminalState state;
};

// The painted body with the cursor handled: hidden first when the drawing moves it (so it does
// not flit across the screen) or when it is to stay hidden, and shown at next's position.
Result finish(const Frame& next, Painter& painter, std::string prefix, bool visible) {
    std::string bytes = std::move(prefix);
    // A visible cursor is hidden while the drawing takes it elsewhere, so it does not flicker
    // across the screen; a few bytes near it (an erase in the line editor) go out in one
    // write and are shown at once, so hiding them would only cost bytes.
    constexpr std::size_t kSmallUpdate = 16;
    const bool small = painter.out().size() <= kSmallUpdate;
    if (visible && ((painter.moved() && !small) || !next.cursor_visible)) {
        bytes += kHideCursor;
        visible = false;
    }
    if (next.cursor_visible)
        painter.place_cursor(std::clamp(next.cursor_row, 1, kRows),
                             std::clamp(next.cursor_column, 1, kColumns));
    bytes += painter.out();
    if (next.cursor_visible && !visible) bytes += kShowCursor;
    Result result{std::move(bytes), painter.state()};
    result.state.cursor_visible = next.cursor_visible;
    return result;
}

// The colour to scroll in: that of most blanks in the rows that come in at the bottom, so that
// few of them need writing afterwards.
Colour scroll_blank(const Frame& next, int rows) {
    std::array<int, 8> count{};
    for (int r = kRows - rows; r < kRows; ++r)
        for (const Cell& cell : next.cells[r])
            if (is_blank(cell.ch)) ++count[cell.colour.background & 7];
    const auto background =
        static_cast<std::uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
    const Row& bottom = next.cells[kRows - 1];
    for (auto cell = bottom.rbegin(); cell != bottom.rend(); ++cell)
        if (is_blank(cell->ch) && cell->colour.background == background) return cell->colour;
    return Colour{7, background, false};
}

}  // namespace

std::string render(const Frame& previous, const Frame& next, TerminalState& state) {
    Painter plain(next, state);
    plain.paint(previous.cells, false);
    Result best = finish(next, plain, {}, state.cursor_visible);

    if (next.scroll_count > previous.scroll_count &&
        next.scroll_count - previous.scroll_count < static_cast<std::uint64_t>(kRows)) {
        const int rows = static_cast<int>(next.scroll_count - previous.scroll_count);
        const Colour blank = scroll_blank(next, rows);
        Grid shown{};
        std::copy(previous.cells.begin() + rows, previous.cells.end(), shown.begin());
        for (int r = kRows - rows; r < kRows; ++r) shown[r].fill(Cell{' ', blank});
        Painter scrolled(next, state);
        scrolled.scroll(rows, blank);
        scrolled.paint(shown, false);
        Result r = finish(next, scrolled, {}, state.cursor_visible);
        if (r.bytes.size() < best.bytes.size()) best = std::move(r);
    }

    state = best.state;
    return std::move(best.bytes);
}

std::string render_full(const Frame& next, TerminalState& state) {
    TerminalState start;
    start.colour_known = false;  // SGR 0 leaves the terminal's default colours, never ours
    start.cursor_known = true;
    start.row = 1;
    start.column = 1;
    Painter painter(next, start);
    painter.paint(next.cells, true);
    // Erasing first, in default colours, clears what lies right of and below the canvas on a
    // larger window; erasing after the last row would reach into the canvas on an exact one.
    std::string prefix(kHideCursor);
    prefix += "\x1b[0m\x1b[H\x1b[J";
    Result r = finish(next, painter, std::move(prefix), false);
    state = r.state;
    return std::move(r.bytes);
}

}  // namespace terminal
