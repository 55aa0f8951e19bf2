// The winning path from the briefing to the signpost, as the in-process walkthrough takes it:
// the lines of tests/walkthrough.keys (those that begin with "#" are notes), each with Enter.
import fs from 'node:fs';

export const TO_SIGNPOST = fs.readFileSync(new URL('../walkthrough.keys', import.meta.url), 'utf8')
    .replace(/\n$/, '').split('\n').filter((line) => !line.startsWith('#')).map((line) => `${line}\r`);
