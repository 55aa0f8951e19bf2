// The page's words: one table per language of the game's list, with the same entries, written
// into the built page for every one of them, and a word missing from a table stops the build
// rather than leaving a hole in the page.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {describe, it, SITE} from './browser.mjs';
import {WORDS} from '../../web/words.js';
import {fill} from '../../web/tools/words.mjs';

describe('the page\'s words', () => {
    it('has the same entries, of the same kinds, in every language', {timeout: 10000}, () => {
        const kinds = (table) => Object.fromEntries(Object.entries(table).map(([key, word]) => [key, typeof word]));
        for (const [language, table] of Object.entries(WORDS)) assert.deepEqual(kinds(table), kinds(WORDS.fi), language);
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
            ['  <section id="s-{l}" data-w="a" data-w-each></section>',
             '  <section id="s-fi" data-l="fi">yksi</section>\n  <section id="s-en" data-l="en" lang="en">one</section>'],
            ['<html lang="fi" data-w-languages>', '<html lang="fi" data-languages="fi en">'],
        ];
        for (const [template, expected] of cases) assert.equal(fill(template, words, ['fi', 'en']), expected, template);
        assert.throws(() => fill('<p data-w="c"></p>', words, ['fi', 'en']), /no fi word "c"/);
        assert.throws(() => fill('<p data-w="a">text</p>', words, ['fi', 'en']), /not on an empty element/);
        assert.throws(() => fill('<p data-w="a"></p>', words, ['fi', 'en', 'xx']), /no xx word "a"/);
    });

    // The list of languages is the game's (src/story/languages.hpp), and the page follows it: a
    // stand-in list with a third language, run through the site's own build steps, gives that
    // language its place in the switch, its help, its title and its style rule.
    it('follows the game\'s list of languages, a third one included', {timeout: 30000}, () => {
        const checkout = path.resolve(import.meta.dirname, '../..');
        const out = fs.mkdtempSync(path.join(os.tmpdir(), 'harkimus-languages-'));
        try {
            const run = spawnSync(process.env.CMAKE ?? 'cmake', [
                `-DKEYS=${checkout}/src/web/key_translation.hpp`, `-DPAGE=${checkout}/src/web/page.hpp`,
                `-DLANGUAGES=${checkout}/tests/languages/stand_in/story/languages.hpp`,
                `-DOUTPUT=${out}/codes.js`, `-DCSS=${checkout}/web/harkimus.css`,
                `-DCSS_OUTPUT=${out}/harkimus.css`, '-P', `${checkout}/src/web/page_codes_js.cmake`,
            ], {encoding: 'utf8'});
            assert.equal(run.status, 0, run.stderr);
            const codes = fs.readFileSync(path.join(out, 'codes.js'), 'utf8');
            assert.match(codes, /^export const LANGUAGES = \['fi', 'en', 'xx'\];$/m);
            const css = fs.readFileSync(path.join(out, 'harkimus.css'), 'utf8');
            for (const code of ['fi', 'en', 'xx'])
                assert.ok(css.includes(`html:not(:lang(${code})) [data-l="${code}"]`), code);
            const stand_in = {...WORDS.en, language: 'Stand-in', help: '<h2 id="help-xx-heading">Stand-in help</h2>'};
            const page = fill(fs.readFileSync(path.join(checkout, 'web/index.html'), 'utf8'),
                              {...WORDS, xx: stand_in}, ['fi', 'en', 'xx']);
            assert.match(page, /<html lang="fi" data-languages="fi en xx">/);
            assert.match(page, /<title [^>]*data-xx="Harkimus - Text Adventure Series PART II"/);
            // The switch goes on to the next language: fi to en, en to xx, xx back to fi.
            const button = /<button id="language"[^>]*>([\s\S]*?)<\/button>/.exec(page)[1];
            assert.match(button, /<span data-l="fi" lang="en"[^>]*>In English<\/span>/);
            assert.match(button, /<span data-l="en" lang="xx"[^>]*>Stand-in<\/span>/);
            assert.match(button, /<span data-l="xx" lang="fi"[^>]*>Suomeksi<\/span>/);
            assert.match(page, /<section id="help-xx" aria-labelledby="help-xx-heading" data-l="xx" lang="xx">/);
        } finally {
            fs.rmSync(out, {recursive: true, force: true});
        }
    });

    it('is in the built page in every language of the game\'s list', {timeout: 10000}, async () => {
        const page = fs.readFileSync(path.join(SITE, 'index.html'), 'utf8');
        assert.doesNotMatch(page, /data-w/);
        const {LANGUAGES} = await import(pathToFileURL(path.join(SITE, 'codes.js')).href);
        assert.deepEqual(Object.keys(WORDS), LANGUAGES);
        for (const language of LANGUAGES) assert.ok(page.includes(WORDS[language].noScript), language);
        assert.match(page, /<h2 id="help-fi-heading">Näin pelaat<\/h2>/);
        assert.match(page, /<h2 id="help-en-heading">How to play<\/h2>/);
    });
});
