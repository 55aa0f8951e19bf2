// The game kept across visits. At every command prompt the game hands the page its snapshot
// (src/engine/snapshot.hpp: ASCII text, which the game itself checks when it takes it up), and
// the page keeps it in localStorage, one per language; when a game ends in any way, the game
// says to forget it. On the next visit the game goes on from that prompt at once, the screen as
// it was, and the bar offers to go on or to start a new game. A kept text the game refuses
// goes, with a word to the player. While the offer stands, its buttons take Break's place
// (body.offering, harkimus.css). The storage being off or full is never the player's
// problem: the game then goes on unkept, as in 1998.
//
// Browser features it uses, and where they are defined: localStorage (HTML, Web Storage),
// click on its two buttons (UI Events).

const key = (language) => `harkimus.game.${language}`;
// The text view's story so far, beside the game it belongs to: the page's own pieces (kind and
// text, see page.js), given again when the game is taken up. Only shown as text, never as markup.
const storyKey = (language) => `harkimus.story.${language}`;
// A story longer than this (in UTF-16 units) is not kept; the game still is.
const LONGEST_STORY = 1 << 20;
// A snapshot's text is about 5.5 kB; one far longer is no snapshot, and is not copied onto the
// game's stack to find that out.
const LONGEST = 65536;

function read(language, where = key) {
    try {
        return localStorage.getItem(where(language));
    } catch {
        return null;  // storage off
    }
}

function write(language, text, where = key) {
    try {
        if (text === null) localStorage.removeItem(where(language));
        else localStorage.setItem(where(language), text);
    } catch {
        // storage off or full: this visit's game is not kept
    }
}

// The pieces kept, or an empty story where they are missing or not pieces.
function readStory(language) {
    try {
        const pieces = JSON.parse(read(language, storyKey) ?? '[]');
        if (Array.isArray(pieces) &&
            pieces.every((p) => Array.isArray(p) && p.length === 2 && Number.isInteger(p[0]) && typeof p[1] === 'string')) {
            return pieces;
        }
    } catch {
        // not JSON
    }
    return [];
}

export class SavedGame {
    // `status` is the bar's line, `goOn` and `newGame` its buttons for the offer; `words()` the
    // page's words of the moment; `startAgain()` gives the player a game from the title, and
    // `focusGame()` gives the game the keys.
    constructor({status, goOn, newGame, words, startAgain, focusGame}) {
        this.status = status;
        this.goOn = goOn;
        this.newGame = newGame;
        this.words = words;
        this.language = null;  // the running game's
        this.offered = false;
        this.refusal = null;  // why the text kept was not taken up, until the game has started
        this.saying = false;  // the bar says so, until the first prompt of the game
        goOn.addEventListener('click', () => {
            this.withdraw();
            focusGame();
        });
        newGame.addEventListener('click', () => {
            this.withdraw();
            if (this.language) {
                write(this.language, null);
                write(this.language, null, storyKey);
            }
            startAgain();
        });
    }

    // The text kept for a game in `language`, or null; from now on the game in play is that
    // language's. One too long to be a snapshot is given as empty, which the game refuses.
    take(language) {
        this.language = language;
        const text = read(language);
        return text !== null && text.length > LONGEST ? '' : text;
    }

    // The game has started (and waits): from the text kept (`resumed`), which is said, with the
    // choice beside it; or from its title, with the word why when a text kept was refused.
    started(resumed) {
        if (resumed) {
            this.offer();
        } else if (this.refusal) {
            this.status.textContent = this.refusal;
            this.saying = true;
        }
        this.refusal = null;
    }

    offer() {
        this.offered = true;
        document.body.classList.add('offering');
        this.status.textContent = this.words().resumed;
        this.goOn.hidden = false;
        this.newGame.hidden = false;
    }

    // The offer goes once the player has played on (the next prompt is kept) or the game ends.
    withdraw() {
        if (!this.offered) return;
        this.offered = false;
        document.body.classList.remove('offering');
        this.goOn.hidden = true;
        this.newGame.hidden = true;
        this.status.textContent = '';
    }

    // `story`: the text view's pieces so far, kept beside the game.
    keep(text, story = []) {
        this.withdraw();
        if (this.saying) this.status.textContent = '';
        this.saying = false;
        if (!this.language) return;
        // The old story goes first: a story that storage refuses leaves none rather than the
        // last one beside this game.
        write(this.language, null, storyKey);
        const pieces = JSON.stringify(story);
        if (pieces.length <= LONGEST_STORY) write(this.language, pieces, storyKey);
        write(this.language, text);
    }

    // The story so far of the game taken up.
    story() {
        return this.language ? readStory(this.language) : [];
    }

    forget() {
        this.withdraw();
        if (!this.language) return;
        write(this.language, null);
        write(this.language, null, storyKey);
    }

    // The game would not take up the text kept (`why`: "damaged" or "other-version"): it goes,
    // and the player is told why the game starts from its title.
    refused(why) {
        if (this.language) {
            write(this.language, null);
            write(this.language, null, storyKey);
        }
        this.refusal = why === 'other-version' ? this.words().savedOtherVersion : this.words().savedDamaged;
    }
}
