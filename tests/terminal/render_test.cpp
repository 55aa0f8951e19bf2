// The renderer against a small terminal emulator (emulator.hpp) that knows only the sequences
// the renderer may send: whatever it writes must turn the picture on the terminal into the next
// frame, cheaply, on every kind of terminal the game must be exact on.
#include "terminal/render.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "engine/game_state.hpp"
#include "fixture.hpp"
#include "story/story.hpp"
#include "support/headless.hpp"
#include "terminal/emulator.hpp"
#include "terminal/sequences.hpp"
#include "walkthrough.hpp"

namespace terminal {
namespace {

using namespace console;
using testing::Emulator;
using testing::expect_clear_outside;
using testing::Quirks;

Target target_of(int width, int height, Capabilities capabilities = {},
                 LineFeedEffect line_feed = LineFeedEffect::unknown) {
    return Target{{width, height}, capabilities, os::Charset(), line_feed};
}

void expect_shows(const Emulator& term, const Frame& frame, const TerminalState& state,
                  const std::string& what, const Target& target = {}) {
    testing::expect_shows(term, frame, state, target, what);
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

// A terminal showing `frame` after render_full, the state that goes with it, and what the
// terminal is.
struct Shown {
    Emulator term;
    TerminalState state;
    Target target;

    // Renders the change from `previous` to `next`, feeds it to the terminal, returns it.
    std::string step(const Frame& previous, const Frame& next) {
        std::string bytes = render(previous, next, state, target);
        term.feed(bytes);
        return bytes;
    }
    void expect(const Frame& frame, const std::string& what) const {
        testing::expect_shows(term, frame, state, target, what);
    }
};
Shown show(const Frame& frame, Target target = {}, Quirks quirks = {}) {
    Shown s{Emulator(target.size.columns, target.size.rows, quirks), {}, std::move(target)};
    std::mt19937 rng(7);
    s.term.fill_garbage(rng);
    s.term.feed(render_full(frame, s.state, s.target));
    return s;
}

// Whether the bytes hold an SU or SD sequence, which the Linux console lacks.
bool has_scroll_sequence(std::string_view bytes) {
    for (std::size_t i = bytes.find("\x1b["); i != std::string_view::npos;
         i = bytes.find("\x1b[", i + 1)) {
        std::size_t j = i + 2;
        while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9') ++j;
        if (j < bytes.size() && (bytes[j] == 'S' || bytes[j] == 'T')) return true;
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
        for (auto [w, h] : {std::pair{80, 25}, std::pair{100, 30}, std::pair{81, 26},
                            std::pair{80, 24}, std::pair{90, 24}}) {
            for (const bool bce : {true, false}) {
                Shown s = show(f, target_of(w, h, {ColourMode::ansi16, bce}),
                               Quirks{.erases_in_colour = bce});
                const std::string what =
                    std::to_string(w) + "x" + std::to_string(h) + (bce ? "" : " without bce");
                s.expect(f, what);
                expect_clear_outside(s.term, picture_rows(s.target.size), what);
            }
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

// 256 colours: the nearest entries of the cube and the grey ramp, never the 16 a theme
// remaps; truecolor: the VGA palette's own values.
TEST(Render, ColoursInTheOtherModesAreTheNearestPaletteEntriesOrTheExactRgb) {
    struct Case {
        ColourMode mode;
        Colour colour;
        std::string_view sgr;  // from light grey on black, known
    } cases[] = {
        {ColourMode::ansi256, {6, 0, false}, "\x1b[38;5;130m"},  // brown: 175,95,0
        {ColourMode::ansi256, {8, 0, false}, "\x1b[38;5;240m"},  // dark grey: grey 88
        {ColourMode::ansi256, {14, 1, false}, "\x1b[38;5;227;48;5;19m"},
        {ColourMode::ansi256, {15, 0, true}, "\x1b[38;5;231;5m"},
        {ColourMode::truecolor, {6, 0, false}, "\x1b[38;2;170;85;0m"},
        {ColourMode::truecolor, {11, 0, false}, "\x1b[38;2;85;255;255m"},
        {ColourMode::truecolor, {7, 4, false}, "\x1b[48;2;170;0;0m"},
    };
    for (const Case& c : cases) {
        Frame prev = blank_frame();
        Frame next = prev;
        put_text(next, 1, 1, "x", c.colour);
        TerminalState state{true, {7, 0, false}, true, 1, 1, false};
        EXPECT_EQ(render(prev, next, state, target_of(80, 25, {c.mode, true})),
                  std::string(c.sgr) + "x")
            << c.sgr.substr(1);
    }
    // With nothing known, SGR 0 first and both colours, as in 16 colours.
    Frame prev = blank_frame();
    Frame next = prev;
    put_text(next, 1, 1, "y", {4, 7, false});
    TerminalState unknown{false, {}, true, 1, 1, false};
    EXPECT_EQ(render(prev, next, unknown, target_of(80, 25, {ColourMode::truecolor, true})),
              "\x1b[0;38;2;170;0;0;48;2;170;170;170my");
}

// Where the terminal takes REP, a run of one ASCII glyph is the glyph and one REP, which stops
// at the last cell that needs writing and never reaches past column 80; a glyph that is more
// than one byte on the way out, or a run too short to gain, is written out; a terminal not known
// to take REP gets the glyphs.
TEST(Render, RunsOfOneGlyphAreRepeatedWhereTheTerminalTakesRep) {
    const Colour grey{7, 0, false}, cyan{3, 0, false};
    const os::Charset latin1 = os::Charset::named("ISO-8859-1").value();
    struct Case {
        std::string_view what;
        int column;
        std::string text;
        bool repeats;
        os::Charset charset;
        std::string bytes;  // from (1, 1), light grey on black known
    } cases[] = {
        {"a rule of 58 dashes", 1, std::string(58, '-'), true, {}, "-\x1b[57b"},
        {"the same where REP is not known",
         1,
         std::string(58, '-'),
         false,
         {},
         std::string(58, '-')},
        {"to the last column", 11, std::string(70, '='), true, {}, "\x1b[10C=\x1b[69b"},
        {"five cost what REP does", 1, "xxxxx", true, {}, "xxxxx"},
        {"six gain", 1, "yyyyyy", true, {}, "y\x1b[5b"},
        {"a run inside a line of text", 1, "ab-----------cd", true, {}, "ab-\x1b[10bcd"},
        {"a box rule is three bytes of UTF-8",
         1,
         std::string(10, '\xC4'),
         true,
         {},
         [] {
             std::string s;
             for (int i = 0; i < 10; ++i) s += "\xE2\x94\x80";
             return s;
         }()},
        {"in Latin-1 a glyph beyond ASCII is still not repeated", 1, std::string(10, '\x84'), true,
         latin1, std::string(10, '\xE4')},
    };
    for (const Case& c : cases) {
        Frame prev = blank_frame();
        Frame next = prev;
        put_text(next, 1, c.column, c.text, grey);
        TerminalState state{true, grey, true, 1, 1, false};
        Target target = target_of(80, 25, {.repeats = c.repeats});
        target.charset = c.charset;
        EXPECT_EQ(render(prev, next, state, target), c.bytes) << c.what;
    }
    // Only the cells that need it: an unchanged end of the run is not written again, and a run
    // in another colour is another glyph.
    Frame prev = blank_frame();
    put_text(prev, 1, 31, std::string(30, '-'), grey);
    Frame next = prev;
    put_text(next, 1, 1, std::string(40, '-'), grey);
    put_text(next, 1, 41, std::string(20, '-'), cyan);
    TerminalState state{true, grey, true, 1, 1, false};
    EXPECT_EQ(render(prev, next, state, target_of(80, 25, {.repeats = true})),
              "-\x1b[29b\x1b[10C\x1b[36m-\x1b[19b");
}

// Without colour, a colour is sent only as the attributes that stand for it, and only when they
// change: reverse video for a coloured background, bold for the bright colours and red.
TEST(Render, MonoSendsAttributesAndNoColour) {
    const Target mono = target_of(80, 25, {ColourMode::mono, false});
    struct Case {
        Colour from, to;
        std::string_view sgr;  // before the glyph
    } cases[] = {
        {{7, 0, false}, {4, 7, false}, "\x1b[0;1;7m"},  // the banner's red on grey
        {{7, 0, false}, {14, 0, false}, "\x1b[0;1m"},   // a yellow header
        {{7, 0, false}, {12, 0, true}, "\x1b[0;1;5m"},  // light red, blinking
        {{14, 0, false}, {7, 0, false}, "\x1b[0m"},     // back to plain
        {{7, 0, false}, {2, 0, false}, ""},             // green options: as plain text
        {{3, 0, false}, {7, 0, false}, ""},             // from cyan: nothing changes
        {{12, 0, false}, {15, 0, false}, ""},           // bright to bright
    };
    for (const Case& c : cases) {
        Frame prev = blank_frame();
        Frame next = prev;
        put_text(next, 1, 1, "x", c.to);
        TerminalState state{true, c.from, true, 1, 1, false};
        EXPECT_EQ(render(prev, next, state, mono), std::string(c.sgr) + "x") << c.sgr.substr(1);
    }
    // Nothing known: the attributes after SGR 0, no colour number.
    Frame prev = blank_frame();
    Frame next = prev;
    put_text(next, 1, 1, "y", {2, 0, false});
    TerminalState unknown{false, {}, true, 1, 1, false};
    EXPECT_EQ(render(prev, next, unknown, mono), "\x1b[0my");
}

// A cleared screen is one erase where the terminal erases in the current background, blanks
// written where it does not; so is the screen painted at start on a terminal of exactly the
// picture's size.
TEST(Render, ClearsAreEraseSequencesOnlyWhereTheTerminalErasesInColour) {
    Frame prev = blank_frame();
    for (int r = 1; r <= kRows; ++r)
        put_text(prev, r, 1, "Rivi " + std::to_string(r) + ", tekstia ruudun leveydelta.",
                 {2, 0, false});
    Frame next = blank_frame({13, 0, false});  // clear_screen, then a title
    put_text(next, 10, 30, "Harkimus"_cp437, {10, 0, false});
    for (const bool bce : {true, false}) {
        const std::string what = bce ? "bce" : "no bce";
        Shown s = show(prev, target_of(80, 25, {ColourMode::ansi16, bce}),
                       Quirks{.scroll_sequences = false, .erases_in_colour = bce});
        const std::string bytes = s.step(prev, next);
        s.expect(next, what);
        EXPECT_EQ(bytes.find("\x1b[2J") != std::string::npos, bce) << what << ": " << bytes;
        if (bce) {
            EXPECT_LT(bytes.size(), 32u) << bytes;
        }
        TerminalState fresh;
        const std::string full = render_full(next, fresh, s.target);
        if (bce) {
            EXPECT_LT(full.size(), 48u) << full;
        }
    }
}

// A run of blanks at the end of a line is EL on a terminal 80 columns wide; inside a line, or
// on a wider terminal where EL would reach past the picture, ECH.
TEST(Render, RunsOfBlanksAreErasedWithOneSequence) {
    Frame prev = blank_frame();
    put_text(prev, 5, 1, std::string(80, 'x'), {2, 0, false});
    struct Case {
        int width;
        int from, to;  // the columns blanked on row 5
        std::string_view erase;
    } cases[] = {
        {80, 21, 80, "\x1b[K"},
        {100, 21, 80, "\x1b[60X"},
        {80, 21, 60, "\x1b[40X"},
    };
    for (const Case& c : cases) {
        Frame next = prev;
        for (int k = c.from; k <= c.to; ++k) next.cells[4][k - 1] = Cell{' ', {7, 0, false}};
        const std::string what = std::to_string(c.width) + " wide, " + std::to_string(c.from) +
                                 "-" + std::to_string(c.to);
        Shown s = show(prev, target_of(c.width, 25));
        const std::string bytes = s.step(prev, next);
        EXPECT_NE(bytes.find(c.erase), std::string::npos) << what << ": " << bytes;
        EXPECT_LT(bytes.size(), 20u) << what << ": " << bytes;
        s.expect(next, what);
        expect_clear_outside(s.term, kRows, what);
    }
}

// On 24 rows the picture shows rows 1-24 until text reaches row 25, then rows 2-25: the move
// down is one line feed, as a scroll is, and a clear brings rows 1-24 back.
TEST(Render, OnTwentyFourRowsTheViewFollowsTheTextDown) {
    Frame f = blank_frame();
    put_text(f, 1, 1, "Ensimmainen rivi"_cp437, {3, 0, false});
    for (int r = 2; r <= 24; ++r) put_text(f, r, 1, "Rivi " + std::to_string(r), {2, 0, false});
    f.cursor_row = 24;
    f.cursor_column = 8;
    Shown s = show(f, target_of(80, 24), Quirks{.scroll_sequences = false});
    s.expect(f, "rows 1-24");
    EXPECT_EQ(s.term.text(1), "Ensimmainen rivi");

    Frame down = f;  // print_newline from row 24, then a prompt on row 25
    put_text(down, 25, 1, "KOMENTO [A,X]? "_cp437, {7, 0, false});
    down.cursor_row = 25;
    down.cursor_column = 16;
    down.cursor_visible = true;
    std::string bytes = s.step(f, down);
    s.expect(down, "rows 2-25");
    EXPECT_EQ(s.term.text(1), "Rivi 2");
    EXPECT_EQ(s.term.text(24), "KOMENTO [A,X]?");
    EXPECT_EQ(s.term.row(), 24);
    EXPECT_LT(bytes.size(), 40u) << bytes;

    Frame scrolled = down;  // Enter: the screen scrolls, the view stays on rows 2-25
    scrolled.cursor_visible = false;
    scroll(scrolled, 1, {7, 0, false});
    scrolled.cursor_column = 1;
    bytes = s.step(down, scrolled);
    s.expect(scrolled, "scrolled");
    EXPECT_EQ(s.term.text(23), "KOMENTO [A,X]?");
    EXPECT_LT(bytes.size(), 12u) << bytes;

    Frame cleared = blank_frame();  // clear_screen: the cursor at (1, 1), rows 1-24
    put_text(cleared, 1, 1, "Piha"_cp437, {14, 0, false});
    s.step(scrolled, cleared);
    s.expect(cleared, "cleared");
    EXPECT_EQ(s.term.text(1), "Piha");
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
    using enum LineFeedEffect;
    struct Case {
        int row, column;
        std::string_view bytes;  // from (5, 30)
        LineFeedEffect line_feed = unknown;
    } cases[] = {
        {5, 1, "\r"},
        {5, 40, "\x1b[10C"},
        {5, 29, "\b"},
        {5, 31, "\x1b[C"},
        {5, 2, "\r\x1b[C"},
        {1, 1, "\x1b[H"},
        {7, 12, "\x1b[7;12H"},
        // Down a row or two, line feeds: after a CR unless ONLCR is known to be on or off.
        {6, 1, "\r\n"},
        {6, 1, "\n", returns},
        {6, 30, "\n", stays},
        {7, 1, "\x1b[7H", returns},  // as short as two line feeds on the line
        {7, 30, "\n\n", stays},
        {7, 31, "\n\n\x1b[C", stays},
        {6, 40, "\x1b[6;40H", returns},
        {9, 1, "\x1b[9H", returns},  // four line feeds are eight bytes on the line
    };
    for (const Case& c : cases) {
        Frame next = prev;
        put_text(next, c.row, c.column, "#", {7, 0, false});
        TerminalState state{true, {7, 0, false}, true, 5, 30, false};
        Target target;
        target.line_feed = c.line_feed;
        EXPECT_EQ(render(prev, next, state, target), std::string(c.bytes) + "#")
            << c.row << "," << c.column;
    }
    // After column 80 the position is not trusted: the next row is reached with CUP.
    Frame next = prev;
    put_text(next, 3, 80, "#", {7, 0, false});
    put_text(next, 4, 1, "#", {7, 0, false});
    TerminalState state{true, {7, 0, false}, true, 3, 80, false};
    EXPECT_EQ(render(prev, next, state), "#\x1b[4H#");
}

TEST(Render, VisibleCursorIsHiddenWhileDrawingElsewhereOnlyWhereItCouldBeSeenMoving) {
    Frame prev = blank_frame();
    prev.cursor_visible = true;
    prev.cursor_row = 20;
    prev.cursor_column = 5;
    Shown s = show(prev);

    // A frame that reaches the terminal in one read is shown at once: the cursor is not hidden.
    Frame next = prev;
    put_text(next, 3, 10, "kauempana"_cp437, {10, 0, false});
    std::string bytes = render(prev, next, s.state);
    EXPECT_EQ(bytes.find("\x1b[?25"), std::string::npos) << bytes;
    s.term.feed(bytes);
    expect_shows(s.term, next, s.state, "drawn elsewhere");

    // A bigger one, which the terminal may show in parts, is drawn with the cursor hidden.
    Frame big = next;
    for (int r = 1; r <= 19; ++r)
        for (int c = 1; c <= kColumns; ++c)
            big.cells[r - 1][c - 1] = Cell{static_cast<std::uint8_t>('a' + (r * c) % 26),
                                           Colour{static_cast<std::uint8_t>(1 + c % 15), 0, false}};
    bytes = render(next, big, s.state);
    EXPECT_GT(bytes.size(), kShownAtOnce);
    EXPECT_TRUE(bytes.starts_with("\x1b[?25l")) << bytes.substr(0, 20);
    EXPECT_TRUE(bytes.ends_with("\x1b[?25h")) << bytes.substr(bytes.size() - 20);
    s.term.feed(bytes);
    expect_shows(s.term, big, s.state, "drawn elsewhere, big");

    // A cursor that only moves is moved shown; one that goes away is hidden, and comes back.
    Frame moved = big;
    moved.cursor_row = 21;
    moved.cursor_column = 1;
    EXPECT_EQ(render(big, moved, s.state), "\r\n");
    Frame hidden = moved;
    hidden.cursor_visible = false;
    EXPECT_EQ(render(moved, hidden, s.state), "\x1b[?25l");
    EXPECT_EQ(render(hidden, moved, s.state), "\x1b[?25h");
}

// Whether the cursor is hidden is decided by the size of the drawing, to the byte: for
// drawings of every size around the limit, painted in place or after a scroll (whose line feeds
// move the cursor too, though the row after them is written without a move).
TEST(Render, VisibleCursorIsHiddenExactlyWhenTheDrawingIsTooBigForOneRead) {
    struct Way {
        const char* name;
        Target target;
        int cells;  // how many the drawing has
        // The frame with the first n cells of the drawing changed.
        std::function<Frame(const Frame&, int)> draw;
    };
    // A colour of its own for each cell, so that every cell costs a colour change.
    const auto colour_of = [](int n) {
        return Colour{static_cast<std::uint8_t>(1 + n % 15), static_cast<std::uint8_t>(n % 8),
                      false};
    };
    Frame prompt = blank_frame();
    for (int r = 1; r <= kRows; ++r) put_text(prompt, r, 1, "rivi"_cp437, {7, 0, false});
    prompt.cursor_visible = true;
    prompt.cursor_row = 25;
    prompt.cursor_column = 17;
    const std::vector<Way> ways = {
        {"painted in place",
         {},
         19 * kColumns,
         [&](const Frame& f, int n) {
             Frame next = f;
             for (int k = 0; k < n; ++k)
                 next.cells[k / kColumns][k % kColumns] = Cell{'#', colour_of(k)};
             return next;
         }},
        {"a row scrolled in", target_of(80, 25, {ColourMode::truecolor, true}), kColumns,
         [&](const Frame& f, int n) {
             Frame next = f;
             scroll(next, 1, {7, 0, false});
             for (int k = 0; k < n; ++k) next.cells[kRows - 1][k] = Cell{'#', colour_of(k)};
             next.cursor_column = 1;
             return next;
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const Shown start = show(prompt, way.target);
        bool seen_hidden = false, seen_shown = false;
        for (int n = 1; n <= way.cells; ++n) {
            const Frame next = way.draw(prompt, n);
            TerminalState state = start.state;
            std::string bytes = render(prompt, next, state, way.target);
            const bool hidden = bytes.starts_with(kHideCursor);
            if (hidden) {
                ASSERT_TRUE(bytes.ends_with(kShowCursor)) << n;
                bytes = bytes.substr(kHideCursor.size(),
                                     bytes.size() - kHideCursor.size() - kShowCursor.size());
            }
            ASSERT_EQ(hidden, bytes.size() > kShownAtOnce) << n << " cells, " << bytes.size();
            (hidden ? seen_hidden : seen_shown) = true;
        }
        EXPECT_TRUE(seen_hidden && seen_shown);
    }
}

// The Linux console has no SU: a scroll is line feeds on the last row of the scroll region,
// which every VT100-class terminal has, with a CR first so that ONLCR makes no difference.
TEST(Render, ScrollIsLineFeedsOnTheRegionsLastRowInTheBlankRowsColour) {
    Frame prev = blank_frame();
    for (int r = 1; r <= kRows; ++r)
        put_text(prev, r, 1, "Rivi " + std::to_string(r) + " on jo kirjoitettu ruudulle.",
                 {2, 0, false});
    prev.cursor_row = 25;
    prev.cursor_column = 1;
    for (const bool returns : {true, false}) {
        const Quirks linux_console{.scroll_sequences = false, .newline_returns = returns};
        const std::string what = returns ? "with ONLCR" : "without ONLCR";
        Shown s = show(prev, {}, linux_console);
        TerminalState fresh;
        const std::size_t repaint = render_full(prev, fresh).size();

        Frame next = prev;
        scroll(next, 1, {7, 0, false});
        put_text(next, 25, 1, "KOMENTO [A,B,X] "_cp437, {7, 0, false});
        next.cursor_visible = true;
        next.cursor_column = 17;
        std::string bytes = s.step(prev, next);
        EXPECT_LT(bytes.size(), 60u) << bytes;
        EXPECT_LT(bytes.size() * 20, repaint);
        EXPECT_NE(bytes.find('\n'), std::string::npos) << bytes;
        EXPECT_FALSE(has_scroll_sequence(bytes)) << bytes;
        s.expect(next, what + ", one row");

        // Blank rows in blue: the line feeds go out with a blue background, so the rows they
        // bring in need no writing; the cursor goes back behind the prompt.
        Frame blue = next;
        scroll(blue, 3, {14, 1, false});
        bytes = s.step(next, blue);
        EXPECT_EQ(bytes, "\x1b[93;44m\r\n\n\n\x1b[16C");
        s.expect(blue, what + ", blue rows");

        // 25 rows or more: nothing is left to move, the picture is painted.
        Frame gone = blue;
        scroll(gone, 30, {7, 0, false});
        put_text(gone, 10, 1, "uusi"_cp437, {3, 0, false});
        bytes = s.step(blue, gone);
        EXPECT_EQ(bytes.find('\n'), std::string::npos) << bytes;
        s.expect(gone, what + ", 30 rows");
    }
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
        if (rng_() % 4 == 0) {  // a run of one glyph, as a rule, often to the end of the row
            const std::uint8_t ch = "-= x\xC4"[rng_() % 5];
            const int end = rng_() % 2 ? kColumns : std::min(kColumns, c + 3 + length);
            for (; c < end; ++c) f.cells[r][c] = Cell{ch, col};
            return;
        }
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

// The terminals the game must be exact on, each as the renderer is told of it and as the
// emulator behaves.
struct Kind {
    const char* name;
    Target target;
    Quirks quirks;
};

std::vector<Kind> every_kind() {
    const os::Charset latin1 = os::Charset::named("ISO-8859-1").value();
    return {
        {"xterm 80x25", target_of(80, 25, {}, LineFeedEffect::returns), {}},
        {"Linux console", target_of(80, 25), {.scroll_sequences = false}},
        {"ONLCR unknown, off",
         target_of(80, 25),
         {.scroll_sequences = false, .newline_returns = false}},
        {"ONLCR off",
         target_of(80, 25, {}, LineFeedEffect::stays),
         {.scroll_sequences = false, .newline_returns = false}},
        {"100x30", target_of(100, 30), {.scroll_sequences = false}},
        {"80x24", target_of(80, 24), {.scroll_sequences = false}},
        {"90x24", target_of(90, 24), {.scroll_sequences = false}},
        {"GNU screen",
         target_of(80, 25, {ColourMode::ansi16, false}),
         {.scroll_sequences = false, .erases_in_colour = false}},
        {"GNU screen 100x30",
         target_of(100, 30, {ColourMode::ansi16, false}),
         {.scroll_sequences = false, .erases_in_colour = false}},
        {"256 colours", target_of(80, 25, {ColourMode::ansi256, true}), {}},
        {"truecolor", target_of(80, 25, {ColourMode::truecolor, true}), {}},
        {"mono", target_of(80, 25, {ColourMode::mono, false}), {.erases_in_colour = false}},
        {"Latin-1", Target{{80, 25}, {}, latin1}, {.utf8 = false}},
        {"xterm with REP",
         target_of(80, 25, {.repeats = true}, LineFeedEffect::returns),
         {.repeats = true}},
        {"90x24 with REP",
         target_of(90, 24, {.repeats = true}),
         {.scroll_sequences = false, .repeats = true}},
        {"Latin-1 with REP",
         Target{{80, 25}, {.repeats = true}, latin1},
         {.utf8 = false, .repeats = true}},
    };
}

TEST(Render, RandomFrameSequencesComeOutRightOnEveryKindOfTerminal) {
    for (const Kind& kind : every_kind()) {
        for (unsigned seed = 1; seed <= 100 && !HasFailure(); ++seed) {
            FrameMaker maker(seed);
            Frame prev = maker.first();
            Shown s = show(prev, kind.target, kind.quirks);
            for (int step = 0; step < 20 && !HasFailure(); ++step) {
                const Frame next = maker.next(prev);
                const std::string what = std::string(kind.name) + " seed " + std::to_string(seed) +
                                         " step " + std::to_string(step);
                s.step(prev, next);
                s.expect(next, what);
                expect_clear_outside(s.term, picture_rows(kind.target.size), what);
                prev = next;
            }
        }
    }
}

// A display that renders every frame of a game to an emulator and checks that it shows it.
class EmulatedDisplay final : public Display {
  public:
    EmulatedDisplay(const Kind& kind)
        : kind_(kind), term_(kind.target.size.columns, kind.target.size.rows, kind.quirks) {
        std::mt19937 rng(11);
        term_.fill_garbage(rng);
    }

    void present(const Frame& frame) override {
        if (::testing::Test::HasFailure()) return;
        const std::string bytes = frames_ == 0 ? render_full(frame, state_, kind_.target)
                                               : render(shown_, frame, state_, kind_.target);
        term_.feed(bytes);
        testing::expect_shows(term_, frame, state_, kind_.target,
                              std::string(kind_.name) + " frame " + std::to_string(frames_));
        expect_clear_outside(term_, picture_rows(kind_.target.size), kind_.name);
        shown_ = frame;
        ++frames_;
    }
    const Emulator& term() const { return term_; }
    int frames() const { return frames_; }

  private:
    const Kind& kind_;
    Emulator term_;
    TerminalState state_;
    Frame shown_{};
    int frames_ = 0;
};

// A whole game, from the title to the signpost, typed ahead with some editing, a command that
// matches nothing, Finnish letters and a name that wraps past column 80: every frame must
// come out exactly on every kind of terminal, the Linux console (no SU or SD) and 80x24 among
// them, and the last picture is the signpost's.
TEST(RenderPlaythrough, EveryFrameOfAWholeGameComesOutExactly) {
    const std::string name =
        "Agentti \xc3\x84\xc3\xa4ripaaski, jonka nimi on niin pitk\xc3\xa4 ett\xc3\xa4 se "
        "jatkuu ruudun reunan yli seuraavalle riville";
    const std::string script =
        "xy"
        "h\xc3\xb6p\xc3\xb6\x7f\x7f\x1b"
        "Z\r" +
        walkthrough::keys_to("hotel_registration") + name + "\r" +
        walkthrough::keys("hotel_room", "signpost") + "A\r";
    for (const Kind& kind : every_kind()) {
        EmulatedDisplay display(kind);
        Keyboard keyboard;
        headless::VirtualEvents events;
        Console console(keyboard, events, display);
        engine::GameState state;
        engine::init_game_state(state);
        headless::type(keyboard, script);
        bool ended = false;
        try {
            story::play(console, state);
        } catch (const ProgramEnd&) {
            ended = !keyboard.closed();
        }
        EXPECT_TRUE(ended) << kind.name << ": the game did not reach the signpost's end";
        EXPECT_GT(display.frames(), 500) << kind.name;
        if (HasFailure()) return;
        const int rows = picture_rows(kind.target.size);
        const std::string shown = headless::screen_text(console.screen().frame());
        if (kind.quirks.utf8) {
            EXPECT_EQ(display.term().text(rows), fixture::nth_line(shown, kRows)) << kind.name;
        }
    }
}

}  // namespace
}  // namespace terminal
