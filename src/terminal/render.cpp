// Every byte of the picture sent to the terminal is made here. The sequences, and where they are
// defined (CSI is ESC [, the 7-bit form):
//
//   bytes            name     effect                                 standard
//   ---------------  -------  -------------------------------------  ---------------------------
//   CR (0x0D)        CR       cursor to column 1 of its row          ECMA-48 8.3.15
//   LF (0x0A)        LF       cursor down a row; on the last row of  ECMA-48 8.3.74; region
//                             the scroll region, scrolls the region  DEC VT100 DECSTBM; the
//                             up, the new row blank in the current   colour of the new row
//                             background                             xterm (BCE)
//   BS (0x08)        BS       cursor left one column                 ECMA-48 8.3.5
//   CSI r;c H        CUP      cursor to row r, column c (default 1)  ECMA-48 8.3.21
//   CSI n C          CUF      cursor right n columns (default 1)     ECMA-48 8.3.20
//   CSI n D          CUB      cursor left n columns (default 1)      ECMA-48 8.3.18
//   CSI J            ED       erase from the cursor to the end of    ECMA-48 8.3.39
//                             the display
//   CSI 2 J          ED       erase the whole display                ECMA-48 8.3.39
//   CSI K            EL       erase from the cursor to the end of    ECMA-48 8.3.41
//                             the line
//   CSI n X          ECH      erase n characters from the cursor,    ECMA-48 8.3.38
//                             the cursor staying
//   CSI n b          REP      the glyph just written, n times more   ECMA-48 8.3.103
//                             (where known: capabilities.hpp)
//   CSI 1 ; 24 r     DECSTBM  scroll region rows 1-24 (homes the     DEC VT100
//                             cursor), on a terminal of 24 rows
//   CSI ... m        SGR      0 reset, 5 blink, 25 blink off,        ECMA-48 8.3.117
//                             1 bold, 7 reverse video (mono)
//                             30-37 foreground, 40-47 background
//                             90-97 bright foreground                xterm (after aixterm)
//                             38;5;n / 48;5;n 256-colour palette     xterm, ITU-T T.416
//                             38;2;r;g;b / 48;2;r;g;b direct colour  xterm, ITU-T T.416
//   CSI ? 25 h / l   DECTCEM  show / hide the cursor                 DEC VT220, VT510
//
// Erases fill in the current background where the terminal does so (bce, see
// capabilities.hpp); elsewhere blanks are written. Everything else written is a code page 437
// glyph in the terminal's charset, one cell each (charset.hpp), so no screen byte ever reaches
// the terminal as a control code. No SU or SD: the Linux console has neither.
#include "terminal/render.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

#include "console/palette.hpp"
#include "terminal/sequences.hpp"

namespace terminal {
namespace {

using console::Cell;
using console::kColumns;
using console::kRows;
using console::kVgaPalette;
using console::Rgb;
using console::Row;

// Text-mode colour numbers run blue, green, cyan, red; ANSI ones red, green, yellow, blue.
constexpr std::array<int, 8> kAnsiOrder{0, 4, 2, 6, 1, 5, 3, 7};

// xterm's 256-colour palette above the 16 that themes remap: the 6x6x6 cube, then 24 greys.
constexpr Rgb xterm_256(int n) {
    if (n >= 232) {
        const int v = 8 + 10 * (n - 232);
        return {v, v, v};
    }
    constexpr int kLevel[] = {0, 95, 135, 175, 215, 255};
    n -= 16;
    return {kLevel[n / 36], kLevel[n / 6 % 6], kLevel[n % 6]};
}

constexpr std::array<int, 16> kNearest256 = [] {
    std::array<int, 16> nearest{};
    for (std::size_t c = 0; c < nearest.size(); ++c) {
        long best = LONG_MAX;
        for (int n = 16; n < 256; ++n) {
            const Rgb p = xterm_256(n), v = kVgaPalette[c];
            const long d = long{p.r - v.r} * (p.r - v.r) + long{p.g - v.g} * (p.g - v.g) +
                           long{p.b - v.b} * (p.b - v.b);
            if (d < best) {
                best = d;
                nearest[c] = n;
            }
        }
    }
    return nearest;
}();

void append_colour(std::string& out, bool foreground, int colour, ColourMode mode) {
    switch (mode) {
        case ColourMode::mono:
            return;  // set_colour sends attributes instead
        case ColourMode::ansi16:
            out += std::to_string(!foreground  ? 40 + kAnsiOrder[colour & 7]
                                  : colour < 8 ? 30 + kAnsiOrder[colour]
                                               : 90 + kAnsiOrder[colour & 7]);
            return;
        case ColourMode::ansi256:
            out += foreground ? "38;5;" : "48;5;";
            out += std::to_string(kNearest256[colour & 15]);
            return;
        case ColourMode::truecolor: {
            const Rgb& v = kVgaPalette[colour & 15];
            out += foreground ? "38;2;" : "48;2;";
            out += std::to_string(v.r) + ';' + std::to_string(v.g) + ';' + std::to_string(v.b);
            return;
        }
    }
}

// Without colour, what a colour means as attributes: a coloured background as reverse video
// (the banner's red on grey), the bright colours and red, the colour of refusals, as bold.
std::string mono_attributes(Colour c) {
    std::string attributes;
    if (c.foreground >= 8 || c.foreground == console::colour::red) attributes += ";1";
    if (c.background != console::colour::black) attributes += ";7";
    if (c.blink) attributes += ";5";
    return attributes;
}

bool is_blank(std::uint8_t ch) {
    return ch == 0 || ch == ' ';
}

// Bytes on the line: with ONLCR (or not known to be off) a line feed goes out as two.
std::size_t wire_size(std::string_view s, LineFeedEffect line_feed) {
    const auto lfs = static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
    return s.size() + (line_feed == LineFeedEffect::stays ? 0 : lfs);
}

// A cell of unknown contents: after an erase in the default colours, or a row scrolled in
// where the terminal blanks in the default colour. No cell of a frame looks like it.
constexpr Cell kUnknown{' ', Colour{7, 0xFF, false}};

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

std::string csi(int n, char final) {
    std::string s(kCsi);
    if (n != 1) s += std::to_string(n);  // 1 is every one of these parameters' default
    s += final;
    return s;
}

// The rows of a frame as the terminal shows them: terminal row r is the game's row top+r-1.
struct Picture {
    const Frame& frame;
    int top;
    int rows;

    const Row& row(int r) const { return frame.cells[top + r - 2]; }
    const Cell& at(int r, int c) const { return row(r)[c - 1]; }
    int cursor_row() const { return std::clamp(frame.cursor_row - top + 1, 1, rows); }
    int cursor_column() const { return std::clamp(frame.cursor_column, 1, kColumns); }
};

Picture picture_of(const Frame& frame, const Target& target) {
    const int rows = picture_rows(target.size) > 0 ? picture_rows(target.size) : kRows;
    return {frame, first_shown_row(frame, rows), rows};
}

// Whether the picture fills the terminal exactly, so that erasing to the end of a line or of
// the display stays inside it.
bool fills_terminal(const Target& target, int rows) {
    return target.size.columns == kColumns && target.size.rows == rows;
}

// What the terminal is believed to show, row by row (only a picture's rows are used).
using Shown = std::array<Row, kRows>;

Shown filled(Cell cell) {
    Shown s{};
    for (Row& row : s) row.fill(cell);
    return s;
}

// The colour of the blanks that most of rows from..to (1-based) have, so that few of them need
// writing after they are erased or scrolled in.
Colour common_blank(const Picture& p, int from, int to) {
    std::array<int, 8> count{};
    for (int r = from; r <= to; ++r)
        for (const Cell& cell : p.row(r))
            if (is_blank(cell.ch)) ++count[cell.colour.background & 7];
    const auto background =
        static_cast<std::uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
    for (int r = to; r >= from; --r)
        for (auto cell = p.row(r).rbegin(); cell != p.row(r).rend(); ++cell)
            if (is_blank(cell->ch) && cell->colour.background == background) return cell->colour;
    return Colour{7, background, false};
}

// Builds the bytes of one picture while following what they do to the terminal.
class Painter {
  public:
    Painter(const Picture& next, const TerminalState& state, const Target& target)
        : next_(next),
          target_(target),
          state_(state),
          bce_(target.capabilities.erases_in_colour),
          whole_lines_(target.size.columns == kColumns) {}

    const std::string& out() const { return out_; }
    const TerminalState& state() const { return state_; }
    std::size_t cost(std::string_view s) const { return wire_size(s, target_.line_feed); }
    // Whether anything so far moved the cursor other than by writing glyphs.
    bool moved() const { return moved_; }

    void set_colour(Colour c) {
        if (state_.colour_known && state_.colour == c) return;
        const ColourMode mode = target_.capabilities.colours;
        if (mode == ColourMode::mono) {
            const std::string attributes = mono_attributes(c);
            if (!state_.colour_known || mono_attributes(state_.colour) != attributes) {
                out_ += kCsi;
                out_ += '0';
                out_ += attributes;
                out_ += 'm';
            }
            state_.colour = c;
            state_.colour_known = true;
            return;
        }
        out_ += kCsi;
        if (!state_.colour_known) {
            out_ += "0;";
            append_colour(out_, true, c.foreground, mode);
            out_ += ';';
            append_colour(out_, false, c.background, mode);
            if (c.blink) out_ += ";5";
        } else {
            const Colour& was = state_.colour;
            bool first = true;
            auto separate = [&] {
                if (!first) out_ += ';';
                first = false;
            };
            if (was.foreground != c.foreground) {
                separate();
                append_colour(out_, true, c.foreground, mode);
            }
            if (was.background != c.background) {
                separate();
                append_colour(out_, false, c.background, mode);
            }
            if (was.blink != c.blink) {
                separate();
                out_ += c.blink ? "5" : "25";
            }
        }
        out_ += 'm';
        state_.colour = c;
        state_.colour_known = true;
    }

    // Scrolls the region (the picture's rows) up by `rows` with line feeds on its last row.
    // Where the terminal blanks the new rows in colour and they are the picture's own (the
    // terminal is 80 columns wide), in a colour whose background is that of the blank rows to
    // come in; on a wider one in the default colours, so that the margin right of the picture
    // stays as it was. Returns whether the new rows are blanks of `blank`'s background.
    bool scroll(int rows, Colour blank) {
        const bool in_colour = bce_ && whole_lines_;
        if (in_colour && (!state_.colour_known || state_.colour.background != blank.background))
            set_colour(blank);
        if (bce_ && !whole_lines_) {
            out_ += kSgrReset;
            state_.colour_known = false;
        }
        const int bottom = next_.rows;
        if (!state_.cursor_known || state_.row != bottom)
            out_ += cursor_position(bottom, 1);
        else if (state_.column != 1 && target_.line_feed != LineFeedEffect::returns)
            out_ += '\r';  // the line feeds return the carriage only with ONLCR
        out_.append(static_cast<std::size_t>(rows), '\n');
        moved_ = true;
        state_.cursor_known = true;
        state_.row = bottom;
        state_.column = 1;
        return in_colour;
    }

    // Erases the whole display in a colour with `blank`'s background; the cursor stays.
    void erase_display(Colour blank) {
        if (!state_.colour_known || state_.colour.background != blank.background) set_colour(blank);
        out_ += kCsi;
        out_ += "2J";
    }

    // Writes every cell of the picture that does not look like the one in `shown`, the rows
    // the terminal is believed to show.
    void paint(const Row* shown) {
        for (int r = 1; r <= next_.rows; ++r) {
            // Most rows of most frames are unchanged: compare them whole first, as bytes
            // (a Cell has no padding), which is many times faster than cell by cell.
            static_assert(sizeof(Cell) == 4 && std::has_unique_object_representations_v<Cell>);
            const Row& had = shown[r - 1];
            if (std::memcmp(had.data(), next_.row(r).data(), sizeof(Row)) == 0) continue;
            paint_row(r, had);
        }
    }

    // Writes every cell of row r that does not look like the one in `had`.
    void paint_row(int r, const Row& had) {
        for (int c = 1; c <= kColumns; ++c) {
            const Cell& want = next_.at(r, c);
            if (looks_same(had[c - 1], want)) continue;
            if (is_blank(want.ch) && bce_) {
                if (const int last = erase_run(r, c, had)) {
                    c = last;
                    continue;
                }
            }
            const Colour colour = writing_colour(want);
            reach(r, c, colour);
            set_colour(colour);
            put(want.ch);
            c += repeat(r, c, colour, had);
        }
    }

    // Leaves the terminal cursor at (row, column), writing no glyph that needs a move first.
    void place_cursor(int row, int column) {
        std::string best = move_sequence(row, column);
        if (best.empty()) return;
        bool is_gap = false;
        if (state_.cursor_known && state_.colour_known && state_.row == row &&
            column > state_.column) {
            if (auto g = gap(row, state_.column, column, state_.colour, cost(best) - 1)) {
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
    // Right after the glyph of (row, column) was written in `colour`: repeats it with REP
    // over the cells after it that show the same glyph in that colour, when that is shorter
    // than writing them. Only an ASCII glyph (tmux repeats no other), never past the last
    // column (the terminal would wrap). Returns how many cells it wrote.
    int repeat(int row, int column, Colour colour, const Row& had) {
        if (!target_.capabilities.repeats) return 0;
        const Cell& first = next_.at(row, column);
        const std::string_view glyph = target_.charset.glyph(first.ch);
        if (glyph.size() != 1 || static_cast<unsigned char>(glyph[0]) >= 0x80) return 0;
        const auto same = [&](const Cell& cell) {
            return (is_blank(first.ch) ? is_blank(cell.ch) : cell.ch == first.ch) &&
                   fits(cell, colour);
        };
        int n = 0;  // up to the last of the run that needs writing
        for (int k = column + 1; k <= kColumns && same(next_.at(row, k)); ++k)
            if (!looks_same(had[k - 1], next_.at(row, k))) n = k - column;
        if (n == 0) return 0;
        const std::string sequence = csi(n, 'b');
        if (sequence.size() >= static_cast<std::size_t>(n)) return 0;
        out_ += sequence;
        state_.column += n;
        if (state_.column > kColumns) state_.cursor_known = false;
        return n;
    }

    // A blank needs only its background; the colour in force is kept if that is right.
    Colour writing_colour(const Cell& want) const {
        return state_.colour_known && fits(want, state_.colour) ? state_.colour : want.colour;
    }

    // Where the cell at (row, column) starts a run of blanks of one background, erases it
    // with one sequence when that is shorter than writing the blanks that differ: EL when the
    // run reaches the end of a line that is the terminal's own, else ECH. Returns the last
    // column dealt with, or 0 when the blanks are better written.
    int erase_run(int row, int column, const Row& had) {
        const std::uint8_t background = next_.at(row, column).colour.background;
        int end = column;
        while (end < kColumns && is_blank(next_.at(row, end + 1).ch) &&
               next_.at(row, end + 1).colour.background == background)
            ++end;
        int last_changed = column;
        for (int k = column; k <= end; ++k)
            if (!looks_same(had[k - 1], next_.at(row, k))) last_changed = k;
        bool more = false;  // cells beyond the run to write, which will need a move
        for (int k = end + 1; k <= kColumns && !more; ++k)
            more = !looks_same(had[k - 1], next_.at(row, k));
        const int blanks = last_changed - column + 1;  // what writing them would cost
        std::string sequence;
        int last = last_changed;
        if (whole_lines_ && end == kColumns) {
            sequence = std::string(kCsi) + 'K';
            last = kColumns;
        } else {
            sequence = csi(blanks, 'X');
        }
        constexpr int kMoveAfter = 4;  // a typical CUF from the run's start to what follows
        const int cost = static_cast<int>(sequence.size()) + (more ? kMoveAfter : 0);
        if (blanks <= cost) return 0;
        const Colour colour = writing_colour(next_.at(row, column));
        reach(row, column, colour);
        set_colour(colour);
        out_ += sequence;
        return last;
    }

    // The shortest plain move from the known cursor to (row, column); empty when there. A few
    // rows down, line feeds (never on the region's last row, so they do not scroll).
    std::string move_sequence(int row, int column) const {
        std::string best = cursor_position(row, column);
        if (!state_.cursor_known) return best;
        auto consider = [&](std::string s) {
            if (cost(s) < cost(best)) best = std::move(s);
        };
        if (state_.row == row) {
            if (state_.column == column) return {};
            consider(across(state_.column, column));
        } else if (row > state_.row && row - state_.row <= 3 && row <= next_.rows) {
            const LineFeedEffect lf = target_.line_feed;
            std::string s = lf == LineFeedEffect::unknown ? "\r" : "";
            s.append(static_cast<std::size_t>(row - state_.row), '\n');
            consider(s + across(lf == LineFeedEffect::stays ? state_.column : 1, column));
        }
        return best;
    }

    // The shortest move along a row from column `from` to `to`.
    static std::string across(int from, int to) {
        if (from == to) return {};
        if (to == 1) return "\r";
        if (to == from - 1) return "\b";
        std::string best = to > from ? csi(to - from, 'C') : csi(from - to, 'D');
        std::string via_cr = "\r" + csi(to - 1, 'C');
        return via_cr.size() < best.size() ? via_cr : best;
    }

    // The glyphs of the picture's cells from..to-1 on `row`, written in colour `c`, when each
    // comes out looking right and the whole takes at most `limit` bytes.
    std::optional<std::string> gap(int row, int from, int to, Colour c, std::size_t limit) const {
        std::size_t length = 0;
        for (int k = from; k < to; ++k) {
            const Cell& cell = next_.at(row, k);
            length += target_.charset.glyph(cell.ch).size();
            if (length > limit || !fits(cell, c)) return std::nullopt;
        }
        std::string s;
        for (int k = from; k < to; ++k) s += target_.charset.glyph(next_.at(row, k).ch);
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
                if (cost(best) <= prefix.size()) return;
                if (auto g = gap(row, from, column, c, cost(best) - prefix.size() - 1)) {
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
        out_ += target_.charset.glyph(ch);
        // Past column 80 the terminal wraps late, or sits in column 81 of a wider window.
        if (++state_.column > kColumns) state_.cursor_known = false;
    }

    const Picture& next_;
    const Target& target_;
    TerminalState state_;
    bool bce_;
    bool whole_lines_;  // the picture's lines are the terminal's whole lines
    std::string out_;
    bool moved_ = false;
};

struct Result {
    std::string bytes;
    TerminalState state;
};

// The painted body with the cursor handled: hidden first when it is to stay hidden, or when the
// drawing moves it and is too big to be shown at once (so that it does not flit across the
// screen), and shown at next's position.
Result finish(const Picture& next, Painter& painter, std::string prefix, bool visible) {
    std::string bytes = std::move(prefix);
    const bool wanted = next.frame.cursor_visible;
    const bool moved = painter.moved();
    if (wanted) painter.place_cursor(next.cursor_row(), next.cursor_column());
    if (visible && ((moved && painter.out().size() > kShownAtOnce) || !wanted)) {
        bytes += kHideCursor;
        visible = false;
    }
    bytes += painter.out();
    if (wanted && !visible) bytes += kShowCursor;
    Result result{std::move(bytes), painter.state()};
    result.state.cursor_visible = wanted;
    return result;
}

// How many rows the terminal's picture moves up from `was` to `now`: the scrolls between the
// frames, and the view moving down a row on 24 rows. 0 when nothing is left to move.
int shift_between(const Picture& was, const Picture& now) {
    if (now.frame.scroll_count < was.frame.scroll_count) return 0;
    const std::uint64_t scrolls = now.frame.scroll_count - was.frame.scroll_count;
    if (scrolls >= static_cast<std::uint64_t>(kRows)) return 0;
    const int shift = static_cast<int>(scrolls) + now.top - was.top;
    return shift > 0 && shift < now.rows ? shift : 0;
}

// Above this many bytes of changes, erasing the display first may come out shorter.
constexpr std::size_t kWorthErasing = 64;

}  // namespace

std::string render(const Frame& previous, const Frame& next, TerminalState& state,
                   const Target& target) {
    const Picture was = picture_of(previous, target), now = picture_of(next, target);
    const Row* shown = &was.row(1);
    Painter plain(now, state, target);
    plain.paint(shown);
    Result best = finish(now, plain, {}, state.cursor_visible);
    auto consider = [&](Result r) {
        if (wire_size(r.bytes, target.line_feed) < wire_size(best.bytes, target.line_feed))
            best = std::move(r);
    };

    if (const int rows = shift_between(was, now)) {
        const Colour blank = common_blank(now, now.rows - rows + 1, now.rows);
        Painter scrolled(now, state, target);
        const bool in_colour = scrolled.scroll(rows, blank);
        Shown moved{};
        std::copy(shown + rows, shown + now.rows, moved.begin());
        for (int r = now.rows - rows; r < now.rows; ++r)
            moved[r].fill(in_colour ? Cell{' ', blank} : kUnknown);
        scrolled.paint(moved.data());
        consider(finish(now, scrolled, {}, state.cursor_visible));
    }

    if (target.capabilities.erases_in_colour && fills_terminal(target, now.rows) &&
        best.bytes.size() > kWorthErasing) {
        const Colour blank = common_blank(now, 1, now.rows);
        Painter erased(now, state, target);
        erased.erase_display(blank);
        erased.paint(filled(Cell{' ', blank}).data());
        consider(finish(now, erased, {}, state.cursor_visible));
    }

    state = best.state;
    return std::move(best.bytes);
}

std::string render_full(const Frame& next, TerminalState& state, const Target& target) {
    const Picture now = picture_of(next, target);
    std::string prefix(kHideCursor);
    TerminalState start;
    start.colour_known = false;  // SGR 0 leaves the terminal's default colours, never ours
    if (now.rows != kRows) {
        // The scroll region is the picture's rows; setting it homes the cursor.
        prefix += std::string(kCsi) + "1;" + std::to_string(now.rows) + 'r';
        start.cursor_known = true;
    }
    if (target.capabilities.erases_in_colour && fills_terminal(target, now.rows)) {
        // Nothing of the terminal lies outside the picture: one erase in its commonest blank.
        const Colour blank = common_blank(now, 1, now.rows);
        Painter painter(now, start, target);
        painter.erase_display(blank);
        painter.paint(filled(Cell{' ', blank}).data());
        Result r = finish(now, painter, std::move(prefix), false);
        state = r.state;
        return std::move(r.bytes);
    }
    // Erasing first, in default colours, clears what lies right of and below the picture on a
    // larger window; erasing after the last row would reach into the picture on an exact one.
    prefix += kSgrReset;
    prefix += cursor_position(1, 1);
    prefix += kCsi;
    prefix += 'J';
    start.cursor_known = true;
    start.row = 1;
    start.column = 1;
    Painter painter(now, start, target);
    painter.paint(filled(kUnknown).data());
    Result r = finish(now, painter, std::move(prefix), false);
    state = r.state;
    return std::move(r.bytes);
}

}  // namespace terminal
