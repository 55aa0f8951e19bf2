// The page around the game: loads the font and the game (harkimus.js and harkimus.wasm, built
// from the C++ sources), draws its frames on the canvas (vga.js), shows the game as text where
// the screen would be too small (the text view, from the game's own pieces of text), hands it
// the keyboard and the touch keys, keeps the screen's text for screen readers, and speaks
// Finnish or English. The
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
// - click on the text view's option buttons and its "More below" sign, scroll on the text view
//   (CSSOM View), and localStorage for the text size chosen.
// - click on the touch keys and the screen (UI Events; a tap on a touch screen is a click too):
//   the touch keys are handed to the game as the keys they show, by the same path as a
//   keyboard's; a click on the screen (or its text) in a pause ends it as a modifier key alone
//   does, in a key wait it goes on as Space. The textarea's inputmode (HTML) asks for the
//   system keyboard only where the game waits for free text. mousedown on the page's own
//   buttons is kept from taking the focus from the game.
// - Tab after Esc is left to the browser (its focus navigation): the way out of the game.
// - the address's query (URL, URLSearchParams; History's replaceState) and localStorage (HTML
//   Web Storage): the language asked for, and the one chosen; the game kept across visits is
//   saved_game.js's; navigator.serviceWorker
//   (Service Workers) registers sw.js, which keeps the site for playing offline.
import {PALETTE, VgaScreen, readable} from './vga.js';
import {WORDS} from './words.js';
import {SavedGame} from './saved_game.js';
// The modifier bits of web::modifier, the waits of web::Wait, the pieces of web::Text and the
// game's languages, made from the C++ side's.
import {SHIFT, CTRL, ALT, META, ALT_GRAPH, WAIT_LINE, WAIT_KEY, WAIT_PAUSE, TEXT_PART, TEXT_PROSE,
        TEXT_PLACED, TEXT_OPTION, TEXT_BLOCK, TEXT_ROW, TEXT_PROMPT, TEXT_TYPED, TEXT_ENTERED,
        LANGUAGES} from './codes.js';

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
// Parts of the story kept in the text view (a part begins where the game cleared the screen;
// a whole game has about thirty): older ones are dropped.
const TRANSCRIPT_PARTS = 60;


const $ = (id) => document.getElementById(id);
const canvas = $('canvas');
const keys = $('keys');
const screenText = $('screen-text');
const textView = $('text-view');
const announcements = $('announcements');
const status = $('status');
const again = $('again');
const touchWait = $('touch-wait');
const savedGame = new SavedGame({
    status, goOn: $('go-on'), newGame: $('new-game'), words: () => words(),
    // A new game: the one waiting at its prompt is broken off, and the next starts from the title.
    startAgain() {
        restart = events !== 0;
        if (restart) sendBreak();
        else play();
        keys.focus({preventScroll: true});
    },
    focusGame: () => keys.focus({preventScroll: true}),
});
const more = $('more');

let game = null;        // the emscripten module
let events = 0;         // the address of the running game's event source; 0 while none runs
let sleeper = null;     // resolves the game's current wait
let sleepTimer = 0;
let glyphs = [];        // the character of every byte, for the screen's text
let screen = null;
let textStale = false;
let failure = '';
let wait = -1;          // the wait the game is in (WAIT_*), -1 before the first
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
        queueMicrotask(writeScreenText);
    },
    announce(line) {
        const w = words();
        const said = SEPARATOR.test(line) ? w.separator : DECORATION.test(line) ? w.frame : line;
        // A frame or a separator once, however many lines of it there are in a row.
        if ((said === w.separator || said === w.frame) && announcements.lastElementChild?.textContent === said) return;
        say(said);
    },
    waiting(kind) {
        wait = kind;
        showTouchKeys();
        showTurn();
    },
    text(kind, data) {
        storyText(kind, data);
    },
    started(address) {
        events = address;
        clearStory();
        // A game taken up again: its story so far first, then the scene it went on from.
        if (resumedStory) replayStory(resumedStory);
        resumedStory = null;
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
        endStory();
        if (restart) {
            restart = false;
            failure = '';
            setTimeout(play);  // once this game's call has returned
            return;
        }
        document.body.classList.add('ended');
        status.textContent = failure ? words().failed(failure) : words().ended;
        sayEnding(status.textContent);
        failure = '';
        again.hidden = false;
        if (document.activeElement === keys) again.focus();
        showFocus();
    },
    failed(what) {
        console.error('harkimus:', what);
        failure = what;
    },
    // The game kept across visits (saved_game.js).
    keepGame: (text) => savedGame.keep(text, storyLog),
    forgetGame: () => savedGame.forget(),
    savedGameRefused: (why) => savedGame.refused(why),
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

// ---- The game as text (the text view) ---------------------------------------------------------
// The story so far as a person reads it on a small screen, from the game's own pieces
// (Page::text, src/web/text_view.cpp), not from its frames: prose lines flow as paragraphs at any
// width; a picture or a table (the title's frame, the credits, the camel's card, the sign) keeps
// its rows whole, scaled to the width or scrolled sideways in its own box; each menu option is a
// button with its words, one tap typing its letter and Enter; a cleared screen begins a new part
// below the old ones. Each colour that would not stand out from its background takes a brighter
// form. When the game waits, the text since the player last answered is shown from its first
// line where it does not all fit, with a sign that there is more below.
let part = null;        // the current part's <section>
let paragraph = null;   // the <p> that prose lines join, while one is open
let rows = null;        // the rows' box of the picture or table being given
let menu = [];          // the options offered since the last answer: {letter, button}
let promptLine = null;  // the prompt being answered: {typed, cursor} elements
let typedLength = 0;    // characters typed after it so far
let turn = null;        // the first element of what came since the player last answered
let turnOpen = true;    // the next element appended begins a new turn

function cellColour(colour, against) {
    return `rgb(${readable(colour, against).join(' ')})`;
}

// Encoded runs (two hex digits of attribute, the text, U+001F each) as spans in their colours.
function runSpans(data) {
    const spans = [];
    for (const run of data.split('\x1f')) {
        if (!run) continue;
        const attribute = parseInt(run.slice(0, 2), 16);
        const span = document.createElement('span');
        span.textContent = run.slice(2);
        const background = attribute >> 4 & 7;
        span.style.color = cellColour(attribute & 15, background);
        if (background) span.style.backgroundColor = `rgb(${PALETTE[background].join(' ')})`;
        spans.push(span);
    }
    return spans;
}

const runsText = (data) => data.split('\x1f').map((run) => run.slice(2)).join('');

function append(element) {
    if (!part) newPart();
    part.append(element);
    if (turnOpen) {
        // Where what came since the player last answered begins (tests look for it too).
        turn?.removeAttribute('data-turn');
        turn = element;
        turn.dataset.turn = '';
        turnOpen = false;
    }
    return element;
}

function newPart() {
    part = document.createElement('section');
    part.className = 'part';
    textView.append(part);
    paragraph = null;
    rows = null;
    const parts = textView.querySelectorAll('.part');
    for (let i = 0; i < parts.length - TRANSCRIPT_PARTS; i++) parts[i].remove();
}

function proseLine(data) {
    rows = null;
    const text = runsText(data);
    if (!text.trim()) {
        paragraph = null;  // an empty line ends a paragraph
        return;
    }
    if (DECORATION.test(text)) {
        // A rule of dashes between scenes: a rule, read as none.
        paragraph = null;
        const rule = document.createElement('hr');
        rule.style.color = cellColour(parseInt(data.slice(0, 2), 16) & 15, 0);
        append(rule);
        return;
    }
    // The lines of a paragraph go on in its colour; a line in another colour (a warning after
    // the story) or one that begins with a dash (an item of a list) starts one of its own.
    const colour = data.slice(0, 2);
    if (paragraph && paragraph.dataset.colour === colour && !/^ *-/.test(text)) {
        paragraph.append(' ', ...runSpans(data));
        return;
    }
    paragraph = append(document.createElement('p'));
    paragraph.dataset.colour = colour;
    paragraph.append(...runSpans(data));
}

function placedLine(data) {
    paragraph = null;
    rows = null;
    const line = document.createElement('p');
    line.className = 'placed';
    line.append(...runSpans(data));
    append(line);
}

function blockRow(data) {
    if (!rows) startBlock();
    const row = document.createElement('div');
    const spans = runSpans(data);
    row.append(...(spans.length ? spans : [' ']));
    // A row of a frame (no letter, no digit) is a picture's alone: not read out.
    if (DECORATION.test(row.textContent)) row.setAttribute('aria-hidden', 'true');
    rows.append(row);
    rows.style.setProperty('--columns', Math.max(Number(rows.style.getPropertyValue('--columns') || 0),
                                                [...row.textContent].length));
}

function startBlock() {
    paragraph = null;
    rows = append(document.createElement('div'));
    rows.className = 'block';
}

function optionLine(data) {
    paragraph = null;
    rows = null;
    const letter = data[0];
    let list = part?.lastElementChild;
    if (list?.tagName !== 'OL' || list.classList.contains('spent')) list = append(document.createElement('ol'));
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.disabled = true;  // until the game asks for the command
    button.dataset.letter = letter;
    button.append(...runSpans(data.slice(1)));
    button.addEventListener('mousedown', (e) => e.preventDefault());  // the keys stay with the game
    button.addEventListener('click', () => choose(letter));
    item.append(button);
    list.append(item);
    menu.push({letter, words: runsText(data.slice(1)), button});
}

function promptAsked(data) {
    paragraph = null;
    rows = null;
    const line = append(document.createElement('p'));
    line.className = 'prompt';
    const typed = document.createElement('span');
    typed.className = 'typed';
    const cursor = document.createElement('span');
    cursor.className = 'cursor';
    cursor.textContent = ' ';
    line.append(...runSpans(data), typed, cursor);
    promptLine = {typed, cursor};
    typedLength = 0;
    for (const {button} of menu) button.disabled = false;
}

function lineTyped(text) {
    if (!promptLine) return;
    promptLine.typed.textContent = text;
    // A new cursor after the text rather than the old one moved along: nothing that was drawn
    // shifts as the player types.
    const cursor = promptLine.cursor.cloneNode(true);
    promptLine.cursor.replaceWith(cursor);
    promptLine.cursor = cursor;
    typedLength = [...text].length;
}

// The line entered: it stays after its prompt, the options offered are spent (the chosen one
// marked), and the screen reader hears the command that the next lines answer.
function lineEntered(text) {
    if (promptLine) {
        promptLine.typed.textContent = text;
        promptLine.cursor.remove();
        promptLine = null;
    }
    const chosen = menu.find(({letter}) => letter === text);
    for (const {letter, button} of menu) {
        button.disabled = true;
        button.closest('ol').classList.add('spent');
        if (letter === text) {
            button.classList.add('chosen');
            const said = document.createElement('span');
            said.className = 'visually-hidden';
            said.textContent = ` (${words().chosen})`;
            button.append(said);
        }
    }
    menu = [];
    typedLength = 0;
    if (replaying) {
        // heard before the visit ended
    } else if (chosen) {
        say(words().chose(chosen.words));
    } else if (text.trim()) {
        say(words().typed(text));
    }
    turnOpen = true;
}

// The pieces given since the oldest part still shown, kept with the game across visits so that
// the story so far comes back with it (saved_game.js); `replaying` while they are given again,
// which the reader has heard already.
let storyLog = [];
let resumedStory = null;  // the pieces of a game being taken up, until it has started
let replaying = false;

function logPiece(kind, data) {
    if (kind === TEXT_TYPED) return;  // the line entered says it whole
    if (kind === TEXT_PART) {
        const parts = storyLog.reduce((n, [k]) => n + (k === TEXT_PART ? 1 : 0), 0);
        if (parts >= TRANSCRIPT_PARTS) storyLog = storyLog.slice(storyLog.findIndex(([k], i) => i > 0 && k === TEXT_PART));
    }
    storyLog.push([kind, data]);
}

// The story so far of a game taken up again, as it was when the game was kept.
function replayStory(pieces) {
    replaying = true;
    try {
        for (const [kind, data] of pieces) storyText(kind, data);
    } finally {
        replaying = false;
    }
}

function storyText(kind, data) {
    logPiece(kind, data);
    switch (kind) {
        case TEXT_PART:
            newPart();
            turnOpen = true;
            return;
        case TEXT_PROSE: return proseLine(data);
        case TEXT_PLACED: return placedLine(data);
        case TEXT_OPTION: return optionLine(data);
        case TEXT_BLOCK: return startBlock();
        case TEXT_ROW: return blockRow(data);
        case TEXT_PROMPT: return promptAsked(data);
        case TEXT_TYPED: return lineTyped(data);
        case TEXT_ENTERED: return lineEntered(data);
    }
}

// One tap on an option: its letter and Enter, typed by the keyboard's own path, after the keys
// that take back whatever was typed on the line already.
function choose(letter) {
    if (!events || wait !== WAIT_LINE) return;
    for (let i = typedLength; i > 0; i--) sendKey('Backspace', 'Backspace', 0);
    sendKey(letter, /^[A-Z]$/.test(letter) ? `Key${letter}` : '', 0);
    sendKey('Enter', 'Enter', 0);
    keys.focus({preventScroll: true});
}

// The game waits: what came since the player last answered, from its first line where it
// does not all fit (else the latest, the prompt with it), and nothing moved while the page is
// pinch-zoomed.
let placedAt = -1;      // where showTurn() last left the view's scroll

// `unmoved`: only if the player has not scrolled the view since (a resize, the text size
// changed), so that nobody reading back is taken away from it.
function showTurn({unmoved = false} = {}) {
    if (document.documentElement.dataset.view !== 'text') {
        more.hidden = true;
        return;
    }
    if (window.visualViewport && window.visualViewport.scale > 1.01) return;
    if (unmoved && placedAt >= 0 && Math.abs(textView.scrollTop - placedAt) > 2) return showMore();
    const box = textView.getBoundingClientRect();
    const padding = parseFloat(getComputedStyle(textView).paddingTop) || 0;
    const top = turn?.isConnected ? turn.getBoundingClientRect().top - box.top + textView.scrollTop - padding : 0;
    // Free text is typed on the system keyboard: the prompt stays in view above it.
    const freeText = wait === WAIT_LINE && menu.length === 0;
    const fits = textView.scrollHeight - top <= textView.clientHeight;
    textView.scrollTop = fits || freeText || !turn?.isConnected ? textView.scrollHeight : top;
    placedAt = textView.scrollTop;
    showMore();
    // Blocks too wide for the view scroll sideways: those are reached by Tab, to scroll by key.
    for (const block of textView.querySelectorAll('.block')) {
        const wide = block.scrollWidth > block.clientWidth + 1;
        if (wide) block.tabIndex = 0;
        else block.removeAttribute('tabindex');
        block.classList.toggle('wide', wide);
    }
}

// The sign that more of the story is below the view, and a way there.
function showMore() {
    more.hidden = document.documentElement.dataset.view !== 'text' ||
        textView.scrollTop + textView.clientHeight >= textView.scrollHeight - 2;
}

textView.addEventListener('scroll', showMore, {passive: true});
more.addEventListener('mousedown', (e) => e.preventDefault());
more.addEventListener('click', () => {
    textView.scrollBy({top: textView.clientHeight * 0.8});
    showMore();  // at once, not only at the scroll event's frame
    if (events) keys.focus({preventScroll: true});
});

// The end: nothing waits any more, so no cursor shows and no option can be chosen.
function endStory() {
    promptLine?.cursor.remove();
    promptLine = null;
    for (const {button} of menu) button.disabled = true;
    menu = [];
    showMore();
}

// How the game ended, as the story's last line, whole.
function sayEnding(text) {
    const line = document.createElement('p');
    line.className = 'ending';
    line.textContent = text;
    append(line);
    showTurn();
}

// A new game: the story starts again from its first part.
function clearStory() {
    storyLog = [];
    textView.replaceChildren();
    part = paragraph = rows = promptLine = turn = null;
    menu = [];
    turnOpen = true;
    placedAt = -1;
}
// The text view's own text size, as reading apps have it, kept for the next visit; the
// browser's zoom and font size count on top of it.
const TEXT_SIZES = [0.8, 0.9, 1, 1.15, 1.3, 1.5, 1.75, 2];
let textSize = 2;

function setTextSize(index, {remember = true} = {}) {
    textSize = Math.max(0, Math.min(TEXT_SIZES.length - 1, index));
    document.documentElement.style.setProperty('--text-scale', TEXT_SIZES[textSize]);
    $('smaller').disabled = textSize === 0;
    $('larger').disabled = textSize === TEXT_SIZES.length - 1;
    if (remember) {
        try {
            localStorage.setItem('harkimus.textSize', String(TEXT_SIZES[textSize]));
        } catch {
            // not remembered, then
        }
    }
    showTurn({unmoved: true});
}

for (const [id, step] of [['smaller', -1], ['larger', 1]]) {
    $(id).addEventListener('mousedown', (e) => {
        if (events) e.preventDefault();
    });
    $(id).addEventListener('click', () => setTextSize(textSize + step));
}
try {
    const kept = TEXT_SIZES.indexOf(Number(localStorage.getItem('harkimus.textSize')));
    setTextSize(kept < 0 ? 2 : kept, {remember: false});
} catch {
    setTextSize(2, {remember: false});
}
// ---- end of the text view ---------------------------------------------------------------------

// The characters of cells[from, to).
function cellText(from, to) {
    return Array.from({length: to - from}, (_, i) => glyphs[cells[from + i] & 0xff]).join('');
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
    if (!language) return;
    // The game kept from the last visit goes on, if the game takes it up (saved_game.js).
    const kept = savedGame.take(args[1]);
    const saved = kept === null ? 0 : withStrings([kept], (text) => game._harkimus_saved_game(language, text));
    resumedStory = saved !== 0 ? savedGame.story() : null;
    game._harkimus_play(language, saved);
    savedGame.started(saved !== 0);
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
    showTouchKeys();
    showTurn();
    if (events) keys.focus({preventScroll: true});
});
// index.html's fit chooses the view first (its listener came first).
window.addEventListener('resize', () => {
    showTouchKeys();
    showTurn({unmoved: true});
});
// The game as text fits the visual viewport: what an on-screen keyboard leaves of the height
// (it may shrink the visual viewport alone, leaving the layout as it was), so that the prompt
// stays in view above it.
window.visualViewport?.addEventListener('resize', () => {
    if (Math.abs(window.visualViewport.scale - 1) > 0.01) return;  // a pinch zoom, not a keyboard
    document.documentElement.style.setProperty('--visible-height', `${window.visualViewport.height}px`);
    showTurn({unmoved: true});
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
for (const control of [$('touch'), $('break'), $('language'), $('view'), $('fullscreen'), $('go-on'), $('new-game')]) {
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
// Esc takes the question back wherever the focus is, the asking button's own included; and so
// does the focus moving from it back into the game (Tab, Shift+Tab).
document.addEventListener('keydown', (e) => {
    if (asking && (e.target !== asking || e.key === 'Escape')) stopAsking();
}, {capture: true});
document.addEventListener('focusin', (e) => {
    if (asking && e.target !== asking && (e.target !== keys || e.relatedTarget === asking)) stopAsking();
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
    const options = wait === WAIT_LINE ? menu : [];
    const freeText = wait === WAIT_LINE && !options.length;
    // In the text view the options are buttons in the text itself; on the VGA screen each is
    // a touch key with its words. Either is one tap.
    if (options.length && document.documentElement.dataset.view !== 'text') {
        for (const {letter, words: label} of options) {
            const key = touchKey(label, () => choose(letter));
            key.className = 'option';
            key.dataset.letter = letter;
            row.push(key);
        }
    } else if (freeText) {
        row.push(touchKey(w.keyboard, () => keys.blur(), {wide: true}));  // focused again at once
    } else if (wait === WAIT_KEY) {
        row.push(touchKey(w.anyKey, () => sendKey(' ', 'Space', 0), {wide: true}));
    } else if (wait === WAIT_PAUSE) {
        row.push(touchKey(w.pause, endPause, {wide: true}));
    }
    touchWait.classList.toggle('options', row.length > 0 && row[0].className === 'option');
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
        tellWorkerLanguage();
    }
    const w = words();
    keys.setAttribute('aria-label', w.keys);
    $('touch').setAttribute('aria-label', w.touch);
    $('screen-text-region').setAttribute('aria-label', w.screenText);
    document.querySelector('#touch-fixed [data-key="Backspace"]').setAttribute('aria-label', w.backspace);
    textView.setAttribute('aria-label', w.story);
    $('text-size').setAttribute('aria-label', w.textSize);
    $('smaller').setAttribute('aria-label', w.smaller);
    $('larger').setAttribute('aria-label', w.larger);
    showTouchKeys();
    if (events) {
        restart = true;
        sendBreak();
    }
}

$('language').addEventListener('click', () => {
    // The next of the game's languages, after the last the first (index.html's switch shows it).
    const next = LANGUAGES[(LANGUAGES.indexOf(document.documentElement.lang) + 1) % LANGUAGES.length];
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

    // The language remembered is localStorage's: where the page the worker answered had
    // another written in (chosen meanwhile on a page that did not tell it), this one's follows,
    // before the game starts.
    const remembered = storedLanguage();
    const given = document.documentElement.dataset.remembered;
    const language = given !== undefined && given !== (remembered ?? '') &&
        new URLSearchParams(location.search).get('lang') === null && LANGUAGES.includes(remembered)
        ? remembered : document.documentElement.lang;
    setLanguage(language, {remember: false});
    tellWorkerLanguage();
    keys.focus();
    showFocus();
    play();
}

start().then(keepForOffline, async (error) => {
    console.error(error);
    status.textContent = words().notLoaded(error.message);
    if (await droppedVersion()) location.reload();
}).catch((error) => console.warn('harkimus: no offline play:', error.message));

function storedLanguage() {
    try {
        return localStorage.getItem('harkimus.lang');
    } catch {
        return null;
    }
}

// What localStorage remembers, told to the service worker that answers the next visit (sw.js),
// once there is one.
function tellWorkerLanguage() {
    navigator.serviceWorker?.ready.then((registration) => {
        registration.active?.postMessage({language: storedLanguage() ?? ''});
    });
}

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
    if (!('serviceWorker' in navigator)) return;
    await navigator.serviceWorker.register('sw.js');
    tellWorkerLanguage();
}
