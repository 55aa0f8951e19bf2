// The VGA text screen on a canvas: 80x25 cells of 9x16 pixels (720x400) in the 8x16 font, the
// VGA's 16-colour palette, blinking text and the underline cursor, timed by the VGA's 70 Hz
// frames. Cells come as the VGA's text memory holds them: the byte in the low half of each 16
// bits, the attribute in the high half (foreground, background << 4, blink << 7).
//
// Only what changes is drawn: a new frame's changed cells, and between frames the blink edges of
// blinking cells that show something and the cursor's, each on a timer set for that edge. With
// nothing blinking and no cursor, nothing runs. Where the system asks for reduced motion, nothing
// blinks: blinking text stays on and the cursor shows steadily.

export const COLUMNS = 80;
export const ROWS = 25;
export const CELL_WIDTH = 9;
export const CELL_HEIGHT = 16;
export const WIDTH = COLUMNS * CELL_WIDTH;
export const HEIGHT = ROWS * CELL_HEIGHT;

// The VGA's default palette, from the game's core (src/console/palette.hpp) when the site is built.
import {PALETTE} from './palette.js';
export {PALETTE};

// WCAG 2's relative luminance of an [r, g, b], and the contrast ratio of two.
function luminance(rgb) {
    const [r, g, b] = rgb.map((c) => {
        c /= 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

export function contrast(a, b) {
    const [x, y] = [luminance(a), luminance(b)].sort((m, n) => n - m);
    return (x + 0.05) / (y + 0.05);
}

// A foreground colour that stands out from its background by 4.5:1 at least: the colour
// itself, else its bright form (dark red gives light red), else that mixed towards white (or
// black, on a light background) until it does. Black text stays black: it is meant unseen.
export function readable(foreground, background) {
    const back = PALETTE[background];
    let colour = PALETTE[foreground];
    if (foreground === 0 || contrast(colour, back) >= 4.5) return colour;
    colour = PALETTE[foreground | 8];
    const toward = luminance(back) > 0.2 ? 0 : 255;
    for (let step = 0; contrast(colour, back) < 4.5 && step < 20; step++) {
        colour = colour.map((c) => Math.round(c + (toward - c) * 0.1));
    }
    return colour;
}

// Blinking text is on for 16 frames and off for 16; the cursor on for 8 and off for 8. It is
// drawn on scan lines 13 and 14 of its cell, in the cell's foreground colour.
export const FRAME_MS = 1000 / 70;
export const BLINK_FRAMES = 16;
export const CURSOR_FRAMES = 8;
const CURSOR_LINES = [13, 14];

// Bits of a drawn cell's state beside its 16 bits of byte and attribute.
const BLINKED_OFF = 1 << 16;
const CURSOR_ON = 1 << 17;

export class VgaScreen {
    // font: 4096 bytes, 16 rows of 8 pixels for each of the 256 bytes, leftmost pixel in the
    // most significant bit. now(): the time the blink runs on, in milliseconds.
    constructor(canvas, font, {now = () => performance.now()} = {}) {
        canvas.width = WIDTH;
        canvas.height = HEIGHT;
        this.context = canvas.getContext('2d', {alpha: false, desynchronized: true});
        this.image = this.context.createImageData(WIDTH, HEIGHT);
        this.pixels = new Uint32Array(this.image.data.buffer);
        this.font = font;
        this.now = now;
        // ImageData is RGBA in memory: as little-endian 32-bit words, ABGR.
        const word = ([r, g, b]) => (0xff000000 | b << 16 | g << 8 | r) >>> 0;
        this.colours = Uint32Array.from(PALETTE, word);
        // Each foreground on each background, as the VGA shows it and as more contrast does.
        this.exact = Uint32Array.from({length: 128}, (_, a) => this.colours[a & 15]);
        this.clearer = Uint32Array.from({length: 128}, (_, a) => word(readable(a & 15, a >> 4)));
        this.inks = this.exact;
        this.inked = new Uint8Array(256);
        for (let ch = 0; ch < 256; ch++) {
            for (let y = 0; y < CELL_HEIGHT; y++) this.inked[ch] |= font[ch * CELL_HEIGHT + y] !== 0;
        }
        this.cells = new Uint16Array(COLUMNS * ROWS);
        this.drawn = new Int32Array(COLUMNS * ROWS).fill(-1);
        this.cursor = {row: 1, column: 1, visible: false};
        this.frozenAt = null;
        this.steady = false;  // no blinking at all: text stays on, the cursor shows steadily
        this.timer = 0;
        this.pending = false;
        this.shown = false;
        this.ondraw = null;  // called after every draw with the time it drew for
    }

    // A new frame. It is drawn once the current task (the game's run to its next wait) is over,
    // so that a burst of frames is drawn once.
    show(cells, row, column, visible) {
        this.shown = true;
        this.cells.set(cells);
        this.cursor = {row, column, visible};
        if (this.pending) return;
        this.pending = true;
        queueMicrotask(() => {
            this.pending = false;
            this.draw();
        });
    }

    // Holds the blink and the cursor in their phase at `ms` (null: let them run again), so that
    // a test or a screenshot sees a known phase.
    freeze(ms) {
        this.frozenAt = ms;
        this.draw();
    }

    // For those who ask their system for more contrast: each colour that does not stand out from
    // its background by 4.5:1 gives way to a brighter one.
    setContrast(more) {
        this.inks = more ? this.clearer : this.exact;
        this.drawn.fill(-1);
        this.draw();
    }

    // For those who ask their system for less motion.
    setSteady(steady) {
        this.steady = steady;
        this.draw();
    }

    // Whether blinking text shows (on) and whether the cursor does, at `ms`.
    static phases(ms) {
        const frame = Math.floor(ms / FRAME_MS);
        return {
            frame,
            blinkOn: Math.floor(frame / BLINK_FRAMES) % 2 === 0,
            cursorOn: Math.floor(frame / CURSOR_FRAMES) % 2 === 0,
        };
    }

    draw() {
        // Until the first frame comes, the canvas shows what the page painted there (the
        // title's first frame, index.html): a setting changed before it draws nothing.
        if (!this.shown) return;
        clearTimeout(this.timer);
        this.timer = 0;
        const t = this.frozenAt ?? this.now();
        const {frame, blinkOn, cursorOn} = this.steady ? {frame: 0, blinkOn: true, cursorOn: true}
                                                       : VgaScreen.phases(t);
        const {row, column, visible} = this.cursor;
        const cursorAt = visible ? (row - 1) * COLUMNS + (column - 1) : -1;
        let blinking = false;
        let top = ROWS, bottom = -1, left = COLUMNS, right = -1;
        for (let i = 0; i < this.cells.length; i++) {
            const cell = this.cells[i];
            const attribute = cell >> 8;
            // Blinking changes a cell only where its glyph has ink in a colour of its own.
            const blinks = (attribute & 0x80) !== 0 && this.inked[cell & 0xff] &&
                           (attribute & 0x0f) !== ((attribute >> 4) & 0x07);
            blinking ||= blinks;
            const state = cell | (blinks && !blinkOn ? BLINKED_OFF : 0) |
                          (i === cursorAt && cursorOn ? CURSOR_ON : 0);
            if (state === this.drawn[i]) continue;
            this.paint(i, state);
            this.drawn[i] = state;
            const y = Math.floor(i / COLUMNS), x = i % COLUMNS;
            top = Math.min(top, y);
            bottom = Math.max(bottom, y);
            left = Math.min(left, x);
            right = Math.max(right, x);
        }
        if (bottom >= 0) {
            this.context.putImageData(this.image, 0, 0, left * CELL_WIDTH, top * CELL_HEIGHT,
                                      (right - left + 1) * CELL_WIDTH,
                                      (bottom - top + 1) * CELL_HEIGHT);
        }
        if (this.ondraw) this.ondraw(t);
        if (this.frozenAt !== null || this.steady || (!blinking && cursorAt < 0)) return;
        // The next edge that changes anything: the cursor's every 8 frames, the text's every 16.
        const period = cursorAt >= 0 ? CURSOR_FRAMES : BLINK_FRAMES;
        const edge = (Math.floor(frame / period) + 1) * period * FRAME_MS;
        this.timer = setTimeout(() => this.draw(), Math.max(0, edge - t) + 1);
    }

    paint(i, state) {
        const ch = state & 0xff;
        const attribute = (state >> 8) & 0xff;
        const foreground = this.inks[attribute & 0x7f];
        const background = this.colours[(attribute >> 4) & 0x07];
        const ink = state & BLINKED_OFF ? background : foreground;
        // The line-drawing bytes C0-DF repeat their eighth column in the ninth, so that their
        // lines join; every other glyph has a blank ninth column.
        const joins = ch >= 0xc0 && ch <= 0xdf;
        const x0 = (i % COLUMNS) * CELL_WIDTH;
        const y0 = Math.floor(i / COLUMNS) * CELL_HEIGHT;
        for (let y = 0; y < CELL_HEIGHT; y++) {
            const bits = this.font[ch * CELL_HEIGHT + y];
            const at = (y0 + y) * WIDTH + x0;
            for (let x = 0; x < 8; x++) this.pixels[at + x] = bits & (0x80 >> x) ? ink : background;
            this.pixels[at + 8] = joins && bits & 1 ? ink : background;
        }
        if (state & CURSOR_ON) {
            for (const y of CURSOR_LINES) this.pixels.fill(foreground, (y0 + y) * WIDTH + x0,
                                                           (y0 + y) * WIDTH + x0 + CELL_WIDTH);
        }
    }
}
