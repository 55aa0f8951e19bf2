// The page around the game: loads the font and the game (harkimus.js and harkimus.wasm, built
// from the C++ sources), draws its frames on the canvas (vga.js), hands it the keyboard and the
// touch keys, keeps the screen's text for screen readers, and speaks Finnish or English. The
// screen's size and the language first shown are set before anything is drawn (index.html).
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
//   Resizing is index.html's (its fit), with pointer: coarse (Media Queries Level 4, in
//   harkimus.css) for the room the touch keys take.
// - click on the touch keys and the screen (UI Events; a tap on a touch screen is a click too):
//   the touch keys are handed to the game as the keys they show, by the same path as a
//   keyboard's; a click on the screen in a pause ends it as a modifier key alone does. The
//   textarea's inputmode (HTML) asks for the system keyboard only where the game waits for
//   free text.
// - the address's query (URL, URLSearchParams; History's replaceState) and localStorage (HTML
//   Web Storage): the language asked for, and the one chosen; navigator.serviceWorker
//   (Service Workers) registers sw.js, which keeps the site for playing offline.
import {VgaScreen} from './vga.js';
// The modifier bits of web::modifier and the waits of web::Wait, made from the C++ side's.
import {SHIFT, CTRL, ALT, META, ALT_GRAPH, WAIT_LINE, WAIT_KEY, WAIT_PAUSE} from './codes.js';

// A long paste goes to the game in pieces of this many UTF-16 units, and stops once the game's
// type-ahead queue is full.
const PASTE_PIECE = 16384;
// Lines kept in the live region; older ones are dropped.
const ANNOUNCED_LINES = 50;
// A line made only of one character repeated, not a letter or a digit (the scenes' rules of
// dashes): read as one separator, not character by character.
const SEPARATOR = /^ *([^\p{L}\p{N} ])\1{4,} *$/u;
// An option prompt's letters: "COMMAND [A,B,X]? ".
const OPTIONS = /\[([^\]]*)\]\? *$/;

// The page's own words; the rest of them are in index.html, in both languages.
const WORDS = {
    fi: {
        ended: 'Peli on päättynyt.',
        failed: (what) => `Peli päättyi virheeseen: ${what}`,
        notLoaded: (what) => `Peliä ei voitu ladata: ${what}`,
        separator: 'erotinviiva',
        keys: 'Pelin näppäimistö',
        touch: 'Kosketusnäppäimet',
        anyKey: 'Jatka (mikä tahansa näppäin)',
        pause: 'Jatka',
        keyboard: 'Kirjoita näppäimistöllä',
    },
    en: {
        ended: 'The game has ended.',
        failed: (what) => `The game ended in an error: ${what}`,
        notLoaded: (what) => `The game could not be loaded: ${what}`,
        separator: 'separator',
        keys: 'The game\'s keyboard',
        touch: 'Touch keys',
        anyKey: 'Continue (any key)',
        pause: 'Continue',
        keyboard: 'Type on the keyboard',
    },
};

const $ = (id) => document.getElementById(id);
const canvas = $('canvas');
const keys = $('keys');
const screenText = $('screen-text');
const announcements = $('announcements');
const status = $('status');
const again = $('again');
const touchWait = $('touch-wait');

let game = null;        // the emscripten module
let events = 0;         // the address of the running game's event source; 0 while none runs
let sleeper = null;     // resolves the game's current wait
let sleepTimer = 0;
let glyphs = [];        // the character of every byte, for the screen's text
let screen = null;
let textStale = false;
let failure = '';
let wait = -1;          // the wait the game is in (WAIT_*), -1 before the first
let prompt = '';
let restart = false;    // the game ended to start again in another language
let lastArguments = [];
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
        p.textContent = SEPARATOR.test(line) ? words().separator : line;
        announcements.append(p);
        while (announcements.childElementCount > ANNOUNCED_LINES) announcements.firstElementChild.remove();
    },
    waiting(kind, text) {
        wait = kind;
        prompt = text;
        showTouchKeys();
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
        wait = -1;
        showTouchKeys();
        // The last picture stays, without a cursor: nothing waits for a key any more.
        screen.show(screen.cells, screen.cursor.row, screen.cursor.column, false);
        if (restart) {
            restart = false;
            failure = '';
            setTimeout(play);  // once this game's call has returned
            return;
        }
        document.body.classList.add('ended');
        status.textContent = failure ? words().failed(failure) : words().ended;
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

function words() {
    return WORDS[document.documentElement.lang] ?? WORDS.fi;
}

// The screen's 25 rows as text, trailing blanks cut, for screen readers and tests. A separator
// row keeps its text, but as a separator, whose text a screen reader does not read out.
function writeScreenText() {
    textStale = false;
    const nodes = [];
    let text = '';
    for (let r = 0; r < 25; r++) {
        let row = '';
        for (let c = 0; c < 80; c++) row += glyphs[cells[r * 80 + c] & 0xff];
        row = row.replace(/ +$/, '');
        if (r > 0) text += '\n';
        if (!SEPARATOR.test(row)) {
            text += row;
            continue;
        }
        nodes.push(text);
        text = '';
        const separator = document.createElement('span');
        separator.setAttribute('role', 'separator');
        separator.setAttribute('aria-label', words().separator);
        separator.textContent = row;
        nodes.push(separator);
    }
    nodes.push(text);
    screenText.replaceChildren(...nodes);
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

// The game's program arguments: the page's language (the address's, else the one chosen on the
// page, else the browser's, as index.html settled it before the first frame), as --lang CODE.
function gameArguments() {
    return ['--lang', document.documentElement.lang];
}

// Starts a game with the program arguments: they are read at once, before the game first waits
// (the game's own stack lies below them from then on).
function play(args = gameArguments()) {
    lastArguments = args;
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
        case 'insertFromDrop':
            sendText(e.dataTransfer?.getData('text/plain'));
            break;
        // insertFromPaste: the paste event has handed the text over already.
    }
    e.preventDefault();  // the textarea stays empty
});

keys.addEventListener('compositionend', (e) => {
    sendText(e.data);
    keys.value = '';
});

// The paste goes on to the textarea's beforeinput, which keeps the text out of it: pasting is
// never refused.
keys.addEventListener('paste', (e) => {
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

// A modifier key alone: it ends a pause and types nothing.
function endPause() {
    sendKey('Shift', 'ShiftLeft', SHIFT);
}

$('screen').addEventListener('click', () => {
    if (!events) return;
    keys.focus();
    if (wait === WAIT_PAUSE) endPause();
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

// The touch keys: the wait's own in the first row (the option letters of a prompt, a key for a
// key wait, the end of a pause, the system keyboard for free text), the keys of a line in the
// second. Each tap is the key it shows, typed by the same path as a keyboard's.
function touchKey(label, onTap, {wide = false} = {}) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    if (wide) button.className = 'wide';
    button.addEventListener('click', () => {
        onTap();
        if (events) keys.focus({preventScroll: true});
    });
    return button;
}

function showTouchKeys() {
    const w = words();
    const row = [];
    const options = wait === WAIT_LINE ? OPTIONS.exec(prompt) : null;
    const freeText = wait === WAIT_LINE && !options;
    if (options) {
        for (const letter of options[1].split(',').map((o) => o.trim()).filter((o) => [...o].length === 1)) {
            const code = /^[A-Z]$/.test(letter) ? `Key${letter}` : '';
            row.push(touchKey(letter, () => sendKey(letter, code, 0)));
        }
    } else if (freeText) {
        row.push(touchKey(w.keyboard, () => keys.blur(), {wide: true}));  // focused again at once
    } else if (wait === WAIT_KEY) {
        row.push(touchKey(w.anyKey, () => sendKey(' ', 'Space', 0), {wide: true}));
    } else if (wait === WAIT_PAUSE) {
        row.push(touchKey(w.pause, endPause, {wide: true}));
    }
    touchWait.replaceChildren(...row);
    // The system keyboard comes up only where the game waits for free text.
    keys.inputMode = freeText ? 'text' : 'none';
}

for (const button of document.querySelectorAll('#touch-fixed button')) {
    button.addEventListener('click', () => {
        sendKey(button.dataset.key, button.dataset.code, 0);
        if (events) keys.focus({preventScroll: true});
    });
}

// The page's words, and the game's, in Finnish or English: the page's at once, the game's from
// its start, so a game being played starts again. A language chosen is remembered; until one
// is, the browser's is used.
function setLanguage(language, {remember = true} = {}) {
    document.documentElement.lang = language;
    document.title = document.querySelector('title').dataset[language];
    if (remember) {
        try {
            localStorage.setItem('harkimus.lang', language);
        } catch {
            // not remembered, then
        }
    }
    const w = words();
    keys.setAttribute('aria-label', w.keys);
    $('touch').setAttribute('aria-label', w.touch);
    showTouchKeys();
    if (events) {
        restart = true;
        sendBreak();
    }
}

$('language').addEventListener('click', () => {
    // The choice made here wins over the address's from now on.
    const address = new URL(location.href);
    if (address.searchParams.has('lang')) {
        address.searchParams.delete('lang');
        history.replaceState(history.state, '', address);
    }
    setLanguage(document.documentElement.lang === 'en' ? 'fi' : 'en');
    if (events) keys.focus();
});

document.addEventListener('visibilitychange', () => {
    if (events) game._harkimus_hidden(events, document.visibilityState === 'hidden' ? 1 : 0);
});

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
        arguments: () => lastArguments,  // the program arguments the game was started with
    };

    setLanguage(document.documentElement.lang, {remember: false});
    keys.focus();
    showFocus();
    play();
}

start().then(keepForOffline, (error) => {
    console.error(error);
    status.textContent = words().notLoaded(error.message);
}).catch((error) => console.warn('harkimus: no offline play:', error.message));

// Offline play: the service worker keeps what this load fetched (the page, and every file it
// loaded from the site), so that the next load can do without a network.
async function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    await navigator.serviceWorker.register('sw.js');
    const {active} = await navigator.serviceWorker.ready;
    const loaded = performance.getEntriesByType('resource').map((entry) => entry.name);
    active.postMessage({keep: [location.href.replace(/#.*/, ''), ...loaded]});
}

