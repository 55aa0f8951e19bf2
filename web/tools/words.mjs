// Writes the page's words into index.html at build time, from web/words.js (one table per
// language), so that the built page holds them as text before any script runs, for every
// language of the game's list (LANGUAGES of codes.js, made from src/story/languages.hpp), the
// default first.
//
//   node words.mjs TEMPLATE WORDS_JS CODES_JS OUTPUT
//
// In the template:
// - <title data-w="KEY"></title>: the default language's text, with data-fi, data-en, ... for
//   the page's script to switch between;
// - an empty element with data-w="KEY": the word in each language, each in a span of its own
//   (data-l="fi", data-l="en" lang="en"), of which the page shows the one of its language; on an
//   element that is in one language already (data-l="xx"), that language's alone; with
//   data-w-other, each language's word is shown on the page of the language before it in the
//   list, the last's on the first's (the language switch, which goes on to the next);
// - an empty element with data-w="KEY" data-w-each: the element once for each language, with
//   the word inside, data-l and lang set, and "{l}" in its attributes the language's code;
// - data-w-label="KEY": an aria-label in the default language, which page.js sets to the page's
//   language;
// - data-w-languages (on <html>): the list, as data-languages="fi en", for the page's first
//   script.
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const attribute = (text) => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
const plain = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;');

export function fill(html, words, languages) {
    const [first] = languages;
    const word = (language, key) => {
        const text = words[language]?.[key];
        if (typeof text !== 'string') throw new Error(`words.js: no ${language} word "${key}"`);
        return text;
    };
    const lang = (language) => (language === first ? '' : ` lang="${language}"`);
    html = html.replace(/ data-w-languages\b/, () => ` data-languages="${languages.join(' ')}"`);
    html = html.replace(/<title data-w="(\w+)"><\/title>/, (_, key) =>
        `<title${languages.map((language) => ` data-${language}="${attribute(word(language, key))}"`).join('')}>` +
        `${plain(word(first, key))}</title>`);
    html = html.replace(/ data-w-label="(\w+)"/g, (_, key) => ` aria-label="${attribute(word(first, key))}"`);
    html = html.replace(/<(\w+)([^>]*?) data-w="(\w+)"( data-w-other| data-w-each)?([^>]*)><\/\1>/g,
                        (_, tag, before, key, kind, after, at, all) => {
        const attributes = before + after;
        if (kind === ' data-w-each') {
            // One under the other, each indented as the template's element is.
            const indent = /[ \t]*$/.exec(all.slice(0, at))[0];
            return languages.map((language) => `<${tag}${attributes.replaceAll('{l}', language)} ` +
                                               `data-l="${language}"${lang(language)}>${word(language, key)}</${tag}>`)
                .join(`\n${indent}`);
        }
        const one = /\bdata-l="(\w+)"/.exec(attributes)?.[1];
        let content;
        if (one) {
            content = word(one, key);
        } else if (kind === ' data-w-other') {
            content = languages.map((language, i) => {
                const shownOn = languages[(i + languages.length - 1) % languages.length];
                return `<span data-l="${shownOn}" lang="${language}"` +
                       (words[language][`${key}Title`] ? ` title="${attribute(word(language, `${key}Title`))}"` : '') +
                       `>${word(language, key)}</span>`;
            }).join('');
        } else {
            content = languages.map((language) => `<span data-l="${language}"${lang(language)}>` +
                                                  `${word(language, key)}</span>`).join('');
        }
        return `<${tag}${attributes}>${content}</${tag}>`;
    });
    const left = /data-w(-[a-z]+)?(="[^"]*")?/.exec(html);
    if (left) throw new Error(`index.html: ${left[0]} is not on an empty element`);
    return html;
}

async function main([template, wordsFile, codesFile, output]) {
    if (!output) {
        console.error('usage: node words.mjs TEMPLATE WORDS_JS CODES_JS OUTPUT');
        process.exit(2);
    }
    const {WORDS} = await import(pathToFileURL(path.resolve(wordsFile)).href);
    const {LANGUAGES} = await import(pathToFileURL(path.resolve(codesFile)).href);
    fs.writeFileSync(output, fill(fs.readFileSync(template, 'utf8'), WORDS, LANGUAGES));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) await main(process.argv.slice(2));
