// Frames to terminal bytes. A pure function of the picture the terminal shows now, the one it
// should show, what is known of the terminal's colour and cursor, and what the terminal is
// (its size, charset and capabilities). The picture's own bytes (glyphs, colours, cursor
// moves, erasing, scrolling) are all made here; the session's modes are in sequences.hpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/screen.hpp"
#include "posix/charset.hpp"
#include "terminal/capabilities.hpp"
#include "terminal/viewport.hpp"

namespace terminal {

using console::Colour;
using console::Frame;

// What the renderer knows of the real terminal between calls.
struct TerminalState {
    bool colour_known = false;  // the terminal's current SGR is `colour`
    Colour colour{};
    bool cursor_known = false;  // the terminal cursor is at (row, column), 1-based
    int row = 1;
    int column = 1;
    bool cursor_visible = true;  // as last set with DECTCEM (the session hides it at start)
};

// What a line feed does on the way to the terminal: the tty's output processing with ONLCR
// makes it CR LF. Where that is not known, a CR goes first wherever the column matters.
enum class LineFeedEffect { unknown, returns, stays };

// The terminal drawn on. Its size must hold the picture (picture_rows() > 0); the rows shown
// on 24 rows follow first_shown_row(), so a frame is always drawn with the view it implies.
struct Target {
    TerminalSize size{};
    Capabilities capabilities{};
    os::Charset charset{};
    LineFeedEffect line_feed = LineFeedEffect::unknown;
};

// A frame of at most this many bytes, written in one write(), reaches the terminal in one read
// (a pty hands over 4 KB at a time) and is shown at once: the cursor need not be hidden while
// such a frame moves it. A bigger one may be shown in parts.
inline constexpr std::size_t kShownAtOnce = 2048;

// The bytes that turn a terminal showing `previous` into one showing `next`: only changed
// cells, colour changes only where needed, short cursor moves, erase sequences for runs of
// blanks where the terminal erases in colour, and the terminal's own scroll for whole-screen
// scrolls (told by next.scroll_count - previous.scroll_count, and by the view moving down on
// 24 rows): line feeds on the last row of the scroll region, which every VT100-class terminal
// has (the Linux console has no SU). Leaves the cursor shown at next's cursor when
// next.cursor_visible, hidden otherwise; a shown cursor is hidden meanwhile only when the
// drawing moves it (other than by writing glyphs: a move, a scroll's line feeds) and its bytes
// are more than kShownAtOnce. A blank (byte 0 or a space) shows only its background, so blanks
// that differ in foreground or blink alone count as unchanged.
std::string render(const Frame& previous, const Frame& next, TerminalState& state,
                   const Target& target = {});

// The bytes that paint `next` in full on a terminal of unknown contents (at start, after a
// resize or a suspend): the picture's rows, everything right of and below it erased in the
// terminal's default colours. On 24 rows it sets the scroll region to them.
std::string render_full(const Frame& next, TerminalState& state, const Target& target = {});

}  // namespace terminal
