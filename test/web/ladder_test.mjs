// The page's reading of the ladder (web/ladder.js) under node: the cells as
// printed, pieces of output split anywhere (inside a line, inside a UTF-8
// sequence), what is not a complete ladder, the rows it keeps, and the CSV.
// The module as the page serves it, from the built site (SITE_FOLDER),
// where the text it reads the rows by is made (printed-text.js).
// Usage: SITE_FOLDER=... node --test test/web/ladder_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { importSiteModule } from './site_modules.mjs';

const { LadderReader, ladderCsv, plainNumber } = await importSiteModule('ladder.js');

const here = path.dirname(fileURLToPath(import.meta.url));

// The prompts back to back, as a pipe shows them, from the dialogue's text.
const printed = JSON.parse(readFileSync(path.join(here, '..', '..', 'dialogue', 'printed_text.json'), 'utf8'));
const prompts = `${Object.values(printed.prompts).join('')}\n`;
const banner = `${printed.banner}sell-ladder.example.org\n`;
// A whole standard output around `summary` and `rows` (each the text
// between the tab and the line feed).
const output = (summary, rows) =>
  `${prompts}${banner}\n${summary}\n\n${rows.map((row) => `\t${row}\n`).join('')}\n${summary}\n\n${banner}`;
const summary = 'Ticker: ABC - Cost Of 100 Shares @ $10: $1,000.00. Stock Price High Of ~: $12.00. Incrementing: $1.00';
// The example run's output (test/example/), with the site of `banner`.
const example = execFileSync(path.join(here, '..', 'example', 'stdout-at'), ['sell-ladder.example.org'],
  { encoding: 'utf8' });
test('the outputs made here are the example\'s', () => {
  assert.deepEqual(output(summary, ['Sell @ $11.00(+$1.00)\t\tTake: $100.00', 'Sell @ $12.00(+$2.00)\t\tTake: $200.00',
    'Sell @ $13.00(+$3.00)\t\tTake: $300.00']), example, 'the outputs made here against the example\'s');
});

// plainNumber, the rows of its contract and the other kinds of money text.
test('plainNumber gives the plain decimal of money text', () => {
  for (const [cell, plain] of [['$1,000.00', '1000.00'], ['+$1.00', '1.00'], ['$-345.73', '-345.73'], ['$nan', 'nan'],
  ['$9,007,199,254,740,992.00', '9007199254740992.00'], ['+$-inf', '-inf'], ['$0.00', '0.00'], ['$-0.00', '-0.00']]) {
    assert.deepEqual(plainNumber(cell), plain, `plainNumber(${cell})`);
  }
});

// Whole outputs: complete or not, the summary and the rows kept.
const ladders = [
  { what: 'the example', ticker: 'ABC', text: example, complete: true, rows: 3,
    first: ['$11.00', '+$1.00', '$100.00'] },
  { what: 'a negative take and a gain of nan', ticker: null, text: output('Ticker: X - …' /* no cost: no ticker either */, ['Sell @ $10.31(+$17.29)\t\tTake: $-34.57',
    'Sell @ $nan(+$nan)\t\tTake: $nan']), complete: true, rows: 2, first: ['$10.31', '+$17.29', '$-34.57'] },
  { what: 'no rows', ticker: 'ABC', text: output(summary, []), complete: true, rows: 0, first: undefined },
  { what: 'the run ended inside the rows', ticker: 'ABC', text: example.slice(0, example.indexOf('Sell @ $13')), complete: false,
    rows: 2, first: ['$11.00', '+$1.00', '$100.00'] },
  { what: 'the run ended before the summary came again', ticker: 'ABC', text: example.slice(0, example.lastIndexOf(summary) + 10),
    complete: false, rows: 3, first: ['$11.00', '+$1.00', '$100.00'] },
  { what: 'a rejected answer: the prompts alone', ticker: null, text: prompts.slice(0, 60), complete: false, rows: 0, first: undefined },
  { what: 'a line of another shape among the rows', ticker: 'ABC', text: output(summary, ['Sell @ $11.00(+$1.00)\t\tTake: $100.00',
    'Sell @ $12.00 (+$2.00)\t\tTake: $200.00']), complete: false, rows: 1, first: ['$11.00', '+$1.00', '$100.00'] },
  { what: 'another summary after the rows', ticker: 'ABC', text: example.replace(/\n\nTicker: ABC(?![^]*Ticker)/, '\n\nTicker: ABD'),
    complete: false, rows: 3, first: ['$11.00', '+$1.00', '$100.00'] },
];
test('a whole output reads as a complete ladder or not, with its ticker and rows', () => {
  for (const ladder of ladders) {
    const reader = new LadderReader();
    assert.deepEqual(reader.push(new TextEncoder().encode(ladder.text)), ladder.complete, `${ladder.what}: complete`);
    assert.deepEqual(reader.ticker, ladder.ticker, `${ladder.what}: ticker`);
    assert.deepEqual(reader.count, ladder.rows, `${ladder.what}: rows`);
    assert.deepEqual(reader.rows[0], ladder.first, `${ladder.what}: the first row`);
  }
});

// The same output in pieces of every size from 1 byte, a ticker of more
// than one byte a character among them: the same ladder.
const wide = output('Ticker: STRASSE株 - Cost Of ١٠٠ Shares', ['Sell @ $11.00(+$1.00)\t\tTake: $100.00']);
const bytes = new TextEncoder().encode(wide);
test('pieces of output split anywhere give the same ladder', () => {
  for (const size of [1, 2, 3, 7, bytes.length - 1, bytes.length]) {
    const reader = new LadderReader();
    let complete = false;
    for (let at = 0; at < bytes.length; at += size) {
      complete = reader.push(bytes.subarray(at, at + size));
    }
    assert.deepEqual([complete, reader.summary, reader.ticker, reader.rows], [true, 'Ticker: STRASSE株 - Cost Of ١٠٠ Shares',
      'STRASSE株', [['$11.00', '+$1.00', '$100.00']]], `pieces of ${size} bytes`);
  }
});

// It keeps the first `keep` rows and counts them all; onRow sees every row.
test('it keeps the first rows, counts them all, and tells each row and the end once', () => {
  const many = output(summary, Array.from({ length: 5 }, (_, i) => `Sell @ $${i}.00(+$1.00)\t\tTake: $1.00`));
  for (const keep of [0, 1, 4, 5, 6]) {
    const seen = [];
    const reader = new LadderReader({ keep, onRow: (price) => seen.push(price) });
    reader.push(many);
    assert.deepEqual([reader.rows.length, reader.count, seen.length], [Math.min(keep, 5), 5, 5], `keep ${keep}`);
  }
  const completions = [];
  new LadderReader({ onComplete: () => completions.push('once') }).push(example + example);
  assert.deepEqual(completions, ['once'], 'onComplete');
});

// The CSV, the row of its contract: CRLF line ends, plain decimals; and
// one of more than one piece (the parts join up where the pieces met).
// The CSV of `text`, given in pieces of `size` bytes, as one string.
const csv = async (text, size = Infinity) => {
  const bytes = new TextEncoder().encode(text);
  const pieces = [];
  for (let at = 0; at < bytes.length; at += Math.min(size, bytes.length)) {
    pieces.push(bytes.subarray(at, at + size));
  }
  const parts = await ladderCsv(pieces);
  return parts === null ? null : parts.map((part) => new TextDecoder().decode(part)).join('');
};
test('the CSV: CRLF line ends and plain decimals, in parts that join up where the pieces met', async () => {
  assert.deepEqual(await csv(example), 'sell_price,gain_per_share,take\r\n11.00,1.00,100.00\r\n12.00,2.00,200.00\r\n' +
  '13.00,3.00,300.00\r\n', 'the example as CSV');
  assert.deepEqual(await csv(output(summary, [])), 'sell_price,gain_per_share,take\r\n', 'no rows as CSV');
  assert.deepEqual(await csv(example.slice(0, 300)), null, 'an incomplete ladder as CSV');
  const long = output(summary, Array.from({ length: 5000 }, (_, i) => `Sell @ $${i},000.00(+$1.00)\t\tTake: $-1,000.00`));
  assert.deepEqual(await csv(long, 3001), ['sell_price,gain_per_share,take\r\n',
    ...Array.from({ length: 5000 }, (_, i) => `${i}000.00,1.00,-1000.00\r\n`)].join(''), '5,000 rows as CSV');
});
