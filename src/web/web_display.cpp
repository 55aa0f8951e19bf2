/*
 * Packs each console frame into 16-bit text cells and hands the packed copy to the page.
 */
#include "web/web_display.hpp"

namespace web {

PackedFrame pack(const console::Frame& frame) {
    PackedFrame out;
    std::size_t i = 0;
    for (const console::Row& row : frame.cells) {
        for (const console::Cell& cell : row) {
            const console::Colour c = cell.colour;
            const unsigned attribute =
                (c.foreground & 0x0Fu) | (c.background & 0x07u) << 4 | (c.blink ? 0x80u : 0u);
            // Foreground 15 on background 1 with blink gives the attribute 0x9F, so a cell holding
            // 0x41 packs to 0x9F41.
            out.cells[i++] = static_cast<std::uint16_t>(cell.ch | attribute << 8);
        }
    }
    out.cursor_row = frame.cursor_row;
    out.cursor_column = frame.cursor_column;
    out.cursor_visible = frame.cursor_visible;
    return out;
}

void WebDisplay::present(const console::Frame& frame) {
    packed_ = pack(frame);
    page_.show(packed_);
}

}  // namespace web
