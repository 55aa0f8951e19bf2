// Draws the site's icons (the web app manifest's, and the page's favicon) from the converted VGA
// font: the letter H of the title in light green on a black cell with a blue frame, each font
// pixel a square of whole device pixels, as PNG files.
//
//   node icon.mjs vga8x16.bin OUT_DIR SIZE...     (writes OUT_DIR/icon-SIZE.png for each SIZE)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [fontFile, out, ...sizes] = process.argv.slice(2);
if (!sizes.length) {
    console.error('usage: node icon.mjs vga8x16.bin OUT_DIR SIZE...');
    process.exit(2);
}
const font = fs.readFileSync(fontFile);

const BLACK = [0x00, 0x00, 0x00], BLUE = [0x00, 0x00, 0xaa], GREEN = [0x55, 0xff, 0x55];
const GLYPH = 0x48;  // "H"

const CRC_TABLE = Array.from({length: 256}, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});

function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
}

// An RGB PNG of size x size pixels, colour(x, y) giving each.
function png(size, colour) {
    const rows = Buffer.alloc(size * (1 + size * 3));
    for (let y = 0; y < size; y++) {
        const at = y * (1 + size * 3);  // each row starts with filter type 0
        for (let x = 0; x < size; x++) Buffer.from(colour(x, y)).copy(rows, at + 1 + x * 3);
    }
    const header = Buffer.alloc(13);
    header.writeUInt32BE(size, 0);
    header.writeUInt32BE(size, 4);
    header[8] = 8;  // bits per channel
    header[9] = 2;  // RGB
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                          chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(rows)),
                          chunk('IEND', Buffer.alloc(0))]);
}

for (const size of sizes.map(Number)) {
    // The glyph's 8x16 pixels take the middle 5/8 of the icon's height (inside the safe zone of
    // a maskable icon), and the frame is one font pixel wide.
    const unit = Math.max(1, Math.floor(size * 5 / 8 / 16));
    const left = Math.floor((size - 8 * unit) / 2), top = Math.floor((size - 16 * unit) / 2);
    const frame = Math.max(1, Math.floor(size / 24));
    const image = png(size, (x, y) => {
        if (x < frame || y < frame || x >= size - frame || y >= size - frame) return BLUE;
        const gx = Math.floor((x - left) / unit), gy = Math.floor((y - top) / unit);
        if (x < left || y < top || gx >= 8 || gy >= 16) return BLACK;
        return font[GLYPH * 16 + gy] & (0x80 >> gx) ? GREEN : BLACK;
    });
    fs.writeFileSync(path.join(out, `icon-${size}.png`), image);
}
