// The page's reading of the ladder (web/ladder.js) under node: the cells as
// printed, pieces of output split anywhere (inside a line, inside a UTF-8
// sequence), what is not a complete ladder, the rows it keeps, and the CSV.
// Usage: node ladder_test.mjs
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// The page's module, loaded as the ES module it is (node would take a .js
// file outside a "type": "module" package for CommonJS).
const here = path.dirname(fileURLToPath(import.meta.url));
const source = readFileSync(path.join(here, '..', '..', 'web', 'ladder.js'));
const { LadderReader, ladderCsv, plainNumber } =
  await import(`data:text/javascript;base64,${source.toString('base64')}`);

let failures = 0;
function checkEqual(actual, expected, what) {
  const [a, e] = [JSON.stringify(actual), JSON.stringify(expected)];
  if (a !== e) {
    failures += 1;
    console.log(`FAILED: ${what}\n  expected ${e}\n  got      ${a}`);
  }
}

const prompts = 'What Is The Stocks Ticker? How Many Shares Do You Own? Cost Per Share? ' +
  "Projected Stock Price High Of (eg.$'s 10, 20, 30...)? Profit Incremented By How Much (eg.$'s .10, 1, 5)? \n";
const banner = 'Download Free @ sell-ladder.example.org\n';
// A whole standard output around `summary` and `rows` (each the text
// between the tab and the line feed).
const output = (summary, rows) =>
  `${prompts}${banner}\n${summary}\n\n${rows.map((row) => `\t${row}\n`).join('')}\n${summary}\n\n${banner}`;
const summary = 'Ticker: ABC - Cost Of 100 Shares @ $10: $1,000.00. Stock Price High Of ~: $12.00. Incrementing: $1.00';
// The example run's output (test/example/), with the site of `banner`.
const example = readFileSync(path.join(here, '..', 'example', 'stdout'), 'utf8')
  .replaceAll('@SELL_LADDER_SITE@', 'sell-ladder.example.org');
checkEqual(output(summary, ['Sell @ $11.00(+$1.00)\t\tTake: $100.00', 'Sell @ $12.00(+$2.00)\t\tTake: $200.00',
  'Sell @ $13.00(+$3.00)\t\tTake: $300.00']), example, 'the outputs made here against the example\'s');

// plainNumber, the rows of its contract and the other kinds of money text.
for (const [cell, plain] of [['$1,000.00', '1000.00'], ['+$1.00', '1.00'], ['$-345.73', '-345.73'], ['$nan', 'nan'],
  ['$9,007,199,254,740,992.00', '9007199254740992.00'], ['+$-inf', '-inf'], ['$0.00', '0.00'], ['$-0.00', '-0.00']]) {
  checkEqual(plainNumber(cell), plain, `plainNumber(${cell})`);
}

// Whole outputs: complete or not, the summary and the rows kept.
const ladders = [
  { what: 'the example', text: example, complete: true, rows: 3,
    first: ['$11.00', '+$1.00', '$100.00'] },
  { what: 'a negative take and a gain of nan', text: output('Ticker: X - …', ['Sell @ $10.31(+$17.29)\t\tTake: $-34.57',
    'Sell @ $nan(+$nan)\t\tTake: $nan']), complete: true, rows: 2, first: ['$10.31', '+$17.29', '$-34.57'] },
  { what: 'no rows', text: output(summary, []), complete: true, rows: 0, first: undefined },
  { what: 'the run ended inside the rows', text: example.slice(0, example.indexOf('Sell @ $13')), complete: false,
    rows: 2, first: ['$11.00', '+$1.00', '$100.00'] },
  { what: 'the run ended before the summary came again', text: example.slice(0, example.lastIndexOf(summary) + 10),
    complete: false, rows: 3, first: ['$11.00', '+$1.00', '$100.00'] },
  { what: 'a rejected answer: the prompts alone', text: prompts.slice(0, 60), complete: false, rows: 0, first: undefined },
  { what: 'a line of another shape among the rows', text: output(summary, ['Sell @ $11.00(+$1.00)\t\tTake: $100.00',
    'Sell @ $12.00 (+$2.00)\t\tTake: $200.00']), complete: false, rows: 1, first: ['$11.00', '+$1.00', '$100.00'] },
  { what: 'another summary after the rows', text: example.replace(/\n\nTicker: ABC(?![^]*Ticker)/, '\n\nTicker: ABD'),
    complete: false, rows: 3, first: ['$11.00', '+$1.00', '$100.00'] },
];
for (const ladder of ladders) {
  const reader = new LadderReader();
  checkEqual(reader.push(new TextEncoder().encode(ladder.text)), ladder.complete, `${ladder.what}: complete`);
  checkEqual(reader.count, ladder.rows, `${ladder.what}: rows`);
  checkEqual(reader.rows[0], ladder.first, `${ladder.what}: the first row`);
}

// The same output in pieces of every size from 1 byte, a ticker of more
// than one byte a character among them: the same ladder.
const wide = output('Ticker: STRASSE株 - Cost Of ١٠٠ Shares', ['Sell @ $11.00(+$1.00)\t\tTake: $100.00']);
const bytes = new TextEncoder().encode(wide);
for (const size of [1, 2, 3, 7, bytes.length - 1, bytes.length]) {
  const reader = new LadderReader();
  let complete = false;
  for (let at = 0; at < bytes.length; at += size) {
    complete = reader.push(bytes.subarray(at, at + size));
  }
  checkEqual([complete, reader.summary, reader.rows], [true, 'Ticker: STRASSE株 - Cost Of ١٠٠ Shares',
    [['$11.00', '+$1.00', '$100.00']]], `pieces of ${size} bytes`);
}

// It keeps the first `keep` rows and counts them all; onRow sees every row.
const many = output(summary, Array.from({ length: 5 }, (_, i) => `Sell @ $${i}.00(+$1.00)\t\tTake: $1.00`));
for (const keep of [0, 1, 4, 5, 6]) {
  const seen = [];
  const reader = new LadderReader({ keep, onRow: (price) => seen.push(price) });
  reader.push(many);
  checkEqual([reader.rows.length, reader.count, seen.length], [Math.min(keep, 5), 5, 5], `keep ${keep}`);
}
const completions = [];
new LadderReader({ onComplete: () => completions.push('once') }).push(example + example);
checkEqual(completions, ['once'], 'onComplete');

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
checkEqual(await csv(example), 'sell_price,gain_per_share,take\r\n11.00,1.00,100.00\r\n12.00,2.00,200.00\r\n' +
  '13.00,3.00,300.00\r\n', 'the example as CSV');
checkEqual(await csv(output(summary, [])), 'sell_price,gain_per_share,take\r\n', 'no rows as CSV');
checkEqual(await csv(example.slice(0, 300)), null, 'an incomplete ladder as CSV');
const long = output(summary, Array.from({ length: 5000 }, (_, i) => `Sell @ $${i},000.00(+$1.00)\t\tTake: $-1,000.00`));
checkEqual(await csv(long, 3001), ['sell_price,gain_per_share,take\r\n',
  ...Array.from({ length: 5000 }, (_, i) => `${i}000.00,1.00,-1000.00\r\n`)].join(''), '5,000 rows as CSV');

console.log(failures === 0 ? 'all ladder tests passed' : `${failures} ladder test(s) failed`);
process.exit(failures === 0 ? 0 : 1);
