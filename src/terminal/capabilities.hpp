// What the picture may rely on in the terminal at hand: how colours are given, and whether
// erasing and scrolling blank in the current background. Learnt from the environment alone:
// the game needs no terminfo library, and the one description that would tell, terminfo's
// "bce" flag, is wrong for the case that matters (tmux's entries lack it, yet tmux erases in
// the current background) and often missing (containers) or borrowed (xterm-256color for
// every emulator). The multiplexer's own variables tell tmux from GNU screen, which both name
// themselves "screen".
#pragma once

#include <optional>
#include <string_view>

namespace terminal {

enum class ColourMode {
    mono,       // no colour: reverse video for a coloured background, bold for the bright
                // colours and red, the colours that carry meaning (SGR 7 and 1)
    ansi16,     // SGR 30-37, 90-97, 40-47: the terminal's own palette
    ansi256,    // SGR 38;5 and 48;5: the nearest entries of the 6x6x6 cube and grey ramp
    truecolor,  // SGR 38;2 and 48;2: the VGA palette's exact RGB values
};

// The mode a name stands for, as --colors and COLORTERM give it: "mono", "16", "256",
// "truecolor" or "24bit".
std::optional<ColourMode> colour_mode_named(std::string_view name);

struct Capabilities {
    ColourMode colours = ColourMode::ansi16;
    // Erase and scroll fill with the current background colour (terminfo's bce), so blank
    // areas can be made with erase sequences; where they fill with the default colour,
    // blanks are written instead.
    bool erases_in_colour = true;
    // The cursor shape (DECSCUSR) may be set and the keyboard protocol asked for. The Linux
    // console has neither, and a dumb terminal nothing at all.
    bool cursor_shape_and_keyboard_query = true;
    // REP (CSI n b) repeats the glyph just written, so that a rule of 58 dashes takes 6 bytes.
    // A terminal without it would show one dash: used only where known, off by default.
    bool repeats = false;
};

// The variables that tell: TERM, COLORTERM, TMUX (set inside tmux), STY (inside GNU screen) and
// NO_COLOR (no-color.org: set and not empty, no colour); VTE_VERSION, which terminals built on
// VTE set whatever TERM they give.
struct Environment {
    std::optional<std::string_view> term = {}, colorterm = {}, tmux = {}, sty = {}, no_color = {},
                                    vte_version = {};
};

// Colours: `forced` (--colors) when given; else mono where NO_COLOR is set and not empty; else
// 16 on the Linux console (TERM=linux), whose own palette is the VGA one; else truecolor where
// COLORTERM is "truecolor" or "24bit"; else 16.
//
// Erasing in colour: every terminal of today does it (xterm, VTE, konsole, kitty, Alacritty,
// foot, WezTerm, iTerm2, Terminal.app, Windows Terminal, PuTTY, mintty, st, rxvt, the Linux
// console, tmux), so it is assumed, except:
//   TERM screen*   GNU screen, which erases in the default colour unless "defbce on", which
//                  its users announce with TERM screen-bce or screen-256color-bce; but tmux
//                  (TMUX set, STY not) also calls itself screen and erases in colour
//   TERM vt[0-9]*, ansi*, sun*, mach*, pcansi*, cygwin*: descriptions without bce
//   mono           reverse video is no background colour: an erase fills with the default
//
// Where erases fill with the default colour, the game's black is still drawn as black (SGR 40
// or its 256-colour and direct forms), never as the default background: that is the theme's,
// white on a light one, and nothing in the environment tells which.
//
// REP: on xterm (TERM xterm*, whose terminfo entries have "rep") and in tmux (TMUX set, STY
// not), where it was tried: tmux repeats only an ASCII glyph and only right after it was
// written, clamped at the right margin, and so the renderer uses it. Not where a TERM of xterm*
// is borrowed by a terminal not known to take it: kitty (xterm-kitty) and VTE (VTE_VERSION
// set); not in GNU screen nor on the Linux console (console_codes(4) has no REP).
//
// The cursor shape and the keyboard query: everywhere but TERM linux* and dumb.
Capabilities detect_capabilities(const Environment& env, std::optional<ColourMode> forced);

}  // namespace terminal
