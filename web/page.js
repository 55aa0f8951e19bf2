// The page around the game: loads the font and the game (harkimus.js and harkimus.wasm, built
// from the C++ sources), draws its frames on the canvas (vga.js), hands it the keyboard, and
// keeps the screen's text for screen readers.
//
// Browser events it uses, and where they are defined:
// - keydown on a hidden textarea that holds the focus: KeyboardEvent's key and code values and
//   getModifierState('AltGraph') (UI Events, UI Events KeyboardEvent key and code values). Keys
//   become key events in the game's own code (src/web/key_translation.cpp), by the PC keyboard's
//   rules that the terminal's key decoder follows too.
// - beforeinput (inputType, Input Events Level 2) and compositionend (UI Events) for text that
//   comes without a keydown: input methods, phone keyboards, dictation.
// - paste (Clipboard API and events) and drop (HTML drag and drop): text typed as text, as a
//   terminal's bracketed paste is.
// - focus and blur (UI Events), visibilitychange (HTML, Page Visibility), resize and a
//   resolution media query (CSSOM View), prefers-reduced-motion (Media Queries Level 5).
// - the address's query (URL, URLSearchParams) and localStorage (HTML, Web Storage): the
//   language, given to the game as its program arguments (--lang CODE).
import {VgaScreen, WIDTH, HEIGHT} from './vga.js';

// The modifier bits of web::modifier (src/web/key_translation.hpp).
const SHIFT = 1, CTRL = 2, ALT = 4, META = 8, ALT_GRAPH = 16;
// A long paste goes to the game in pieces of this many UTF-16 units, and stops once the game's
// type-ahead queue is full.
const PASTE_PIECE = 16384;
// Lines kept in the live region; older ones are dropped.
const ANNOUNCED_LINES = 50;

const $ = (id) => document.getElementById(id);
const canvas = $('canvas');
const keys = $('keys');
const screenText = $('screen-text');
const announcements = $('announcements');
const status = $('status');
const again = $('again');

let game = null;        // the emscripten module
let events = 0;         // the address of the running game's event source; 0 while none runs
let sleeper = null;     // resolves the game's current wait
let sleepTimer = 0;
let glyphs = [];        // the character of every byte, for the screen's text
let screen = null;
let textStale = false;
let failure = '';
const cells = new Uint16Array(80 * 25);
const wakeChannel = new MessageChannel();

// The page as the game sees it (src/web/page_bridge.cpp calls these).
const page = {
    sleep(timeoutMs) {
        return new Promise((resolve) => {
            if (timeoutMs === 0) {
                // One turn of the event loop: the events the browser holds are handled first,
                // and none of them ends this sleep (nor are nested timers' clamps in the way).
                wakeChannel.port1.onmessage = () => resolve();
                wakeChannel.port2.postMessage(0);
                return;
            }
            sleeper = resolve;
            if (timeoutMs > 0) sleepTimer = setTimeout(() => page.wake(), timeoutMs);
        });
    },
    wake() {
        clearTimeout(sleepTimer);
        sleepTimer = 0;
        const resolve = sleeper;
        sleeper = null;
        if (resolve) resolve();
    },
    show(frame, row, column, visible) {
        cells.set(frame);
        screen.show(frame, row, column, visible);
        if (textStale) return;
        textStale = true;
        queueMicrotask(writeScreenText);
    },
    announce(line) {
        const p = document.createElement('p');
        p.textContent = line;
        announcements.append(p);
        while (announcements.childElementCount > ANNOUNCED_LINES) announcements.firstElementChild.remove();
    },
    started(address) {
        events = address;
        document.body.classList.remove('ended');
        again.hidden = true;
        status.textContent = '';
        if (document.visibilityState === 'hidden') game._harkimus_hidden(events, 1);
    },
    ended() {
        events = 0;
        document.body.classList.add('ended');
        status.textContent = failure ? `Peli päättyi virheeseen: ${failure}` : 'Peli on päättynyt.';
        failure = '';
        again.hidden = false;
        if (document.activeElement === keys) again.focus();
        showFocus();
    },
    failed(what) {
        console.error('harkimus:', what);
        failure = what;
    },
};

// The screen's 25 rows as text, trailing blanks cut, for screen readers and tests.
function writeScreenText() {
    textStale = false;
    const rows = [];
    for (let r = 0; r < 25; r++) {
        let row = '';
        for (let c = 0; c < 80; c++) row += glyphs[cells[r * 80 + c] & 0xff];
        rows.push(row.replace(/ +$/, ''));
    }
    screenText.textContent = rows.join('\n');
}

// A lone surrogate as U+FFFD: the copy into the game's memory (emscripten's stringToUTF8)
// would take the code unit after it as its pair, and so swallow the next character.
const LONE_SURROGATE = /[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g;
function wellFormed(s) {
    return s.replace(LONE_SURROGATE, '\ufffd');
}

// Calls an export of the game with strings in its memory, on its stack, as whole characters.
function withStrings(strings, call) {
    const top = game.stackSave();
    try {
        return call(...strings.map(wellFormed).map((s) => {
            const size = game.lengthBytesUTF8(s) + 1;
            const at = game.stackAlloc(size);
            game.stringToUTF8(s, at, size);
            return at;
        }));
    } finally {
        game.stackRestore(top);
    }
}

// The game's program arguments: the language asked for in the address (?lang=en), or else the
// one chosen on the page before (localStorage "harkimus.lang"), as --lang CODE.
function gameArguments() {
    let code = new URLSearchParams(location.search).get('lang');
    try {
        code ??= localStorage.getItem('harkimus.lang');
    } catch {
        // Storage may be refused (a sandboxed frame, a browser's setting): the game's own language.
    }
    return code ? ['--lang', code] : [];
}

// Starts a game with the program arguments: they are read at once, before the game first waits
// (the game's own stack lies below them from then on).
function play(args = gameArguments()) {
    const language = withStrings(args, (...strings) => {
        const argv = game.stackAlloc(4 * strings.length);
        game.HEAPU32.set(strings, argv / 4);
        return game._harkimus_language(strings.length, argv);
    });
    if (language) game._harkimus_play(language);
}

// On a Mac, Option types characters (@ [ ] { } | \ on many layouts): with a key that types,
// it is AltGr rather than the PC's Alt.
const OPTION_TYPES = /^Mac/.test(navigator.platform);

function modifiers(e) {
    const typing = [...e.key].length === 1;
    const altGraph = e.getModifierState?.('AltGraph') || (OPTION_TYPES && e.altKey && typing);
    return (e.shiftKey ? SHIFT : 0) | (e.ctrlKey ? CTRL : 0) | (e.altKey ? ALT : 0) |
           (e.metaKey ? META : 0) | (altGraph ? ALT_GRAPH : 0);
}

function sendKey(key, code, mods) {
    if (!events) return false;
    return withStrings([key, code], (k, c) => game._harkimus_key(events, k, c, mods)) !== 0;
}

// Text without keys, under the rules of a bracketed paste.
function sendText(text) {
    if (!events || !text) return;
    let more = game._harkimus_paste_begin(events);
    for (let i = 0; more && i < text.length;) {
        let end = Math.min(text.length, i + PASTE_PIECE);
        const last = text.charCodeAt(end - 1);
        if (end < text.length && last >= 0xd800 && last < 0xdc00) end++;  // a pair stays whole
        more = withStrings([text.slice(i, end)], (t) => game._harkimus_paste(events, t));
        i = end;
    }
    game._harkimus_paste_end(events);
}

function sendBreak() {
    if (events) game._harkimus_break(events);
}

keys.addEventListener('keydown', (e) => {
    // While an input method composes, its keys only say that a key went down; the text comes
    // with compositionend.
    const composing = e.isComposing || e.keyCode === 229;
    if (sendKey(composing ? 'Process' : e.key, e.code, modifiers(e))) e.preventDefault();
});

keys.addEventListener('beforeinput', (e) => {
    if (e.isComposing || e.inputType === 'insertCompositionText') return;
    switch (e.inputType) {
        case 'insertText':
        case 'insertReplacementText':
            sendText(e.data ?? e.dataTransfer?.getData('text/plain'));
            break;
        case 'insertLineBreak':
        case 'insertParagraph':
            sendKey('Enter', 'Enter', 0);
            break;
        case 'deleteContentBackward':
            sendKey('Backspace', 'Backspace', 0);
            break;
        case 'insertFromPaste':
        case 'insertFromDrop':
            sendText(e.dataTransfer?.getData('text/plain'));
            break;
    }
    e.preventDefault();  // the textarea stays empty
});

keys.addEventListener('compositionend', (e) => {
    sendText(e.data);
    keys.value = '';
});

keys.addEventListener('paste', (e) => {
    e.preventDefault();
    sendText(e.clipboardData?.getData('text/plain'));
});

keys.addEventListener('drop', (e) => {
    e.preventDefault();
    sendText(e.dataTransfer?.getData('text/plain'));
});

// The game has the keyboard while the hidden textarea has the focus; a click on the screen
// gives it back. Without the focus nothing blinks (as a terminal's cursor stops blinking in a
// window in the background), and nothing does for those who ask their system for less motion.
const reducedMotion = matchMedia('(prefers-reduced-motion: reduce)');

function showFocus() {
    const focused = document.activeElement === keys && document.hasFocus();
    document.body.classList.toggle('unfocused', !focused);
    screen?.setSteady(reducedMotion.matches || !focused);
}

$('screen').addEventListener('click', () => {
    if (events) keys.focus();
});
keys.addEventListener('focus', showFocus);
keys.addEventListener('blur', showFocus);
window.addEventListener('focus', showFocus);
window.addEventListener('blur', showFocus);

$('break').addEventListener('click', () => {
    sendBreak();
    if (events) keys.focus();
});

again.addEventListener('click', () => {
    keys.focus();
    play();
});

document.addEventListener('visibilitychange', () => {
    if (events) game._harkimus_hidden(events, document.visibilityState === 'hidden' ? 1 : 0);
});

// The screen in whole multiples of its 720x400 pixels, counted in device pixels so that every
// pixel stays square and sharp.
function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = $('bar').getBoundingClientRect().height + 16;
    const scale = Math.max(1, Math.floor(Math.min(window.innerWidth * ratio / WIDTH,
                                                  (window.innerHeight - room) * ratio / HEIGHT)));
    canvas.style.width = `${WIDTH * scale / ratio}px`;
    canvas.style.height = `${HEIGHT * scale / ratio}px`;
}
window.addEventListener('resize', fit);
matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener('change', fit);
fit();

// The font and the game load side by side; the game starts once both are in.
async function start() {
    const font = fetch('vga8x16.bin').then((response) => {
        if (!response.ok) throw new Error(`vga8x16.bin: ${response.status}`);
        return response.arrayBuffer();
    });
    const [fontBytes, module] = await Promise.all([font, createHarkimus({page})]);
    game = module;
    screen = new VgaScreen(canvas, new Uint8Array(fontBytes));
    reducedMotion.addEventListener('change', showFocus);
    screen.ondraw = () => {
        if (!performance.getEntriesByName('harkimus-first-frame').length)
            performance.mark('harkimus-first-frame');
    };
    const glyphTable = new Uint32Array(game.HEAPU32.buffer, game._harkimus_glyphs(), 256);
    glyphs = Array.from(glyphTable, (c) => String.fromCodePoint(c));

    // For tests and benchmarks: the screen (freeze() holds the blink and the cursor), and
    // whether the game waits for a key with nothing else to do.
    window.harkimus = {
        screen,
        waitingForKey: () => events !== 0 && sleeper !== null && sleepTimer === 0,
        running: () => events !== 0,
    };

    keys.focus();
    showFocus();
    play();
}

start().catch((error) => {
    console.error(error);
    status.textContent = `Peliä ei voitu ladata: ${error.message}`;
});
