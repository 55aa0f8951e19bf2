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
//   CSI 0 m        SGR      all colours and attributes off                ECMA-48 8.3.117
//   CSI n ; m H    CUP      cursor to row n, column m                     ECMA-48 8.3.21
//   CSI 2 J        ED       erase the whole screen (the size notice)      ECMA-48 8.3.39
//   LF             LF       next line; on the last row pushes the old     ECMA-48 8.3.74
//                           screen into the scrollback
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

inline std::string cursor_position(int row, int column) {
    return std::string(kCsi) + std::to_string(row) + ';' + std::to_string(column) + 'H';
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

namespace detail {
struct Bytes {
    std::array<char, 128> data{};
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

// What a crash handler writes, which cannot build strings: every mode undone, the cursor on
// the bottom row and a new line, so that the shell's report of the crash does not land on the
// picture.
constexpr Bytes crash_reset() {
    Bytes b;
    for (auto mode = kModes.rbegin(); mode != kModes.rend(); ++mode) b.append(mode->reset);
    b.append("\x1b[25;1H\n");
    return b;
}

inline constexpr Bytes kModesSet = modes_set();
inline constexpr Bytes kCrashReset = crash_reset();
}  // namespace detail

// All the output modes at once, as sent again before every full repaint: a resize resets the
// scroll region on many terminals, and a shell that had the terminal meanwhile may have changed
// the others.
inline constexpr std::string_view kModesSet = detail::kModesSet.view();
inline constexpr std::string_view kCrashReset = detail::kCrashReset.view();

}  // namespace terminal
