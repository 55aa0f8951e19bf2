// The page's words: one table per language with the same entries, written into the built page
// for both languages, and a word missing from a table stops the build rather than leaving a
// hole in the page.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import {describe, it, SITE} from './browser.mjs';
import {WORDS} from '../../web/words.js';
import {fill} from '../../web/tools/words.mjs';

describe('the page\'s words', () => {
    it('has the same entries, of the same kinds, in Finnish and English', {timeout: 10000}, () => {
        const kinds = (table) => Object.fromEntries(Object.entries(table).map(([key, word]) => [key, typeof word]));
        assert.deepEqual(kinds(WORDS.en), kinds(WORDS.fi));
        for (const [language, table] of Object.entries(WORDS)) {
            for (const [key, word] of Object.entries(table)) {
                if (typeof word === 'string') assert.notEqual(word.trim(), '', `${language}.${key}`);
            }
        }
    });

    it('fills every kind of place, and refuses a word that is not there', {timeout: 10000}, () => {
        const words = {fi: {a: 'yksi', b: 'kaksi <kbd>K</kbd>', bTitle: 'K'}, en: {a: 'one', b: 'two', bTitle: 'T'}};
        const cases = [
            ['<title data-w="a"></title>', '<title data-fi="yksi" data-en="one">yksi</title>'],
            ['<p data-w="a"></p>', '<p><span data-l="fi">yksi</span><span data-l="en" lang="en">one</span></p>'],
            ['<div data-l="en" lang="en" data-w="a"></div>', '<div data-l="en" lang="en">one</div>'],
            ['<span data-w="b" data-w-other></span>',
             '<span><span data-l="en" lang="fi" title="K">kaksi <kbd>K</kbd></span><span data-l="fi" lang="en" title="T">two</span></span>'],
            ['<div id="x" data-w-label="a"></div>', '<div id="x" aria-label="yksi"></div>'],
        ];
        for (const [template, expected] of cases) assert.equal(fill(template, words), expected, template);
        assert.throws(() => fill('<p data-w="c"></p>', words), /no fi word "c"/);
        assert.throws(() => fill('<p data-w="a">text</p>', words), /not on an empty element/);
    });

    it('is in the built page in both languages', {timeout: 10000}, () => {
        const page = fs.readFileSync(path.join(SITE, 'index.html'), 'utf8');
        assert.doesNotMatch(page, /data-w/);
        for (const language of ['fi', 'en']) assert.ok(page.includes(WORDS[language].noScript), language);
        assert.match(page, /<h2 id="help-fi-heading">Näin pelaat<\/h2>/);
        assert.match(page, /<h2 id="help-en-heading">How to play<\/h2>/);
    });
});
