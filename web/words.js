// The page's own words, one table per language: what page.js says and labels, and the words of
// index.html, which the build writes into the page from here (web/tools/words.mjs), so that the
// built page holds them as text before any script runs. Entries that go into the page may hold
// HTML (<kbd>, <code>); the others are plain text.
//
// The program's own words are elsewhere: the story's texts in src/story/finnish.hpp and
// english.hpp, and its messages (--help, errors, the size notice) in
// src/story/finnish_messages.hpp and english_messages.hpp. The browser's game prints the story's.
export const WORDS = {
    fi: {
        // index.html
        title: 'Harkimus - Tekstiseikkailusarja OSA II',
        subtitle: 'Tekstiseikkailusarja OSA II',
        showScreen: 'VGA-ruutu',
        showText: 'Tekstinä',
        language: 'Suomeksi',
        languageTitle: 'Sivu ja peli suomeksi (käynnissä oleva peli alkaa alusta)',
        focusNotice: '<span class="by-mouse">Napsauta</span><span class="by-touch">Napauta</span> ruutua, niin näppäimet ohjaavat peliä.<span class="by-mouse"> <kbd>Esc</kbd> ja sitten <kbd>Tab</kbd> vie pois pelistä.</span>',
        keysHint: 'Esc ja sitten Tab vie pois pelistä.',
        space: 'Väli',
        fullscreen: 'Koko näyttö',
        again: 'Pelaa uudestaan',
        noScript: 'Peli tarvitsee JavaScriptin.',
        help: `
    <h2 id="help-fi-heading">Näin pelaat</h2>
    <ul>
      <li>Joka kohtaus päättyy kirjaimin merkittyihin vaihtoehtoihin ja kehotteeseen, kuten
        <code>COMMAND [A,B,X]?</code>. Kirjoita kirjain ja paina <kbd>Enter</kbd>.</li>
      <li><strong>Laita Caps Lock päälle:</strong> vain isot kirjaimet ovat komentoja, <kbd>a</kbd> ei ole <kbd>A</kbd>.</li>
      <li><kbd>Askelpalautin</kbd> pyyhkii merkin, ja tauon voi ohittaa millä tahansa näppäimellä.
        <kbd>Ctrl</kbd>+<kbd>Pause</kbd>, <kbd>Ctrl</kbd>+<kbd>\\</kbd> tai <kbd>Ctrl</kbd>+<kbd>4</kbd> lopettaa
        pelin heti; <em>Break</em>-painike kysyy ensin.</li>
      <li>Pelistä pääsee pois näppäimistöllä painamalla <kbd>Esc</kbd> ja sitten <kbd>Tab</kbd>
        (tai <kbd>Shift</kbd>+<kbd>Tab</kbd>): Esc pyyhkii rivin, ja Tab vie sivun seuraavaan
        painikkeeseen. Pelkkä <kbd>Tab</kbd> kuuluu peliin.</li>
      <li>Kosketusnäytöllä ruudun alla (vaakasuuntaisessa puhelimessa sen vieressä) ovat näppäimet,
        joita peli kulloinkin odottaa; napautus ruutuun jatkaa tauosta ja näppäintä odottavasta
        kohdasta, ja vapaat vastaukset, kuten nimi, kirjoitetaan laitteen omalla näppäimistöllä.
        Pystyasennossa puhelin näyttää pelin tekstinä; yläkulman <em>VGA-ruutu</em>-painike
        näyttää sen VGA-ruudulla.</li>
      <li>Yläkulman painike vaihtaa sivun ja pelin kielen; kesken pelin se kysyy ensin, sillä peli
        alkaa alusta.</li>
    </ul>
    <p><a href="fonts.txt">Fontin lisenssi</a></p>
`,
        // page.js, and the labels it sets
        ended: 'Peli on päättynyt.',
        failed: (what) => `Peli päättyi virheeseen: ${what}`,
        notLoaded: (what) => `Peliä ei voitu ladata: ${what}`,
        separator: 'erotinviiva',
        frame: 'kehys',
        confirmBreak: 'Lopeta peli?',
        confirmLanguage: 'Aloitetaanko alusta suomeksi?',
        screenText: 'Pelin ruutu tekstinä',
        leftGame: 'Näppäimet eivät enää ohjaa peliä.',
        keys: 'Pelin näppäimistö',
        touch: 'Kosketusnäppäimet',
        anyKey: 'Jatka (mikä tahansa näppäin)',
        pause: 'Jatka',
        keyboard: 'Kirjoita näppäimistöllä',
        backspace: 'Askelpalautin',
        // saved_game.js, and its buttons in index.html
        resumed: 'Peli jatkuu siitä, mihin jäit.',
        goOn: 'Jatka',
        newGame: 'Uusi peli',
        savedDamaged: 'Tallennettu peli oli vioittunut, joten peli alkaa alusta.',
        savedOtherVersion: 'Tallennettu peli oli pelin toisesta versiosta, joten peli alkaa alusta.',
        // the game as text
        story: 'Tarina tähän asti',
        more: 'Lisää alempana',
        chosen: 'valittu',
        chose: (option) => `Valitsit: ${option}`,
        typed: (text) => `Kirjoitit: ${text}`,
        textSize: 'Tekstin koko',
        smaller: 'Pienempi teksti',
        larger: 'Suurempi teksti',
    },
    en: {
        // index.html
        title: 'Harkimus - Text Adventure Series PART II',
        subtitle: 'Text Adventure Series PART II',
        showScreen: 'VGA screen',
        showText: 'As text',
        language: 'In English',
        languageTitle: 'The page and the game in English (a game being played starts again)',
        focusNotice: '<span class="by-mouse">Click</span><span class="by-touch">Tap</span> the screen to play with the keyboard.<span class="by-mouse"> <kbd>Esc</kbd>, then <kbd>Tab</kbd> leaves the game.</span>',
        keysHint: 'Esc, then Tab leaves the game.',
        space: 'Space',
        fullscreen: 'Full screen',
        again: 'Play again',
        noScript: 'The game needs JavaScript.',
        help: `
    <h2 id="help-en-heading">How to play</h2>
    <ul>
      <li>Every scene ends in a menu of lettered options and a prompt such as
        <code>COMMAND [A,B,X]?</code>. Type the letter and press <kbd>Enter</kbd>.</li>
      <li><strong>Turn Caps Lock on:</strong> only capital letters are commands, <kbd>a</kbd> is not <kbd>A</kbd>.</li>
      <li><kbd>Backspace</kbd> erases, any key ends a pause, and <kbd>Ctrl</kbd>+<kbd>Pause</kbd>,
        <kbd>Ctrl</kbd>+<kbd>\\</kbd> or <kbd>Ctrl</kbd>+<kbd>4</kbd> ends the game at once; the
        <em>Break</em> button asks first.</li>
      <li>To leave the game by keyboard press <kbd>Esc</kbd>, then <kbd>Tab</kbd> (or
        <kbd>Shift</kbd>+<kbd>Tab</kbd>): Esc erases the line, and Tab moves on to the page's next
        button. <kbd>Tab</kbd> on its own stays with the game.</li>
      <li>On a touch screen the keys the game waits for are below the screen (beside it on a phone
        on its side); a tap on the screen ends a pause or a key wait, and answers such as
        a name are typed on the device's keyboard. A phone held upright shows the game as text;
        the <em>VGA screen</em> button at the top shows it on the VGA screen.</li>
      <li>The button at the top switches the page and the game to the language it names; during a
        game it asks first, as the game starts again.</li>
    </ul>
    <p><a href="fonts.txt">The font's licence</a></p>
`,
        // page.js, and the labels it sets
        ended: 'The game has ended.',
        failed: (what) => `The game ended in an error: ${what}`,
        notLoaded: (what) => `The game could not be loaded: ${what}`,
        separator: 'separator',
        frame: 'frame',
        confirmBreak: 'End the game?',
        confirmLanguage: 'Restart in English?',
        screenText: 'The game\'s screen as text',
        leftGame: 'The keys no longer go to the game.',
        keys: 'The game\'s keyboard',
        touch: 'Touch keys',
        anyKey: 'Continue (any key)',
        pause: 'Continue',
        keyboard: 'Type on the keyboard',
        backspace: 'Backspace',
        // saved_game.js, and its buttons in index.html
        resumed: 'The game carries on from where you left off.',
        goOn: 'Carry on',
        newGame: 'New game',
        savedDamaged: 'The saved game was damaged, so a new game begins.',
        savedOtherVersion: 'The saved game was from another version, so a new game begins.',
        // the game as text
        story: 'The story so far',
        more: 'More below',
        chosen: 'chosen',
        chose: (option) => `You chose: ${option}`,
        typed: (text) => `You typed: ${text}`,
        textSize: 'Text size',
        smaller: 'Smaller text',
        larger: 'Larger text',
    },
};
