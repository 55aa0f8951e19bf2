// The renderer against a small terminal emulator that knows only the sequences the renderer may
// send: whatever it writes must turn the picture on the terminal into the next frame, cheaply.
#include "terminal/render.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.hpp"

namespace terminal {
namespace {

using namespace console;

constexpr int kDefault = -1;  // the terminal's own default colour, as after SGR 0

// A terminal of `width` x `height` cells (at least 80 x 25) with the scroll region on rows
// 1-25, deferred wrap in the last column and erase in the current background. Anything it does
// not understand, or a control byte other than ESC, CR and BS, fails the test.
class Emulator {
  public:
    struct Cell {
        char32_t glyph = U'?';
        int foreground = kDefault, background = kDefault;
        bool blink = false;
    };

    Emulator(int width, int height) : width_(width), height_(height), cells_(width * height) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const Cell& at(int row, int column) const {  // 1-based
        return cells_[(row - 1) * width_ + column - 1];
    }
    int row() const { return row_ + 1; }
    int column() const { return column_ + 1; }
    bool wrap_pending() const { return wrap_; }
    bool cursor_visible() const { return visible_; }
    int foreground() const { return fg_; }
    int background() const { return bg_; }
    bool blink() const { return blink_; }
    // A glyph was written after the cursor moved while it was shown: it flitted across.
    bool drew_with_visible_cursor() const { return drew_visible_; }

    void fill_garbage(std::mt19937& rng) {
        for (Cell& c : cells_) {
            c.glyph = U'!' + rng() % 90;
            c.foreground = static_cast<int>(rng() % 17) - 1;
            c.background = static_cast<int>(rng() % 9) - 1;
            c.blink = rng() % 2;
        }
        row_ = static_cast<int>(rng() % height_);
        column_ = static_cast<int>(rng() % width_);
        fg_ = static_cast<int>(rng() % 16);
        bg_ = static_cast<int>(rng() % 8);
        blink_ = rng() % 2;
        visible_ = rng() % 2;
    }

    void feed(std::string_view bytes) {
        moved_visible_ = drew_visible_ = false;
        // A few bytes go out in one write and show at once: no flicker to avoid there. (The
        // renderer allows 16 bytes of drawing, then the cursor's own move of up to 8.)
        small_update_ = bytes.size() <= 24;
        std::size_t i = 0;
        while (i < bytes.size()) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1B) {
                i = control_sequence(bytes, i);
            } else if (b == '\r') {
                column_ = 0;
                moved();
                ++i;
            } else if (b == '\b') {  // BS: one column left, never past the first
                column_ = std::max(column_ - 1, 0);
                moved();
                ++i;
            } else if (b < 0x20 || b == 0x7F) {
                ADD_FAILURE() << "control byte " << int(b) << " at " << i;
                ++i;
            } else {
                i = glyph(bytes, i);
            }
        }
    }

  private:
    void moved() {
        wrap_ = false;
        if (visible_) moved_visible_ = true;
    }

    Cell blank() const { return Cell{U' ', fg_, bg_, false}; }

    void scroll_up(int n) {
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < width_; ++c)
                cells_[r * width_ + c] = r + n < 25 ? cells_[(r + n) * width_ + c] : blank();
    }

    std::size_t glyph(std::string_view bytes, std::size_t i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : (b & 0x0F);
        if (extra < 0 || i + extra >= bytes.size()) {
            ADD_FAILURE() << "bad UTF-8 lead byte at " << i;
            return i + 1;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(bytes[i + k]);
            if ((cont & 0xC0) != 0x80) {
                ADD_FAILURE() << "bad UTF-8 continuation at " << i + k;
                return i + k;
            }
            c = (c << 6) | (cont & 0x3F);
        }
        if ((extra == 1 && c < 0x80) || (extra == 2 && c < 0x800))
            ADD_FAILURE() << "overlong UTF-8 at " << i;
        put(c);
        return i + 1 + extra;
    }

    void put(char32_t c) {
        if (visible_ && moved_visible_ && !small_update_) drew_visible_ = true;
        if (wrap_) {
            wrap_ = false;
            column_ = 0;
            if (row_ == 24)
                scroll_up(1);
            else if (row_ + 1 < height_)
                ++row_;
        }
        cells_[row_ * width_ + column_] = Cell{c, fg_, bg_, blink_};
        if (column_ == width_ - 1)
            wrap_ = true;
        else
            ++column_;
    }

    std::size_t control_sequence(std::string_view bytes, std::size_t i) {
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
            ADD_FAILURE() << "ESC not followed by [ at " << i;
            return i + 1;
        }
        std::size_t j = i + 2;
        const bool private_mode = j < bytes.size() && bytes[j] == '?';
        if (private_mode) ++j;
        std::vector<int> params{-1};  // -1: left out, taking the default
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) {
            if (bytes[j] == ';')
                params.push_back(-1);
            else
                params.back() = std::max(params.back(), 0) * 10 + (bytes[j] - '0');
            ++j;
        }
        if (j >= bytes.size()) {
            ADD_FAILURE() << "unfinished control sequence at " << i;
            return j;
        }
        const char final = bytes[j];
        const std::string text(bytes.substr(i, j + 1 - i));
        auto param = [&](std::size_t k, int fallback) {
            return k < params.size() && params[k] > 0 ? params[k] : fallback;
        };
        if (private_mode) {
            if (params.size() == 1 && params[0] == 25 && (final == 'h' || final == 'l')) {
                visible_ = final == 'h';
                moved_visible_ = false;
            } else {
                ADD_FAILURE() << "unknown private sequence " << text.substr(1);
            }
            return j + 1;
        }
        switch (final) {
            case 'H':
                if (params.size() > 2) ADD_FAILURE() << "CUP with too many parameters";
                row_ = std::min(param(0, 1), height_) - 1;
                column_ = std::min(param(1, 1), width_) - 1;
                moved();
                break;
            case 'C':
                column_ = std::min(column_ + param(0, 1), width_ - 1);
                moved();
                break;
            case 'D':
                column_ = std::max(column_ - param(0, 1), 0);
                moved();
                break;
            case 'S':
                if (row_ >= 25) ADD_FAILURE() << "SU with the cursor outside the scroll region";
                scroll_up(std::min(param(0, 1), 25));
                break;
            case 'J':
            case 'K': {
                if (params.size() != 1 || params[0] > 0) ADD_FAILURE() << "erase other than 0";
                // With a wrap pending the cursor still stands in the last column, which goes too.
                const int end = final == 'J' ? width_ * height_ : (row_ + 1) * width_;
                for (int k = row_ * width_ + column_; k < end; ++k) cells_[k] = blank();
                wrap_ = false;
                break;
            }
            case 'm':
                for (std::size_t k = 0; k < params.size(); ++k) sgr(std::max(params[k], 0));
                break;
            default:
                ADD_FAILURE() << "unknown control sequence " << text.substr(1);
        }
        return j + 1;
    }

    void sgr(int code) {
        // ANSI colour order back to text-mode numbers: red is 4, blue 1, yellow (brown) 6...
        static constexpr int kTextMode[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        if (code == 0) {
            fg_ = bg_ = kDefault;
            blink_ = false;
        } else if (code == 5) {
            blink_ = true;
        } else if (code == 25) {
            blink_ = false;
        } else if (code >= 30 && code <= 37) {
            fg_ = kTextMode[code - 30];
        } else if (code >= 90 && code <= 97) {
            fg_ = 8 + kTextMode[code - 90];
        } else if (code >= 40 && code <= 47) {
            bg_ = kTextMode[code - 40];
        } else {
            ADD_FAILURE() << "unexpected SGR " << code;
        }
    }

    int width_, height_;
    std::vector<Cell> cells_;
    int row_ = 0, column_ = 0;
    bool wrap_ = false;
    int fg_ = kDefault, bg_ = kDefault;
    bool blink_ = false;
    bool visible_ = true;
    bool moved_visible_ = false, drew_visible_ = false, small_update_ = false;
};

// What must be true of the terminal once the frame is rendered: every canvas cell shows its
// glyph in explicit colours (a blank needs only the background), the cursor is as the frame
// wants it, and the state the renderer keeps is true.
void expect_shows(const Emulator& term, const Frame& frame, const TerminalState& state,
                  const std::string& what) {
    int wrong = 0;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const Cell& want = frame.cells[r - 1][c - 1];
            const Emulator::Cell& got = term.at(r, c);
            const char32_t glyph = kCp437Glyphs[want.ch];
            bool ok = got.glyph == glyph && got.background == want.colour.background;
            if (glyph != U' ')
                ok = ok && got.foreground == want.colour.foreground &&
                     got.blink == want.colour.blink;
            if (!ok && ++wrong <= 3)
                ADD_FAILURE() << what << ": cell (" << r << ", " << c << ") shows U+" << std::hex
                              << std::uint32_t(got.glyph) << std::dec << " fg " << got.foreground
                              << " bg " << got.background << ", wants byte " << int(want.ch)
                              << " fg " << int(want.colour.foreground) << " bg "
                              << int(want.colour.background);
        }
    }
    EXPECT_EQ(term.cursor_visible(), frame.cursor_visible) << what;
    if (frame.cursor_visible) {
        EXPECT_EQ(term.row(), frame.cursor_row) << what;
        EXPECT_EQ(term.column(), frame.cursor_column) << what;
        EXPECT_FALSE(term.wrap_pending()) << what;
    }
    EXPECT_FALSE(term.drew_with_visible_cursor()) << what;
    EXPECT_EQ(state.cursor_visible, term.cursor_visible()) << what;
    if (state.cursor_known) {
        EXPECT_FALSE(term.wrap_pending()) << what;
        EXPECT_EQ(term.row(), state.row) << what;
        EXPECT_EQ(term.column(), state.column) << what;
    }
    if (state.colour_known) {
        EXPECT_EQ(term.foreground(), state.colour.foreground) << what;
        EXPECT_EQ(term.background(), state.colour.background) << what;
        EXPECT_EQ(term.blink(), state.colour.blink) << what;
    }
}

// Nothing outside the canvas is left but blanks.
void expect_clear_outside(const Emulator& term, const std::string& what) {
    for (int r = 1; r <= term.height(); ++r)
        for (int c = r <= kRows ? kColumns + 1 : 1; c <= term.width(); ++c)
            if (term.at(r, c).glyph != U' ') {
                ADD_FAILURE() << what << ": (" << r << ", " << c << ") not erased";
                return;
            }
}

Frame blank_frame(Colour colour = {}) {
    Frame f;
    for (Row& row : f.cells) row.fill(Cell{' ', colour});
    return f;
}

void put_text(Frame& f, int row, int column, std::string_view bytes, Colour colour) {
    for (char b : bytes)
        f.cells[row - 1][column++ - 1] = Cell{static_cast<std::uint8_t>(b), colour};
}

// The whole-screen scroll of the screen model: rows move up, blank rows in `colour` come in.
void scroll(Frame& f, int rows, Colour colour) {
    for (int r = 0; r < kRows; ++r) f.cells[r] = r + rows < kRows ? f.cells[r + rows] : Row{};
    for (int r = std::max(kRows - rows, 0); r < kRows; ++r) f.cells[r].fill(Cell{' ', colour});
    f.scroll_count += rows;
}

// A terminal showing `frame` after render_full, and the state that goes with it.
struct Shown {
    Emulator term;
    TerminalState state;
};
Shown show(const Frame& frame, int width = 80, int height = 25) {
    Shown s{Emulator(width, height), {}};
    std::mt19937 rng(7);
    s.term.fill_garbage(rng);
    s.term.feed(render_full(frame, s.state));
    return s;
}

// Whether the bytes hold an SU sequence.
bool has_scroll(std::string_view bytes) {
    for (std::size_t i = bytes.find("\x1b["); i != std::string_view::npos;
         i = bytes.find("\x1b[", i + 1)) {
        std::size_t j = i + 2;
        while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9') ++j;
        if (j < bytes.size() && bytes[j] == 'S') return true;
    }
    return false;
}

TEST(Render, FullPaintFromGarbageShowsTheFrameAndErasesAroundIt) {
    Frame f = blank_frame({7, 0, false});
    put_text(f, 1, 1, "Harkimus"_cp437, {14, 1, false});
    put_text(f, 12, 70, "reunassa!!"_cp437, {4, 7, true});  // ends in column 80
    put_text(f, 25, 75, "alhaal"_cp437, {10, 0, false});
    for (const bool visible : {false, true}) {
        f.cursor_visible = visible;
        f.cursor_row = 12;
        f.cursor_column = 80;
        for (auto [w, h] : {std::pair{80, 25}, std::pair{100, 30}, std::pair{81, 26}}) {
            Shown s = show(f, w, h);
            const std::string what = std::to_string(w) + "x" + std::to_string(h);
            expect_shows(s.term, f, s.state, what);
            expect_clear_outside(s.term, what);
        }
    }
}

TEST(Render, EveryByteShowsAsItsGlyphAndNeverAsAControlCode) {
    Frame f = blank_frame();
    for (int b = 0; b < 256; ++b) f.cells[b / 80][b % 80].ch = static_cast<std::uint8_t>(b);
    TerminalState state;
    const std::string bytes = render_full(f, state);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        EXPECT_TRUE(b >= 0x20 || b == 0x1B || b == '\r' || b == '\b') << "control byte " << int(b);
        EXPECT_NE(b, 0x7F);
    }
    Emulator term(80, 25);
    term.feed(bytes);
    expect_shows(term, f, state, "all bytes");
    EXPECT_EQ(term.at(1, 1).glyph, U' ');        // byte 0
    EXPECT_EQ(term.at(1, 10).glyph, U'○');       // byte 9 is no tab
    EXPECT_EQ(term.at(1, 28).glyph, U'←');       // byte 27 is no escape
    EXPECT_EQ(term.at(2, 48).glyph, U'⌂');       // byte 127
    EXPECT_EQ(term.at(4, 16).glyph, U'\u00A0');  // byte 255
}

TEST(Render, ColoursAreTheTextModeOnesInExplicitSgr) {
    // From light grey on black, known to the renderer, one cell (1, 1) in a new colour.
    struct Case {
        Colour colour;
        std::string_view sgr;
    } cases[] = {
        {{7, 0, false}, ""},
        {{0, 0, false}, "\x1b[30m"},
        {{1, 0, false}, "\x1b[34m"},   // blue
        {{3, 0, false}, "\x1b[36m"},   // cyan
        {{4, 0, false}, "\x1b[31m"},   // red
        {{6, 0, false}, "\x1b[33m"},   // brown
        {{8, 0, false}, "\x1b[90m"},   // dark grey
        {{9, 0, false}, "\x1b[94m"},   // light blue
        {{14, 0, false}, "\x1b[93m"},  // yellow
        {{15, 0, false}, "\x1b[97m"},
        {{7, 4, false}, "\x1b[41m"},
        {{7, 1, false}, "\x1b[44m"},
        {{7, 0, true}, "\x1b[5m"},
        {{13, 3, true}, "\x1b[95;46;5m"},
    };
    for (const Case& c : cases) {
        Frame prev = blank_frame();
        Frame next = prev;
        put_text(next, 1, 1, "x", c.colour);
        TerminalState state{true, {7, 0, false}, true, 1, 1, false};
        EXPECT_EQ(render(prev, next, state), std::string(c.sgr) + "x") << c.sgr.substr(1);
        EXPECT_EQ(state.colour, c.colour);
    }

    // Blink goes off with 25, and with nothing known every attribute is sent, black included.
    Frame prev = blank_frame();
    Frame next = prev;
    put_text(next, 1, 1, "x", {7, 0, false});
    TerminalState blinking{true, {7, 0, true}, true, 1, 1, false};
    EXPECT_EQ(render(prev, next, blinking), "\x1b[25mx");
    put_text(next, 1, 1, "y", {12, 0, true});
    TerminalState unknown{false, {}, true, 1, 1, false};
    EXPECT_EQ(render(prev, next, unknown), "\x1b[0;91;40;5my");
}

TEST(Render, UnchangedFrameIsEmptyAndKeepsTheState) {
    Frame f = blank_frame();
    put_text(f, 3, 1, "Mitä teet?"_cp437, {3, 0, false});
    for (const bool visible : {false, true}) {
        f.cursor_visible = visible;
        f.cursor_row = 5;
        f.cursor_column = 9;
        Shown s = show(f);
        const TerminalState before = s.state;
        EXPECT_EQ(render(f, f, s.state), "");
        EXPECT_EQ(s.state.cursor_known, before.cursor_known);
        EXPECT_EQ(s.state.row, before.row);
        EXPECT_EQ(s.state.column, before.column);
        EXPECT_EQ(s.state.colour, before.colour);
        EXPECT_EQ(s.state.cursor_visible, before.cursor_visible);
    }
}

TEST(Render, EchoedCharacterCostsOnlyItsGlyph) {
    // The prompt stands, the cursor behind it; every typed character is one frame.
    Frame f = blank_frame();
    put_text(f, 25, 1, "KOMENTO [A,B,X] "_cp437, {7, 0, false});
    f.cursor_visible = true;
    f.cursor_row = 25;
    f.cursor_column = 17;
    Shown s = show(f);
    // The code page 437 byte typed and the UTF-8 bytes of its glyph.
    const std::pair<std::uint8_t, std::string_view> typed[] = {
        {'A', "A"},         {0x84, "\xC3\xA4"}, {0x94, "\xC3\xB6"}, {0x8E, "\xC3\x84"},
        {0x99, "\xC3\x96"}, {0x86, "\xC3\xA5"}, {0x9C, "\xC2\xA3"},
    };
    for (const auto& [byte, glyph] : typed) {
        Frame next = f;
        next.cells[24][f.cursor_column - 1] = Cell{byte, {7, 0, false}};
        ++next.cursor_column;
        const std::string bytes = render(f, next, s.state);
        EXPECT_EQ(bytes, glyph);
        s.term.feed(bytes);
        expect_shows(s.term, next, s.state, "echo");
        f = next;
    }
}

TEST(Render, ShortGapsOfFittingCellsAreRewrittenInsteadOfMoving) {
    Frame prev = blank_frame();
    put_text(prev, 2, 1, "abcdefghijklmnop", {7, 0, false});
    put_text(prev, 2, 20, "x", {2, 0, false});
    struct Case {
        const char* name;
        int from_column, column;
        std::string_view text;
        Colour colour;
        std::string_view bytes;  // with the cursor hidden on row 2 and light grey known
    } cases[] = {
        {"in place", 1, 1, "A", {7, 0, false}, "A"},
        {"two cells", 1, 3, "C", {7, 0, false}, "abC"},
        {"long gap moves", 1, 12, "L", {7, 0, false}, "\x1b[11CL"},
        {"blanks fit any foreground", 17, 20, "X", {2, 0, false}, "   \x1b[32mX"},
        {"a cell of another colour", 19, 21, "y", {7, 0, false}, "\x1b[2Cy"},
        {"from column 1", 9, 3, "C", {7, 0, false}, "\rabC"},
    };
    for (const Case& c : cases) {
        Frame next = prev;
        put_text(next, 2, c.column, c.text, c.colour);
        TerminalState state{true, {7, 0, false}, true, 2, c.from_column, false};
        EXPECT_EQ(render(prev, next, state), c.bytes) << c.name;
        EXPECT_EQ(state.column, c.column + 1) << c.name;
    }
    // Two changes with unchanged cells between: CR for column 1, then a rewrite.
    Frame next = prev;
    put_text(next, 2, 1, "A", {7, 0, false});
    put_text(next, 2, 4, "D", {7, 0, false});
    TerminalState state{true, {7, 0, false}, true, 2, 10, false};
    EXPECT_EQ(render(prev, next, state), "\rAbcD");
}

TEST(Render, CursorMovesAreShort) {
    // Row 5 is green, so that no rewrite of it fits the light grey '#'.
    Frame prev = blank_frame();
    put_text(prev, 5, 1, std::string(80, 'x'), {2, 0, false});
    struct Case {
        int row, column;
        std::string_view bytes;  // from (5, 30)
    } cases[] = {
        {5, 1, "\r"},       {5, 40, "\x1b[10C"}, {5, 29, "\b"},    {5, 31, "\x1b[C"},
        {5, 2, "\r\x1b[C"}, {6, 1, "\x1b[6H"},   {1, 1, "\x1b[H"}, {7, 12, "\x1b[7;12H"},
    };
    for (const Case& c : cases) {
        Frame next = prev;
        put_text(next, c.row, c.column, "#", {7, 0, false});
        TerminalState state{true, {7, 0, false}, true, 5, 30, false};
        EXPECT_EQ(render(prev, next, state), std::string(c.bytes) + "#")
            << c.row << "," << c.column;
    }
    // After column 80 the position is not trusted: the next row is reached with CUP.
    Frame next = prev;
    put_text(next, 3, 80, "#", {7, 0, false});
    put_text(next, 4, 1, "#", {7, 0, false});
    TerminalState state{true, {7, 0, false}, true, 3, 80, false};
    EXPECT_EQ(render(prev, next, state), "#\x1b[4H#");
}

TEST(Render, VisibleCursorIsHiddenWhileDrawingElsewhere) {
    Frame prev = blank_frame();
    prev.cursor_visible = true;
    prev.cursor_row = 20;
    prev.cursor_column = 5;
    Shown s = show(prev);

    Frame next = prev;
    put_text(next, 3, 10, "kauempana"_cp437, {10, 0, false});
    std::string bytes = render(prev, next, s.state);
    EXPECT_TRUE(bytes.starts_with("\x1b[?25l")) << bytes;
    EXPECT_TRUE(bytes.ends_with("\x1b[?25h")) << bytes;
    s.term.feed(bytes);
    expect_shows(s.term, next, s.state, "drawn elsewhere");

    // A cursor that only moves is moved shown; one that goes away is hidden, and comes back.
    Frame moved = next;
    moved.cursor_row = 21;
    moved.cursor_column = 1;
    EXPECT_EQ(render(next, moved, s.state), "\x1b[21H");
    Frame hidden = moved;
    hidden.cursor_visible = false;
    EXPECT_EQ(render(moved, hidden, s.state), "\x1b[?25l");
    EXPECT_EQ(render(hidden, moved, s.state), "\x1b[?25h");
}

TEST(Render, ScrollUsesTheTerminalsOwnScrollInTheBlankRowsColour) {
    Frame prev = blank_frame();
    for (int r = 1; r <= kRows; ++r)
        put_text(prev, r, 1, "Rivi " + std::to_string(r) + " on jo kirjoitettu ruudulle.",
                 {2, 0, false});
    prev.cursor_row = 25;
    prev.cursor_column = 1;
    Shown s = show(prev);
    TerminalState fresh;
    const std::size_t repaint = render_full(prev, fresh).size();

    Frame next = prev;
    scroll(next, 1, {7, 0, false});
    put_text(next, 25, 1, "KOMENTO [A,B,X] "_cp437, {7, 0, false});
    next.cursor_visible = true;
    next.cursor_column = 17;
    std::string bytes = render(prev, next, s.state);
    EXPECT_LT(bytes.size(), 60u) << bytes;
    EXPECT_LT(bytes.size() * 20, repaint);
    EXPECT_NE(bytes.find("\x1b[S"), std::string::npos) << bytes;
    s.term.feed(bytes);
    expect_shows(s.term, next, s.state, "one row");

    // Blank rows in blue: the scroll is sent with a blue background, so they need no writing.
    Frame blue = next;
    scroll(blue, 3, {14, 1, false});
    bytes = render(next, blue, s.state);
    EXPECT_EQ(bytes, "\x1b[93;44m\x1b[3S");  // the cursor stays where it was
    s.term.feed(bytes);
    expect_shows(s.term, blue, s.state, "blue rows");

    // 25 rows or more: nothing is left to move, the picture is painted.
    Frame gone = blue;
    scroll(gone, 30, {7, 0, false});
    put_text(gone, 10, 1, "uusi"_cp437, {3, 0, false});
    bytes = render(blue, gone, s.state);
    EXPECT_FALSE(has_scroll(bytes)) << bytes;
    s.term.feed(bytes);
    expect_shows(s.term, gone, s.state, "30 rows");
}

TEST(Render, BlanksDifferingOnlyInForegroundAreNotRewritten) {
    Frame prev = blank_frame({7, 0, false});
    Frame next = blank_frame({13, 0, true});  // cleared after set_color(29, 0)
    Shown s = show(prev);
    EXPECT_EQ(render(prev, next, s.state), "");
    Frame grey = blank_frame({13, 7, false});
    const std::string bytes = render(next, grey, s.state);
    s.term.feed(bytes);
    expect_shows(s.term, grey, s.state, "grey background");
}

// A random picture in the ways the game makes them: runs of text in a few colours, some
// control-range and high bytes, blanks of other foregrounds, scrolls and clears.
class FrameMaker {
  public:
    explicit FrameMaker(unsigned seed) : rng_(seed) {}

    Frame first() {
        Frame f = blank_frame(colour());
        for (int k = 0; k < 30; ++k) text(f);
        cursor(f);
        return f;
    }

    Frame next(const Frame& prev) {
        Frame f = prev;
        const unsigned kind = rng_() % 10;
        if (kind < 3) {
            scroll(f, 1 + static_cast<int>(rng_() % (kind == 0 ? 30 : 3)), colour());
        } else if (kind == 3) {
            const Colour c = colour();
            for (Row& row : f.cells) row.fill(Cell{' ', c});
        }
        const int runs = static_cast<int>(rng_() % 12);
        for (int k = 0; k < runs; ++k) text(f);
        if (rng_() % 4 == 0) {  // a single cell, as an echo or an erase
            const int r = static_cast<int>(rng_() % kRows), c = static_cast<int>(rng_() % kColumns);
            f.cells[r][c] =
                Cell{static_cast<std::uint8_t>(rng_() % 3 == 0 ? ' ' : rng_() % 256), colour()};
        }
        if (rng_() % 3) cursor(f);
        return f;
    }

  private:
    Colour colour() {
        static constexpr Colour kPalette[] = {
            {7, 0, false},  {2, 0, false}, {3, 0, false}, {14, 0, false}, {4, 7, false},
            {13, 0, false}, {7, 1, false}, {12, 0, true}, {0, 0, false},  {15, 4, true}};
        if (rng_() % 4 == 0)
            return Colour{static_cast<std::uint8_t>(rng_() % 16),
                          static_cast<std::uint8_t>(rng_() % 8), rng_() % 5 == 0};
        return kPalette[rng_() % std::size(kPalette)];
    }

    void text(Frame& f) {
        const int r = static_cast<int>(rng_() % kRows);
        int c = static_cast<int>(rng_() % kColumns);
        const int length = 1 + static_cast<int>(rng_() % 30);
        const Colour col = colour();
        for (int k = 0; k < length && c < kColumns; ++k, ++c) {
            const unsigned pick = rng_() % 20;
            const std::uint8_t ch = pick == 0   ? static_cast<std::uint8_t>(rng_() % 32)
                                    : pick == 1 ? static_cast<std::uint8_t>(128 + rng_() % 128)
                                    : pick < 6  ? ' '
                                                : static_cast<std::uint8_t>('a' + rng_() % 26);
            f.cells[r][c] = Cell{ch, col};
        }
    }

    void cursor(Frame& f) {
        f.cursor_visible = rng_() % 2;
        if (rng_() % 2) {
            f.cursor_row = 1 + static_cast<int>(rng_() % kRows);
            f.cursor_column = 1 + static_cast<int>(rng_() % kColumns);
        }
    }

    std::mt19937 rng_;
};

TEST(Render, RandomFrameSequencesComeOutRight) {
    for (auto [w, h] : {std::pair{80, 25}, std::pair{100, 30}}) {
        for (unsigned seed = 1; seed <= 150; ++seed) {
            FrameMaker maker(seed);
            Frame prev = maker.first();
            Shown s = show(prev, w, h);
            for (int step = 0; step < 20 && !HasFailure(); ++step) {
                const Frame next = maker.next(prev);
                const std::string what = std::to_string(w) + "x" + std::to_string(h) + " seed " +
                                         std::to_string(seed) + " step " + std::to_string(step);
                const std::string bytes = render(prev, next, s.state);
                s.term.feed(bytes);
                expect_shows(s.term, next, s.state, what);
                expect_clear_outside(s.term, what);
                prev = next;
            }
        }
    }
}

}  // namespace
}  // namespace terminal
