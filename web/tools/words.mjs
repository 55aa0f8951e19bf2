// Writes the page's words into index.html at build time, from web/words.js (one table per
// language), so that the built page holds them as text before any script runs.
//
//   node words.mjs TEMPLATE WORDS_JS OUTPUT
//
// In the template:
// - <title data-w="KEY"></title>: the Finnish text, with data-fi and data-en for the page's
//   script to switch between;
// - an empty element with data-w="KEY": the word in each language, each in a span of its own
//   (data-l="fi", data-l="en" lang="en"), of which the page shows the one of its language; on an
//   element that is in one language already (data-l="xx"), that language's alone; with
//   data-w-other, each language's word is shown on the page of the other (the language switch);
// - data-w-label="KEY": an aria-label in Finnish, which page.js sets to the page's language.
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const LANGUAGES = ['fi', 'en'];
const OTHER = {fi: 'en', en: 'fi'};
const attribute = (text) => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
const plain = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;');

export function fill(html, words) {
    const word = (language, key) => {
        const text = words[language]?.[key];
        if (typeof text !== 'string') throw new Error(`words.js: no ${language} word "${key}"`);
        return text;
    };
    html = html.replace(/<title data-w="(\w+)"><\/title>/, (_, key) =>
        `<title data-fi="${attribute(word('fi', key))}" data-en="${attribute(word('en', key))}">${plain(word('fi', key))}</title>`);
    html = html.replace(/ data-w-label="(\w+)"/g, (_, key) => ` aria-label="${attribute(word('fi', key))}"`);
    html = html.replace(/<(\w+)([^>]*?) data-w="(\w+)"( data-w-other)?([^>]*)><\/\1>/g,
                        (_, tag, before, key, other, after) => {
        const attributes = before + after;
        const one = /\bdata-l="(\w+)"/.exec(attributes)?.[1];
        let content;
        if (one) {
            content = word(one, key);
        } else if (other) {
            content = LANGUAGES.map((language) => `<span data-l="${OTHER[language]}" lang="${language}"` +
                                                  (words[language][`${key}Title`] ? ` title="${attribute(word(language, `${key}Title`))}"` : '') +
                                                  `>${word(language, key)}</span>`).join('');
        } else {
            content = LANGUAGES.map((language) => `<span data-l="${language}"${language === 'fi' ? '' : ` lang="${language}"`}>` +
                                                  `${word(language, key)}</span>`).join('');
        }
        return `<${tag}${attributes}>${content}</${tag}>`;
    });
    const left = /data-w(-label)?="[^"]*"/.exec(html);
    if (left) throw new Error(`index.html: ${left[0]} is not on an empty element`);
    return html;
}

async function main([template, wordsFile, output]) {
    if (!output) {
        console.error('usage: node words.mjs TEMPLATE WORDS_JS OUTPUT');
        process.exit(2);
    }
    const {WORDS} = await import(pathToFileURL(path.resolve(wordsFile)).href);
    fs.writeFileSync(output, fill(fs.readFileSync(template, 'utf8'), WORDS));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) await main(process.argv.slice(2));
