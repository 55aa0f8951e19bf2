// The escape sequences of the terminal session, each named once. The picture itself (glyphs,
// colours, cursor moves, scrolling) is made by render.cpp, which lists its own.
//
//   Bytes          Name     Effect                                        Standard
//   CSI ? 25 l     DECTCEM  hide the cursor                               DEC private mode 25
//   CSI ? 25 h     DECTCEM  show the cursor                               DEC private mode 25
//   CSI ? 2004 h   -        bracketed paste on: pastes come framed        xterm control sequences
//   CSI ? 2004 l   -        bracketed paste off                           xterm control sequences
//   CSI 1 ; 25 r   DECSTBM  scroll region rows 1-25 (homes the cursor)    DEC (VT100)
//   CSI r          DECSTBM  scroll region back to the whole screen        DEC (VT100)
//   CSI 3 SP q     DECSCUSR cursor shape: blinking underline, as the      DEC (VT520), xterm
//                           PC's text mode shows it while a line is read
//   CSI 0 SP q     DECSCUSR cursor shape: the terminal's own              DEC (VT520), xterm
//   CSI ? u        -        query the keyboard enhancement flags; the     kitty keyboard
//                           answer is CSI ? flags u                       protocol
//   CSI c          DA1      primary device attributes, asked after the    ECMA-48 8.3.24
//                           query: every terminal answers it, so an
//                           answer without a flags answer before it
//                           means no keyboard protocol; asked again
//                           behind the resets at the end, where its
//                           answer says the terminal has taken them
//   CSI > 25 u     -        push flags 1 + 8 + 16: every key as an        kitty keyboard
//                           escape code with its text, modifiers alone    protocol
//                           included (no event types: a held key
//                           repeats as presses, as on the PC)
//   CSI < u        -        pop them: the terminal's own flags again      kitty keyboard
//                                                                         protocol
//   CSI 0 m        SGR      all colours and attributes off                ECMA-48 8.3.117
//   CSI n ; m H    CUP      cursor to row n, column m (1 if left out)     ECMA-48 8.3.21
//   CSI 2 J        ED       erase the whole screen (the size notice)      ECMA-48 8.3.39
//   LF             LF       next line; on the last row pushes the old     ECMA-48 8.3.74
//                           screen into the scrollback (at the start,
//                           and below a picture that ends on it)
//
// CSI is the 7-bit Control Sequence Introducer ESC [ (ECMA-48 8.3.16).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace terminal {

inline constexpr std::string_view kCsi = "\x1b[";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kPasteOn = "\x1b[?2004h";
inline constexpr std::string_view kPasteOff = "\x1b[?2004l";
inline constexpr std::string_view kScrollRegion = "\x1b[1;25r";
inline constexpr std::string_view kScrollRegionReset = "\x1b[r";
inline constexpr std::string_view kSgrReset = "\x1b[0m";
inline constexpr std::string_view kEraseScreen = "\x1b[2J";
inline constexpr std::string_view kUnderlineCursor = "\x1b[3 q";
inline constexpr std::string_view kDefaultCursor = "\x1b[0 q";
inline constexpr std::string_view kKeyboardQuery = "\x1b[?u\x1b[c";
inline constexpr std::string_view kAttributesQuery = "\x1b[c";
inline constexpr std::string_view kPushKeyboardFlags = "\x1b[>25u";
inline constexpr std::string_view kPopKeyboardFlags = "\x1b[<u";

// CUP in its shortest form: a parameter of 1 is the default, left out.
inline std::string cursor_position(int row, int column) {
    std::string s(kCsi);
    if (row != 1 || column != 1) s += std::to_string(row);
    if (column != 1) s += ';' + std::to_string(column);
    s += 'H';
    return s;
}

// The cursor to the start of the line below row `row` of a terminal of `rows` rows, once the
// scroll region is the whole screen again: below the last row that is a line feed there, which
// scrolls the screen once. Row 0 is above the first: the line below it is row 1.
inline std::string start_of_line_below(int row, int rows) {
    if (row < rows) return cursor_position(row + 1, 1);
    return cursor_position(rows, 1) + '\n';
}

// An output mode of the game's: the bytes that set it and the bytes that undo it.
struct Mode {
    std::string_view set;
    std::string_view reset;
};

// Every output mode a run sets, in the order it sets them; they are undone in reverse. The
// scroll region's reset homes the cursor, so whatever places the cursor at the end comes after
// all of them. The renderer sets colours as it goes; the shell gets the plain ones back.
inline constexpr std::array kModes = {
    Mode{kHideCursor, kShowCursor},
    Mode{kPasteOn, kPasteOff},
    Mode{kScrollRegion, kScrollRegionReset},
    Mode{"", kSgrReset},
};

// The session's modes beyond those, each set only where the terminal has it, after all of the
// above and so undone before them: the cursor shape (not on the Linux console, whose own cursor
// is the PC's already and whose older kernels print the final byte of a sequence with an
// intermediate byte), then the keyboard flags (only where the terminal answered the query).
inline constexpr Mode kCursorShapeMode{kUnderlineCursor, kDefaultCursor};
inline constexpr Mode kKeyboardFlagsMode{kPushKeyboardFlags, kPopKeyboardFlags};

namespace detail {
struct Bytes {
    std::array<char, 64> data{};
    std::size_t size = 0;
    constexpr void append(std::string_view s) {
        for (char c : s) data[size++] = c;
    }
    constexpr std::string_view view() const { return {data.data(), size}; }
};

constexpr Bytes modes_set() {
    Bytes b;
    for (const Mode& mode : kModes) b.append(mode.set);
    return b;
}

inline constexpr Bytes kModesSet = modes_set();
}  // namespace detail

// All the output modes at once, as sent again before every full repaint: a resize resets the
// scroll region on many terminals, and a shell that had the terminal meanwhile may have changed
// the others.
inline constexpr std::string_view kModesSet = detail::kModesSet.view();

// What a crash handler writes, which cannot build strings, so it is built when the handler is
// armed: every mode the run has set undone newest first, then the cursor on the bottom row and
// a new line, so that the shell's report of the crash does not land on the picture.
inline std::string crash_reset(bool cursor_shape, bool keyboard_flags) {
    std::string b;
    if (keyboard_flags) b += kKeyboardFlagsMode.reset;
    if (cursor_shape) b += kCursorShapeMode.reset;
    for (auto mode = kModes.rbegin(); mode != kModes.rend(); ++mode) b += mode->reset;
    b += "\x1b[25;1H\n";
    return b;
}

}  // namespace terminal
