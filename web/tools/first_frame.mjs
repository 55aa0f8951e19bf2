// A step of the site's build: writes the title's first frame into the page, so that its inline
// script paints the first words before the game has loaded, and the stylesheet in, so that
// nothing is fetched before they show; and that script minified by ESBUILD, as the page's other
// scripts are (less for the browser to parse before the first words).
//
//   node first_frame.mjs PAGE_IN PAGE_OUT TITLE_FRAME_JS FONT PALETTE_JS STYLESHEET ESBUILD
//
// TITLE_FRAME_JS is the game's own first frame of the title in each language (src/web/
// title_frame.cpp, run under node). Only what the cleared black screen does not show already
// goes in: runs of cells of one colour, the glyphs they use (16 rows of 8 pixels, in base64) and
// their colours as the page's ImageData words (ABGR), as vga.js paints them. The policy's hash
// of the inline style is worked out from the built page (seal.mjs), as the script's is.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import {pathToFileURL} from 'node:url';

export function firstFrame(frames, font, palette) {
    const word = ([r, g, b]) => (0xff000000 | b << 16 | g << 8 | r) >>> 0;
    const inked = (ch) => font.subarray(ch * 16, ch * 16 + 16).some((bits) => bits !== 0);
    const glyphs = {}, colours = {}, runs = {};
    for (const [language, cells] of Object.entries(frames)) {
        runs[language] = [];
        let run = null;
        cells.forEach((cell, at) => {
            const ch = cell & 0xff, attribute = (cell >> 8) & 0x7f;
            // Blank on black is what the cleared screen shows.
            if ((attribute >> 4) === 0 && (!inked(ch) || (attribute & 15) === 0)) {
                run = null;
                return;
            }
            glyphs[ch] ??= Buffer.from(font.subarray(ch * 16, ch * 16 + 16)).toString('base64');
            colours[attribute] ??= [word(palette[attribute & 15]), word(palette[(attribute >> 4) & 7])];
            if (run && run[1] === attribute && at % 80 !== 0 && run[0] + run[2].length === at) {
                run[2].push(ch);
            } else {
                run = [at, attribute, [ch]];
                runs[language].push(run);
            }
        });
    }
    return {glyphs, colours, frames: runs};
}

// The page's inline script that holds TEXT, minified by ESBUILD.
export function minifyScript(page, text, esbuild) {
    const script = [...page.matchAll(/(<script>)([\s\S]*?)(<\/script>)/g)].find(([, , body]) => body.includes(text));
    if (!script) throw new Error('no inline script holds the first frame');
    const minified = execFileSync(esbuild, ['--minify', '--loader=js', '--log-level=warning'],
                                  {input: script[2], encoding: 'utf8'});
    if (/<\/script/i.test(minified)) throw new Error('the minified script would end the element early');
    return page.slice(0, script.index) + script[1] + minified + script[3] + page.slice(script.index + script[0].length);
}

async function main([pageIn, pageOut, tool, fontFile, paletteFile, stylesheet, esbuild]) {
    if (!esbuild) {
        console.error('usage: node first_frame.mjs PAGE_IN PAGE_OUT TITLE_FRAME_JS FONT PALETTE_JS STYLESHEET ESBUILD');
        process.exit(2);
    }
    const frames = JSON.parse(execFileSync(process.execPath, ['--no-experimental-fetch', tool], {encoding: 'utf8'}));
    const {PALETTE} = await import(pathToFileURL(paletteFile).href);
    const data = firstFrame(frames, fs.readFileSync(fontFile), PALETTE);
    let page = fs.readFileSync(pageIn, 'utf8');
    const places = ['/*FIRST_FRAME*/null', '<link rel="stylesheet" href="harkimus.css">'];
    for (const place of places) {
        if (!page.includes(place)) throw new Error(`${pageIn}: no ${place}`);
    }
    const frame = JSON.stringify(data);
    page = page.replace(places[0], () => frame)
        .replace(places[1], () => `<style>\n${fs.readFileSync(stylesheet, 'utf8')}</style>`);
    page = minifyScript(page, frame, esbuild);
    fs.writeFileSync(pageOut, page);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) await main(process.argv.slice(2));
