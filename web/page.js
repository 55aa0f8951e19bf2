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
//   resolution media query (CSSOM View), the visual viewport's resize (CSSOM View),
//   prefers-reduced-motion, prefers-contrast and forced-colors (Media Queries Level 5),
//   fullscreen (Fullscreen API).
//   Resizing is index.html's (its fit), with pointer: coarse (Media Queries Level 4, in
//   harkimus.css) for the room the touch keys take.
// - click on the touch keys and the screen (UI Events; a tap on a touch screen is a click too):
//   the touch keys are handed to the game as the keys they show, by the same path as a
//   keyboard's; a click on the screen (or its text) in a pause ends it as a modifier key alone
//   does, in a key wait it goes on as Space. The textarea's inputmode (HTML) asks for the
//   system keyboard only where the game waits for free text. mousedown on the page's own
//   buttons is kept from taking the focus from the game.
// - Tab after Esc is left to the browser (its focus navigation): the way out of the game.
// - the address's query (URL, URLSearchParams; History's replaceState) and localStorage (HTML
//   Web Storage): the language asked for, and the one chosen; navigator.serviceWorker
//   (Service Workers) registers sw.js, which keeps the site for playing offline.
import {PALETTE, VgaScreen, readable} from './vga.js';
import {WORDS} from './words.js';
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
// A line with no letter or digit in it: a frame's or a picture's (the title's), read as one
// word however many such lines follow.
const DECORATION = /^[^\p{L}\p{N}]*$/u;
// An option prompt's letters: "COMMAND [A,B,X]? ".
const OPTIONS = /\[([^\]]*)\]\? *$/;


const $ = (id) => document.getElementById(id);
const canvas = $('canvas');
const keys = $('keys');
const screenText = $('screen-text');
const textView = $('text-view');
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
let cursor = {row: 1, column: 1, visible: false};  // 1-based, as the game gives it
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
        cursor = {row, column, visible};
        if (textStale) return;
        textStale = true;
        queueMicrotask(() => {
            writeScreenText();
            writeTextView();
        });
    },
    announce(line) {
        const w = words();
        const said = SEPARATOR.test(line) ? w.separator : DECORATION.test(line) ? w.frame : line;
        // A frame or a separator once, however many lines of it there are in a row.
        if ((said === w.separator || said === w.frame) && announcements.lastElementChild?.textContent === said) return;
        say(said);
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
        stopAsking();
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

// A line into the live region, in the page's language of the moment (a line in Finnish stays
// Finnish to a screen reader after a switch to English).
function say(text) {
    const p = document.createElement('p');
    p.lang = document.documentElement.lang;
    p.textContent = text;
    announcements.append(p);
    while (announcements.childElementCount > ANNOUNCED_LINES) announcements.firstElementChild.remove();
}

// The screen's 25 rows as text, trailing blanks cut, for screen readers and tests. A separator
// row keeps its text, but as a separator, whose text a screen reader does not read out.
function writeScreenText() {
    textStale = false;
    const nodes = [];
    let text = '';
    for (let r = 0; r < 25; r++) {
        const row = cellText(r * 80, r * 80 + 80).replace(/ +$/, '');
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

// The screen as text a person reads on a small screen: its rows in reading order, each in its
// colours (one that would not stand out from its background takes a brighter form), a
// centred row's indent dropped, the blank rows between paragraphs as one, a frame's or a
// rule's rows as one line; the cursor where it is; the latest at the bottom, in view.
function cellColour(colour, against) {
    return `rgb(${readable(colour, against).join(' ')})`;
}

// The characters of cells[from, to).
function cellText(from, to) {
    return Array.from({length: to - from}, (_, i) => glyphs[cells[from + i] & 0xff]).join('');
}

// A cell the text view leaves out at a row's ends: a byte up to 32 (the blank) on black.
const blankCell = (cell) => (cell & 0xff) <= 32 && (cell >> 12 & 7) === 0;

function writeTextView() {
    if (document.documentElement.dataset.view !== 'text') return;
    const lines = [];
    let gap = false;
    for (let r = 0; r < 25; r++) {
        const at = r * 80;
        const cursorHere = cursor.visible && cursor.row - 1 === r ? cursor.column - 1 : -1;
        let end = 80;
        while (end > 0 && blankCell(cells[at + end - 1])) end--;
        let start = 0;
        while (start < end && blankCell(cells[at + start])) start++;
        const text = cellText(at + start, at + end);
        if (end === 0 && cursorHere < 0) {
            gap = lines.length > 0;
            continue;
        }
        if (gap) lines.push(document.createElement('br'));
        gap = false;
        if (DECORATION.test(text) && cursorHere < 0) {
            if (lines.at(-1)?.tagName === 'HR') continue;
            const rule = document.createElement('hr');
            rule.style.color = cellColour(cells[at + start] >> 8 & 15, 0);
            lines.push(rule);
            continue;
        }
        const line = document.createElement('div');
        const last = Math.max(end, cursorHere + 1);
        for (let c = Math.min(start, cursorHere < 0 ? start : cursorHere); c < last;) {
            const attribute = cells[at + c] >> 8 & 0x7f;
            let run = c;
            while (run < last && (cells[at + run] >> 8 & 0x7f) === attribute && run !== cursorHere) run++;
            if (run === c) run++;  // the cursor's cell alone
            const span = document.createElement('span');
            span.textContent = cellText(at + c, at + run);
            const background = attribute >> 4 & 7;
            span.style.color = cellColour(attribute & 15, background);
            if (background) span.style.backgroundColor = `rgb(${PALETTE[background].join(' ')})`;
            if (c === cursorHere) span.className = 'cursor';
            line.append(span);
            c = run;
        }
        lines.push(line);
    }
    textView.replaceChildren(...lines);
    textView.scrollTop = textView.scrollHeight;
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

// Esc and then Tab (or Shift+Tab) leaves the game, as in a code editor: the game has Tab (it
// types blanks) and Esc (it erases the line) each alone, but that Tab is left to the browser,
// which moves the focus on. A modifier pressed between the two (Shift) changes nothing.
const MODIFIER_KEYS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock']);
let afterEscape = false;

function leavesGame(e) {
    if (MODIFIER_KEYS.has(e.key)) return false;
    const plain = !e.ctrlKey && !e.altKey && !e.metaKey;
    const leaves = afterEscape && e.key === 'Tab' && plain;
    afterEscape = e.key === 'Escape' && plain && !e.shiftKey;
    return leaves;
}

keys.addEventListener('keydown', (e) => {
    if (leavesGame(e)) return;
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

// A click or a tap on the screen (or its text) gives the game the keys, and goes on from a pause
// or a key wait as a key would ("press any key" is the first thing a new player taps).
$('screen').addEventListener('click', () => {
    if (!events) return;
    keys.focus({preventScroll: true});
    if (wait === WAIT_PAUSE) endPause();
    else if (wait === WAIT_KEY) sendKey(' ', 'Space', 0);
});

// The screen or the game as text: the room chooses (index.html), the player may choose the
// other, until the page is loaded again.
$('view').addEventListener('click', () => {
    const root = document.documentElement;
    root.dataset.chosen = root.dataset.view === 'text' ? 'vga' : 'text';
    root.dataset.view = root.dataset.chosen;
    writeTextView();
    if (events) keys.focus({preventScroll: true});
});
// index.html's fit chooses the view first (its listener came first).
window.addEventListener('resize', writeTextView);
// The game as text fits the visual viewport: what an on-screen keyboard leaves of the height
// (it may shrink the visual viewport alone, leaving the layout as it was), so that the prompt
// stays in view above it.
window.visualViewport?.addEventListener('resize', () => {
    if (Math.abs(window.visualViewport.scale - 1) > 0.01) return;  // a pinch zoom, not a keyboard
    document.documentElement.style.setProperty('--visible-height', `${window.visualViewport.height}px`);
    writeTextView();
});
keys.addEventListener('focus', showFocus);
keys.addEventListener('blur', () => {
    showFocus();
    afterEscape = false;
    // Said once the focus has settled: the touch keys' free-text key gives it back at once.
    setTimeout(() => {
        if (events && document.activeElement !== keys) say(words().leftGame);
    });
});
window.addEventListener('focus', showFocus);
window.addEventListener('blur', showFocus);

// A click or a tap on the page's own buttons while a game runs leaves the keyboard with the
// game (they are reached by Tab as any button is).
for (const control of [$('touch'), $('break'), $('language'), $('view'), $('fullscreen')]) {
    control.addEventListener('mousedown', (e) => {
        if (events) e.preventDefault();
    });
}

// Break and the language switch end the game being played: while one runs, the first press
// asks (the button says what a second press does), the second does it; anything else done in
// between (a key for the game, a tap elsewhere, the focus moving on) takes the question back.
let asking = null;  // the button that asks

function stopAsking() {
    if (!asking) return;
    asking.classList.remove('asking');
    asking.querySelector('.question')?.remove();
    asking = null;
}

document.addEventListener('click', (e) => {
    if (asking && !asking.contains(e.target)) stopAsking();
}, {capture: true});
document.addEventListener('keydown', (e) => {
    if (asking && e.target !== asking) stopAsking();
}, {capture: true});
document.addEventListener('focusin', (e) => {
    if (asking && e.target !== asking && e.target !== keys) stopAsking();
});

function askFirst(button, question, language) {
    if (!events || asking === button) {
        stopAsking();
        return true;
    }
    stopAsking();
    const span = document.createElement('span');
    span.className = 'question';
    span.lang = language;
    span.textContent = question;
    button.append(span);
    button.classList.add('asking');
    asking = button;
    return false;
}

$('break').addEventListener('click', () => {
    if (!askFirst($('break'), words().confirmBreak, document.documentElement.lang)) return;
    sendBreak();
    if (events) keys.focus();
});

// Full screen where the browser allows it (a phone on its side has little height to spare).
$('fullscreen').addEventListener('click', () => {
    const done = document.fullscreenElement ? document.exitFullscreen() : document.documentElement.requestFullscreen();
    done.catch(() => {}).finally(() => {
        if (events) keys.focus({preventScroll: true});
    });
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
    $('screen-text-region').setAttribute('aria-label', w.screenText);
    showTouchKeys();
    if (events) {
        restart = true;
        sendBreak();
    }
}

$('language').addEventListener('click', () => {
    const next = document.documentElement.lang === 'en' ? 'fi' : 'en';
    if (!askFirst($('language'), WORDS[next].confirmLanguage, next)) return;
    // The choice made here wins over the address's from now on.
    const address = new URL(location.href);
    if (address.searchParams.has('lang')) {
        address.searchParams.delete('lang');
        history.replaceState(history.state, '', address);
    }
    setLanguage(next);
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
    // More contrast asked for, or the system's forced colours: the screen's clearer colours.
    const moreContrast = matchMedia('(prefers-contrast: more), (forced-colors: active)');
    screen.setContrast(moreContrast.matches);
    moreContrast.addEventListener('change', () => screen.setContrast(moreContrast.matches));
    // For the benchmarks: the first frame drawn, and the first with words in it.
    screen.ondraw = () => {
        if (!performance.getEntriesByName('harkimus-first-frame').length)
            performance.mark('harkimus-first-frame');
        if (screen.cells.some((cell) => (cell & 0xff) !== 0x20 && (cell & 0xff) !== 0)) {
            performance.mark('harkimus-first-words');
            screen.ondraw = null;
        }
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

start().then(keepForOffline, async (error) => {
    console.error(error);
    status.textContent = words().notLoaded(error.message);
    if (await droppedVersion()) location.reload();
}).catch((error) => console.warn('harkimus: no offline play:', error.message));

// A version kept for offline play that does not start is dropped by the service worker (sw.js):
// whether it was, so that loading again comes from the network or the version before. A page
// the network answered has nothing to drop, so this loads again once at most.
function droppedVersion() {
    const worker = navigator.serviceWorker?.controller;
    if (!worker) return false;
    return new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = (e) => resolve(e.data === 'dropped');
        setTimeout(() => resolve(false), 5000);
        worker.postMessage('failed to start', [channel.port2]);
    });
}

// Offline play: the service worker keeps this version of the site whole (sw.js), registered
// once the game runs so that it does not compete with the game's own loading.
async function keepForOffline() {
    if ('serviceWorker' in navigator) await navigator.serviceWorker.register('sw.js');
}
