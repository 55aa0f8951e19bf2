// Converts the VGA 8x16 console font (PSF version 1, as Debian's console-data ships it) into
// the site's vga8x16.bin: 256 glyphs of 16 rows, one byte a row, most significant bit leftmost,
// in code page 437 order. Writes a notice saying where the font came from beside it.
//
//   node font.mjs FONT.psf[.gz] OUT.bin NOTICE.txt
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [source, out, notice] = process.argv.slice(2);
if (!notice) {
    console.error('usage: node font.mjs FONT.psf[.gz] OUT.bin NOTICE.txt');
    process.exit(2);
}

function fail(why) {
    console.error(`font.mjs: ${source}: ${why}`);
    process.exit(1);
}

let data = fs.readFileSync(source);
if (data[0] === 0x1f && data[1] === 0x8b) data = zlib.gunzipSync(data);

// PSF1: magic 36 04, a mode byte (1: 512 glyphs, 2: a Unicode table follows), the glyph height.
if (data[0] !== 0x36 || data[1] !== 0x04) fail('not a PSF1 font');
const mode = data[2];
const height = data[3];
const glyphs = mode & 1 ? 512 : 256;
if (height !== 16) fail(`glyphs are ${height} rows high, not 16`);
if (data.length < 4 + glyphs * height) fail('glyph data cut short');
const bitmap = data.subarray(4, 4 + 256 * height);

// The game's bytes are code page 437: the font must be in that order. Its Unicode table says
// which characters each glyph draws; a few landmarks must be where code page 437 has them.
if (mode & 2) {
    const table = new Map();  // glyph -> Set of code points
    let glyph = 0;
    for (let i = 4 + glyphs * height; i + 1 < data.length && glyph < glyphs; i += 2) {
        const value = data.readUInt16LE(i);
        if (value === 0xffff) {
            glyph++;
        } else if (value !== 0xfffe) {
            if (!table.has(glyph)) table.set(glyph, new Set());
            table.get(glyph).add(value);
        }
    }
    const landmarks = {0x41: 'A', 0x84: 'ä', 0x86: 'å', 0x8e: 'Ä', 0x8f: 'Å', 0x94: 'ö',
                       0x99: 'Ö', 0xb3: '│', 0xc4: '─', 0xdb: '█', 0xe1: 'ß'};
    for (const [byte, ch] of Object.entries(landmarks)) {
        if (!table.get(Number(byte))?.has(ch.codePointAt(0)))
            fail(`glyph ${Number(byte).toString(16)} is not ${ch}: not in code page 437 order`);
    }
}

fs.mkdirSync(path.dirname(out), {recursive: true});
fs.writeFileSync(out, bitmap);
fs.writeFileSync(notice, `The screen font
===============

${path.basename(out)} is the 8x16 VGA font ${path.basename(source)} of Debian's
console-data package (${source}),
converted when this site was built: the same 256 glyphs of 8x16 pixels, one byte a row, in code
page 437 order.

It is covered by the GNU General Public License, version 2: see
licences/console-data-copyright.txt (the package's copyright notice) and licences/GPL-2.txt.
The font's source is the PSF file named above, shipped beside its notice as
licences/${path.basename(source)}; the conversion keeps every glyph bit as it is.
`);
