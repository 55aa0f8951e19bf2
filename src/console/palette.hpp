// The VGA's default text-mode palette: what the game's 16 colours look like on the console it
// was made for. The 6-bit levels 0, 21, 42 and 63 of the VGA's registers are 0x00, 0x55, 0xAA
// and 0xFF here. The terminal sends these values where it may send RGB; the page draws with
// them, the web build writing the table below into the site's palette.js
// (src/web/palette_js.cmake), and so does the README's picture (doc/make_picture.py).
#pragma once

#include <array>

namespace console {

struct Rgb {
    int r, g, b;
};

inline constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00},  // black
    {0x00, 0x00, 0xAA},  // blue
    {0x00, 0xAA, 0x00},  // green
    {0x00, 0xAA, 0xAA},  // cyan
    {0xAA, 0x00, 0x00},  // red
    {0xAA, 0x00, 0xAA},  // magenta
    {0xAA, 0x55, 0x00},  // brown
    {0xAA, 0xAA, 0xAA},  // light grey
    {0x55, 0x55, 0x55},  // dark grey
    {0x55, 0x55, 0xFF},  // light blue
    {0x55, 0xFF, 0x55},  // light green
    {0x55, 0xFF, 0xFF},  // light cyan
    {0xFF, 0x55, 0x55},  // light red
    {0xFF, 0x55, 0xFF},  // light magenta
    {0xFF, 0xFF, 0x55},  // yellow
    {0xFF, 0xFF, 0xFF},  // white
}};

}  // namespace console
